// The review request: its pieces by text language and its tracking; armed by the first
// clear of stage 20 (not in Ultimate, not with camouflage) and shown on the next visit of
// the difficulty select, where each showing spends the next review mark in order.
#include <gtest/gtest.h>

#include "DifficultyButton.h"
#include "ResultFixture.h"
#include "ResultLayer.h"
#include "ReviewLayer.h"
#include "SelectDifficultScene.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace resulttest;

namespace {

class ReviewTest : public ResultTest {
protected:
    // Clears stage 20 of `mode` on a game screen (three stars) and shows its result.
    void clearStageTwenty(Enums::DifficultyMode mode) {
        MainGameScene* screen = openGame(Enums::Easy, 20);
        ASSERT_NE(screen, nullptr);
        game()->difficultyMode = mode;  // the result judges the current mode
        screen->showResultLayer();
        driver.step();
    }
    SelectDifficultScene* visitDifficultySelect() {
        engine::Director::getInstance()->replaceScene(SelectDifficultScene::createScene().get());
        driver.step();
        // A clear may open new pages: that message box comes first and takes the touches.
        engine::MessageBox::dismiss();
        return runningScreen<SelectDifficultScene>();
    }
    static ReviewLayer* reviewOf(SelectDifficultScene* s) {
        return s->getChildByName<ReviewLayer>(SelectDifficultScene::reviewLayerName);
    }
    static int mark(const char* key) { return store()->getDataInt(key, 0); }
    static void expectAllTouch(SelectDifficultScene* s, bool on) {
        EXPECT_EQ(s->backButton->isTouchEnabled(), on);
        for (DifficultyButton* b : s->modeButtons) EXPECT_EQ(b->isTouchEnabled(), on);
    }
    static engine::Sprite* starOf(ReviewLayer* r) {
        for (const auto& child : r->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()))
                if (s->getImageFile() == "star_center.png") return s;
        return nullptr;
    }
};

TEST_F(ReviewTest, PiecesByLanguageAndTheShowingIsTracked) {
    struct Case {
        int language;
        const char* first;
        const char* second;
        float size;
        const char* no;
        const char* yes;
        bool star;
    } cases[] = {
        {0, "5レビューをつけて今すぐ", "新しいステージを解放しますか？", 30, "button_review_no_off.png",
         "button_review_yes_off.png", true},
        {1, "게임을 즐겨줘서 고마워.", "이 앱의 리뷰를 남기겠습니까 ?", 25, "button_no_off_en.png", "button_yes_off_en.png",
         false},
        {2, "Thank you for playing.", "Please review our app.", 30, "button_no_off_en.png", "button_yes_off_en.png",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        host->clear();
        stages()->language = c.language;
        auto r = ReviewLayer::create();
        ASSERT_TRUE(r);
        EXPECT_EQ(trackedActions(), std::vector<std::string>{"レビュー画面を見た"});
        EXPECT_EQ(r->firstLabel->getString(), c.first);
        EXPECT_EQ(r->secondLabel->getString(), c.second);
        EXPECT_EQ(r->firstLabel->getFontSize(), c.size);
        EXPECT_EQ(r->firstLabel->getPosition(), Vec2(320, 568 + 75));
        EXPECT_EQ(r->secondLabel->getPosition(), Vec2(320, 568 + 20));
        EXPECT_EQ(r->declineButton->getCurrentImage(), c.no);
        EXPECT_EQ(r->acceptButton->getCurrentImage(), c.yes);
        EXPECT_EQ(r->declineButton->getPosition(), Vec2(180, 568 - 60));
        EXPECT_EQ(r->acceptButton->getPosition(), Vec2(640 - 180, 568 - 60));
        engine::Sprite* star = starOf(r.get());
        EXPECT_EQ(star != nullptr, c.star);
        if (star) {
            EXPECT_EQ(star->getPosition(), Vec2(127, 568 + 77));
            EXPECT_FLOAT_EQ(star->getScale(), 0.2f);
        }
        EXPECT_EQ(r->getOpacity(), 0);  // fades in as a whole
    }
}

TEST_F(ReviewTest, ArmedOnlyByTheFirstClearOfStageTwentyOutsideUltimateWithoutCamouflage) {
    struct Case {
        Enums::DifficultyMode mode;
        bool camouflage;
        bool clearedBefore;
        bool armed;
    } cases[] = {
        {Enums::Easy, false, false, true},    {Enums::God, false, false, true},
        {Enums::Easy, true, false, false},    {Enums::Normal, false, true, false},
        {Enums::Ultimate, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        game()->isShowReview = false;
        game()->gameData.camouflage = c.camouflage;
        store()->setDataInt(store()->getStageClearKey(20, c.mode), c.clearedBefore ? Enums::Star1 : Enums::NotClear);
        clearStageTwenty(c.mode);
        EXPECT_EQ(game()->isShowReview, c.armed);
    }
}

TEST_F(ReviewTest, ShownOnTheNextVisitSpendingTheMarksInOrder) {
    clearStageTwenty(Enums::Easy);
    ASSERT_TRUE(game()->isShowReview);
    host->clear();
    SelectDifficultScene* s = visitDifficultySelect();
    ASSERT_NE(s, nullptr);
    ReviewLayer* r = reviewOf(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getLocalZOrder(), SelectDifficultScene::reviewLayerZOrder);
    EXPECT_FALSE(game()->isShowReview);
    EXPECT_EQ(mark(UDManager::reviewSuperModeKey), 1);
    EXPECT_EQ(mark(UDManager::reviewSpecialModeKey), 0);
    EXPECT_EQ(trackedActions(), std::vector<std::string>{"レビュー画面を見た"});
    expectAllTouch(s, false);

    // Declining still leaves the mark spent; the buttons keep their look until next time.
    driver.advance(0.5);
    tap(r->declineButton);
    driver.advance(0.6);
    EXPECT_EQ(reviewOf(s), nullptr);
    expectAllTouch(s, true);
    EXPECT_FALSE(s->modeButtons[3]->isRelease);
    EXPECT_EQ(host->count("showGooglePlayStore"), 0u);

    // Another visit without a new first clear shows nothing.
    s = visitDifficultySelect();
    EXPECT_EQ(reviewOf(s), nullptr);
    EXPECT_TRUE(s->modeButtons[3]->isRelease);

    // The first clear of Normal's stage 20 spends the second mark; accepting opens the store.
    clearStageTwenty(Enums::Normal);
    host->clear();
    s = visitDifficultySelect();
    r = reviewOf(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(mark(UDManager::reviewSpecialModeKey), 1);
    EXPECT_EQ(mark(UDManager::reviewGodModeKey), 0);
    EXPECT_FALSE(s->modeButtons[4]->isRelease);
    driver.advance(0.5);
    size_t storeCallsAtAccept = 99;
    r->acceptCallback = [this, inner = r->acceptCallback, &storeCallsAtAccept] {
        // The acceptance is tracked before the store page opens.
        EXPECT_EQ(trackedActions().back(), "レビューしたよ");
        storeCallsAtAccept = host->count("showGooglePlayStore");
        inner();
    };
    tap(r->acceptButton);
    EXPECT_EQ(storeCallsAtAccept, 0u);
    EXPECT_EQ(host->count("showGooglePlayStore"), 1u);
    driver.advance(1.0);
    EXPECT_NE(reviewOf(s), nullptr);  // a second before it goes
    driver.advance(0.6);
    EXPECT_EQ(reviewOf(s), nullptr);
    expectAllTouch(s, true);
    EXPECT_TRUE(s->modeButtons[4]->isRelease);  // re-created at once
}

TEST_F(ReviewTest, Screenshot) {
    clearStageTwenty(Enums::Easy);
    SelectDifficultScene* s = visitDifficultySelect();
    ASSERT_NE(reviewOf(s), nullptr);
    driver.advance(0.6);
    shoot("result_review_request.png");
}

}  // namespace
