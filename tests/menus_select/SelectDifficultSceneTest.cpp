// The difficulty select: locks by stars and review marks, star counts, the lock popup,
// the release message, the review request's two ways out, and the screen changes.
#include <gtest/gtest.h>

#include "DifficultyButton.h"
#include "MenuSelectFixture.h"
#include "RockPopupLayer.h"
#include "SelectDifficultScene.h"
#include "StageSelectScene.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace menutest;

namespace {

// A difficulty select whose review popup is a plain full-screen node handing out the
// two call-backs, so the screen's side of the request can be driven.
class ReviewingSelectScene : public SelectDifficultScene {
public:
    // Only stores the two call-backs and calls neither, so the request stays open until a test
    // calls one in the player's place. The returned node has no animation or buttons of its own.
    engine::RefPtr<engine::Node> createReviewLayer(std::function<void()> accept,
                                                   std::function<void()> decline) override {
        auto layer = engine::Node::create();
        layer->setContentSize(Common::WinSize);
        // Kept in members because the screen hands them over once, during entry, while the tests
        // call them later. They are empty until a request has been made.
        acceptCallback = std::move(accept);
        declineCallback = std::move(decline);
        return layer;
    }
    std::function<void()> acceptCallback, declineCallback;
};

// A difficulty select that has no review popup to show.
class PopuplessSelectScene : public SelectDifficultScene {
public:
    // A null layer means that neither call-back will run, so the screen must stay usable without
    // waiting for an answer.
    engine::RefPtr<engine::Node> createReviewLayer(std::function<void()>, std::function<void()>) override {
        return nullptr;
    }
};

// Progress, release marks and the review flag have to be set before open(), because the screen
// reads them as it is entered. To make it read them again, a test puts another scene on top and
// pops it.
class SelectDifficultTest : public MenuTest {
protected:
    // The title underneath, then the difficulty select pushed on it, entered.
    template <class Screen = SelectDifficultScene>
    Screen* open() {
        // The title gives back navigation somewhere to land and fixes the scene counts used below:
        // 1 is the title alone, 2 the difficulty select, 3 a stage select on top of it.
        auto title = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(title.get());
        auto scene = engine::Scene::create();
        auto screen = engine::makeRef<Screen>();
        scene->addChild(screen.get());
        engine::Director::getInstance()->pushScene(scene.get());
        // One step lets the pushed scene become the running one and enter. The screen is then
        // looked up through the Director, so a screen that did not arrive comes back as null.
        driver.step();
        return runningScreen<Screen>();
    }
    // Modes count from 1 (Easy) to 7 (Ultimate) and the list from 0, so Super, mode 4, is at index
    // 3. Returning to the screen replaces the buttons, so fetch them again after a re-entry
    // instead of keeping the pointer.
    static DifficultyButton* button(SelectDifficultScene* s, int m) { return s->modeButtons[static_cast<size_t>(m - 1)]; }
    static bool hasKey(DifficultyButton* b) { return b->getChildByTag(DifficultyButton::keySpriteTag) != nullptr; }
    // Null when no popup is up. A popup that is fading out is still a child and is still found.
    static RockPopupLayer* popupOf(SelectDifficultScene* s) {
        return dynamic_cast<RockPopupLayer*>(s->getChildByName(SelectDifficultScene::rockPopupName));
    }
    // Covers the seven mode buttons and the back button together, as the screen switches them as
    // one group around a popup.
    static void expectAllTouch(SelectDifficultScene* s, bool on) {
        for (int m = 1; m <= 7; ++m) EXPECT_EQ(button(s, m)->isTouchEnabled(), on) << "mode " << m;
        EXPECT_EQ(s->backButton->isTouchEnabled(), on);
    }
};

TEST_F(SelectDifficultTest, BuildsTitleButtonsAndTracksTheScreen) {
    // Taken before opening, so that the screen's own check finds the same page counts and has
    // nothing to announce.
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(host->count("sendScreenTracking"), 1u);
    EXPECT_EQ(std::get<std::string>(host->callsOf("sendScreenTracking")[0].args[0]), "難易度選択画面");
    const char* pictures[] = {"button_easy_off.png", "button_nomal_off.png", "button_hard_off.png",
                              "button_super_off.png", "button_special_off.png", "button_god_off.png",
                              "button_ultimate_off.png"};
    for (int m = 1; m <= 7; ++m) {
        DifficultyButton* b = button(s, m);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getCurrentImage(), pictures[m - 1]);
        EXPECT_FLOAT_EQ(b->getPosition().x, 320.f);
        // Buttons go down from the top in steps of 115: Easy is at 1136 - 50 - 115 = 971 and
        // Ultimate at 1136 - 50 - 805 = 281.
        EXPECT_FLOAT_EQ(b->getPosition().y, 1136.f - 50 - 115.f * m);
        EXPECT_FLOAT_EQ(b->getScale(), 0.85f);
        // Star counter left-aligned 110 from the right edge.
        EXPECT_FLOAT_EQ(b->starLabel->getPosition().x, b->getContentSize().width - 110);
        EXPECT_FLOAT_EQ(b->starLabel->getAnchorPoint().x, 0.f);
    }
    EXPECT_EQ(s->backButton->getCurrentImage(), "button_back_off.png");
    EXPECT_FLOAT_EQ(s->backButton->getPosition().y, 1136.f - 65);
    // Both banners hidden.
    ASSERT_EQ(host->count("showAdmobBanner"), 1u);
    ASSERT_EQ(host->count("showADGBanner"), 1u);
    EXPECT_FALSE(std::get<bool>(host->callsOf("showAdmobBanner")[0].args[0]));
    EXPECT_FALSE(std::get<bool>(host->callsOf("showADGBanner")[0].args[0]));
    // Nothing new since start-up: no message.
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

// One row of the lock table. Easy, Normal and Hard have no column because they are expected open
// in every row.
struct LockCase {
    const char* name;
    // Each count belongs to the mode below the one it opens: Hard stars open Super, Super stars
    // open Special, Special stars open God and God stars open Ultimate.
    int hardStars, superStars, specialStars, godStars;
    int reviewMarks;  // marks spent, in order Super, Special, God, Ultimate
    bool super_, special_, god_, ultimate_;
};

// A mode is open when the mode directly below has at least 30 stars or when its own review mark is
// spent. The locks do not chain: 31 stars in God open Ultimate while Super, Special and God stay
// shut.
TEST_F(SelectDifficultTest, LocksByStarsInTheModeBelowOrBySpentReviewMarks) {
    const LockCase cases[] = {
        {"fresh", 0, 0, 0, 0, 0, false, false, false, false},
        {"29 in Hard", 29, 0, 0, 0, 0, false, false, false, false},
        {"30 in Hard", 30, 0, 0, 0, 0, true, false, false, false},
        {"stars all the way up", 30, 30, 30, 30, 0, true, true, true, true},
        {"God stars alone open Ultimate", 0, 0, 0, 31, 0, false, false, false, true},
        {"29 in Special", 40, 40, 29, 0, 0, true, true, false, false},
        {"one mark", 0, 0, 0, 0, 1, true, false, false, false},
        {"two marks", 0, 0, 0, 0, 2, true, true, false, false},
        {"four marks", 0, 0, 0, 0, 4, true, true, true, true},
        {"one mark and 30 in Super", 0, 30, 0, 0, 1, true, true, false, false},
    };
    const char* marks[] = {UDManager::reviewSuperModeKey, UDManager::reviewSpecialModeKey, UDManager::reviewGodModeKey,
                           UDManager::reviewUltimateModeKey};
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, so the stars of the previous row must go first. Twenty stages
        // are enough: the largest count, 40, takes thirteen three-star clears and a one-star
        // clear, stages 1 to 14.
        for (int m = 3; m <= 7; ++m)
            for (int stage = 1; stage <= 20; ++stage) setStatus(m, stage, Enums::NotClear);
        // The marks need clearing too, since reviewed() carries on from those already spent; left
        // over, they would open modes in the next row.
        for (const char* key : marks) store()->setDataInt(key, 0);
        giveStars(Enums::Hard, c.hardStars);
        giveStars(Enums::Super, c.superStars);
        giveStars(Enums::Special, c.specialStars);
        giveStars(Enums::God, c.godStars);
        // Each call spends the next unspent mark, so two calls open Super and Special. In the last
        // row one mark opens Super, and 30 stars in Super open Special.
        for (int i = 0; i < c.reviewMarks; ++i) game()->reviewed();
        const bool expected[] = {true, true, true, c.super_, c.special_, c.god_, c.ultimate_};
        for (int m = 1; m <= 7; ++m) {
            // A button settles its lock when it is created, so a new one is made for each row and
            // no screen is needed.
            auto b = DifficultyButton::create(mode(m));
            ASSERT_TRUE(b);
            EXPECT_EQ(b->isRelease, expected[m - 1]) << "mode " << m;
            EXPECT_EQ(hasKey(b.get()), !expected[m - 1]) << "mode " << m;
        }
    }
}

// The second number is 60 stars for each open page: six pages give 360, four give 240 and the two
// starting pages 120. Ultimate comes to 3 less, so two pages give 117.
TEST_F(SelectDifficultTest, StarCountsOverTheOpenedPages) {
    giveStars(Enums::Easy, 17);
    giveStars(Enums::Ultimate, 5);
    release(Enums::Easy, 79);   // block 78..80: six pages
    release(Enums::Normal, 40);  // block 38..40: four pages
    // Has to follow the release marks, as this check turns them into the page counts that the
    // buttons use.
    startUpReleaseCheck();
    EXPECT_EQ(DifficultyButton::create(mode(Enums::Easy))->getStarCount(), "17/360");
    EXPECT_EQ(DifficultyButton::create(mode(Enums::Normal))->getStarCount(), "0/240");
    EXPECT_EQ(DifficultyButton::create(mode(Enums::Hard))->getStarCount(), "0/120");
    EXPECT_EQ(DifficultyButton::create(mode(Enums::Ultimate))->getStarCount(), "5/117");
    // On the screen the counters say the same.
    SelectDifficultScene* s = open();
    EXPECT_EQ(button(s, Enums::Easy)->starLabel->getString(), "17/360");
    EXPECT_EQ(button(s, Enums::Ultimate)->starLabel->getString(), "5/117");
    // All pages open without release gating: 22 pages.
    game()->isReleaseCheck = false;
    // Run again so that the page counts follow the changed flag. With 22 pages Ultimate has 22 *
    // 60 - 3 = 1317, and the 5 stars earned stay as they were.
    stages()->checkReleaseDifficultStage(true);
    EXPECT_EQ(DifficultyButton::create(mode(Enums::Ultimate))->getStarCount(), "5/1317");
}

TEST_F(SelectDifficultTest, LockedModeShowsHowManyStarsAreMissing) {
    struct Case {
        int m;
        int starsBelow;
        const char* text;
        float starX;
    };
    // The star picture sits at 330 beside a one-digit number (1, 9) and at 320 beside a two-digit
    // one (10, 30).
    const Case cases[] = {
        {Enums::Super, 29, "HARDで\n あと 　1個\n獲得すると遊べるよ", 330.f},
        {Enums::Special, 21, "SUPERで\n あと 　9個\n獲得すると遊べるよ", 330.f},
        {Enums::God, 20, "SPECIALで\n あと 　10個\n獲得すると遊べるよ", 320.f},
        {Enums::Ultimate, 0, "GODで\n あと 　30個\n獲得すると遊べるよ", 320.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stars go to the mode below the locked one. Each row fills a different mode, so
        // nothing has to be cleared between rows, and the values are still there for the checks
        // after the loop.
        giveStars(c.m - 1, c.starsBelow);
        EXPECT_EQ(RockPopupLayer::missingStarCount(mode(c.m)), 30 - c.starsBelow);
        auto popup = RockPopupLayer::create(mode(c.m));
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->messageLabel->getString(), c.text);
        EXPECT_EQ(popup->messageLabel->getFontName(), Common::jaStandardFontName);
        EXPECT_FLOAT_EQ(popup->messageLabel->getFontSize(), 35.f);
        EXPECT_EQ(popup->messageLabel->getPosition(), Vec2(320, 568));
        ASSERT_NE(popup->starSprite, nullptr);
        EXPECT_FLOAT_EQ(popup->starSprite->getPositionX(), c.starX);
        EXPECT_FLOAT_EQ(popup->starSprite->getPositionY(), 573.f);
        EXPECT_FLOAT_EQ(popup->starSprite->getScale(), 0.3f);
    }
    // The other languages: no star picture, the text a little higher.
    stages()->language = 2;
    // God still has no stars from the last row, hence 30. The language is read when the popup is
    // created, so it is set just before.
    auto english = RockPopupLayer::create(mode(Enums::Ultimate));
    EXPECT_EQ(english->messageLabel->getString(), "You need 30 stars \n\nof the GOD stage");
    EXPECT_EQ(english->starSprite, nullptr);
    EXPECT_EQ(english->messageLabel->getPosition(), Vec2(320, 588));
    stages()->language = 1;
    // Hard still has the 29 stars of the first row, which leaves 1 missing.
    auto korean = RockPopupLayer::create(mode(Enums::Super));
    EXPECT_EQ(korean->messageLabel->getString(), "HARD 스테이지의 1 개의 별이 필요합니다.");
    EXPECT_EQ(korean->messageLabel->getFontName(), "HiraKakuProN-W6");
    // The modes that are never locked have no popup.
    EXPECT_FALSE(RockPopupLayer::create(mode(Enums::Hard)));
}

TEST_F(SelectDifficultTest, LockPopupOpensFadesInAndClosesOnATapAfterHalfASecond) {
    giveStars(Enums::Hard, 29);
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    DifficultyButton* superButton = button(s, Enums::Super);
    ASSERT_FALSE(superButton->isRelease);
    tap(superButton);
    RockPopupLayer* popup = popupOf(s);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->messageLabel->getString(), "HARDで\n あと 　1個\n獲得すると遊べるよ");
    EXPECT_EQ(sceneCount(), 2u);  // no stage select
    expectAllTouch(s, false);
    EXPECT_EQ(popup->popupPanel->getImageFile(), "popup_bg.png");
    // The fade-in starts from near transparent, and no time has been advanced since the tap.
    EXPECT_LT(popup->getOpacity(), 64);

    // Before the fade-in is over a tap does nothing and there is no "Tap Screen" yet.
    driver.advance(0.3);
    EXPECT_FALSE(popup->isTouchListening());
    EXPECT_EQ(popup->getChildByName(RockPopupLayer::tapLabelName), nullptr);
    driver.tap({320, 300});
    EXPECT_EQ(popupOf(s), popup);
    // A closing popup stays on the screen while it fades, so finding it there is not proof enough.
    // That no close action is running shows the early tap was dropped and not kept for later.
    EXPECT_FALSE(popup->getActionByTag(SelectDifficultScene::closeActionTag));

    driver.advance(0.3);
    EXPECT_EQ(popup->getOpacity(), 255);
    auto* tapLabel = dynamic_cast<engine::Label*>(popup->getChildByName(RockPopupLayer::tapLabelName));
    ASSERT_NE(tapLabel, nullptr);
    EXPECT_EQ(tapLabel->getString(), "Tap Screen");
    EXPECT_EQ(tapLabel->getPosition(), Vec2(320, 568 - 110));
    EXPECT_TRUE(popup->isTouchListening());
    // "Tap Screen" blinks: up over a second, down over the next.
    driver.advance(0.9);
    // With a fade-in of half a second the label is about 0.1 s old at the previous check, so this
    // is about 1.0 s into the blink, its brightest point. One second later it is back near its
    // darkest.
    EXPECT_GT(tapLabel->getOpacity(), 200);
    driver.advance(1.0);
    EXPECT_LT(tapLabel->getOpacity(), 55);

    // A tap anywhere (here on the Hard button) closes the popup and opens nothing.
    tap(button(s, Enums::Hard));
    EXPECT_EQ(sceneCount(), 2u);
    // The popup is still there, fading out, and the buttons stay off until it has gone. Otherwise
    // a second tap could open a stage select beneath it.
    ASSERT_EQ(popupOf(s), popup);
    expectAllTouch(s, false);
    driver.advance(0.6);
    // The screen has let go of the layer here, so the popup and tapLabel pointers must not be used
    // from this point on.
    EXPECT_EQ(popupOf(s), nullptr);
    expectAllTouch(s, true);
    // Open again, the buttons work.
    tap(button(s, Enums::Hard));
    driver.step();
    EXPECT_EQ(sceneCount(), 3u);
}

TEST_F(SelectDifficultTest, ButtonSoundOnTouchBeganOfOpenLockedAndBackButtons) {
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    // Touch began and touch ended are sent separately, because the sound belongs to the first and
    // the popup to the second. A whole tap could not tell them apart.
    driver.touchBegan(centreOf(button(s, Enums::God)));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_button.mp3"});
    EXPECT_EQ(popupOf(s), nullptr);  // the popup waits for the touch to end
    driver.touchEnded(centreOf(button(s, Enums::God)));
    EXPECT_NE(popupOf(s), nullptr);
    // Long enough for the popup to start listening; a tap sent sooner would be ignored and the
    // popup would block the Easy button.
    driver.advance(0.6);
    driver.tap({320, 300});
    driver.advance(0.6);
    tap(button(s, Enums::Easy));
    driver.step();
    engine::Director::getInstance()->popScene();
    driver.step();
    tap(s->backButton);
    // The three are God, Easy and back. The tap that closed the popup adds none.
    EXPECT_EQ(effectsPlayed().size(), 3u);
}

TEST_F(SelectDifficultTest, LeavingWithTheLockPopupUpComesBackWithoutIt) {
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    tap(button(s, Enums::Ultimate));
    ASSERT_NE(popupOf(s), nullptr);
    // The scene is pushed directly because the popup has switched off every button that could
    // leave the screen. The steps after the push and the pop let the screen exit and enter again.
    engine::Director::getInstance()->pushScene(engine::Scene::create().get());
    driver.step();
    engine::Director::getInstance()->popScene();
    driver.step();
    EXPECT_EQ(popupOf(s), nullptr);
    expectAllTouch(s, true);
    tap(button(s, Enums::Easy));
    driver.step();
    EXPECT_EQ(sceneCount(), 3u);
}

TEST_F(SelectDifficultTest, OpenModePushesTheStageSelectAndBackPopsToTheTitle) {
    giveStars(Enums::Hard, 30);
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    ASSERT_TRUE(button(s, Enums::Super)->isRelease);
    tap(button(s, Enums::Super));
    driver.step();
    EXPECT_EQ(game()->difficultyMode, Enums::Super);
    EXPECT_EQ(sceneCount(), 3u);
    ASSERT_NE(runningScreen<StageSelectScene>(), nullptr);
    // Back from the stage select, then back to the title.
    engine::Director::getInstance()->popScene();
    driver.step();
    // Looked up again to prove that the difficulty select is the running screen before its back
    // button is used.
    s = runningScreen<SelectDifficultScene>();
    ASSERT_NE(s, nullptr);
    tap(s->backButton);
    driver.step();
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(runningScreen<SelectDifficultScene>(), nullptr);
}

TEST_F(SelectDifficultTest, ReturningRebuildsTheButtonsWithNewStars) {
    // 27 stars are nine three-star clears, stages 1 to 9. That leaves Super locked, and the clear
    // of stage 10 written later brings Hard to exactly 30.
    giveStars(Enums::Hard, 27);
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    DifficultyButton* before = button(s, Enums::Super);
    EXPECT_FALSE(before->isRelease);
    tap(button(s, Enums::Hard));
    driver.step();
    ASSERT_EQ(sceneCount(), 3u);
    // A three-star clear of Hard stage 10 in the game.
    setStatus(Enums::Hard, 10, Enums::Star3);
    engine::Director::getInstance()->popScene();
    driver.step();
    // The screen object is the same one, but its buttons are new, so the earlier button pointer is
    // not used again.
    ASSERT_EQ(runningScreen<SelectDifficultScene>(), s);
    EXPECT_TRUE(button(s, Enums::Super)->isRelease);
    EXPECT_FALSE(hasKey(button(s, Enums::Super)));
    EXPECT_EQ(button(s, Enums::Hard)->starLabel->getString(), "30/120");
    // One set of buttons only.
    int modeButtonCount = 0, backButtons = 0;
    // Counts the children themselves, because modeButtons would not show old buttons left on the
    // screen under the new ones.
    for (const auto& child : s->getChildren()) {
        if (dynamic_cast<DifficultyButton*>(child.get())) ++modeButtonCount;
        if (child->getName() == SelectDifficultScene::backButtonName) ++backButtons;
    }
    EXPECT_EQ(modeButtonCount, 7);
    EXPECT_EQ(backButtons, 1);
}

TEST_F(SelectDifficultTest, ReleaseMessageWhenNewPagesOpened) {
    startUpReleaseCheck();
    // Written after the start-up check, so the screen's own check sees Hard grow from two pages to
    // four and reports it.
    release(Enums::Hard, 39);
    SelectDifficultScene* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "HARD");
    EXPECT_EQ(engine::MessageBox::history()[0].message, "新しいステージが解放されました");
    // The new page counts are in place before the buttons are built, so the counter shows four
    // pages, 240, while the box is still up.
    EXPECT_EQ(button(s, Enums::Hard)->starLabel->getString(), "0/240");
    // While the box is up it takes the taps.
    tap(button(s, Enums::Easy));
    driver.step();
    EXPECT_EQ(sceneCount(), 2u);
    ASSERT_TRUE(engine::MessageBox::pressOk());
    // Nothing new on the next entry.
    tap(button(s, Enums::Easy));
    driver.step();
    ASSERT_EQ(sceneCount(), 3u);
    engine::Director::getInstance()->popScene();
    driver.step();
    // The first entry stored the new counts, so coming back compares equal and adds no box.
    EXPECT_EQ(engine::MessageBox::history().size(), 1u);

    // In English the English message; the later mode names the box when two changed.
    // (Another screen on top, so the stage select does not see the release first.)
    stages()->language = 2;
    engine::Director::getInstance()->pushScene(engine::Scene::create().get());
    driver.step();
    release(Enums::Easy, 40);
    release(Enums::God, 118);
    engine::Director::getInstance()->popScene();
    driver.step();
    // Two modes changed but a single box is added, titled with the later of them.
    ASSERT_EQ(engine::MessageBox::history().size(), 2u);
    EXPECT_EQ(engine::MessageBox::history()[1].title, "GOD");
    EXPECT_EQ(engine::MessageBox::history()[1].message, "Congratulations! \nThe new stage came up!");
}

TEST_F(SelectDifficultTest, ReviewRequestSpendsAMarkAndAcceptingOpensTheModeAtOnce) {
    startUpReleaseCheck();
    // Set before opening, because the request is made on entry. The screen clears the flag as it
    // does so, which keeps one request from being repeated.
    game()->isShowReview = true;
    auto* s = open<ReviewingSelectScene>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(game()->isShowReview);
    EXPECT_EQ(store()->getDataInt(UDManager::reviewSuperModeKey, 0), 1);
    EXPECT_EQ(store()->getDataInt(UDManager::reviewSpecialModeKey, 0), 0);
    engine::Node* layer = s->getChildByName(SelectDifficultScene::reviewLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 1000);
    expectAllTouch(s, false);
    // The buttons were made before the mark was spent.
    DifficultyButton* oldSuper = button(s, Enums::Super);
    // The lock was read when the button was created, so spending the mark does not change this
    // button. Only rebuilding the buttons makes the mark visible.
    EXPECT_FALSE(oldSuper->isRelease);

    s->acceptCallback();
    ASSERT_EQ(host->count("showGooglePlayStore"), 1u);
    // Accepting keeps the layer longer than declining: it is still fading at 1.2 s and gone by 1.6
    // s, whereas a declined one has gone within 0.6 s.
    driver.advance(1.2);
    EXPECT_EQ(s->getChildByName(SelectDifficultScene::reviewLayerName), layer);
    EXPECT_LT(layer->getOpacity(), 255);
    driver.advance(0.4);
    EXPECT_EQ(s->getChildByName(SelectDifficultScene::reviewLayerName), nullptr);
    expectAllTouch(s, true);
    // This is a new button, built once the layer had gone; oldSuper is not used again. Special
    // stays locked because one request spends one mark.
    EXPECT_TRUE(button(s, Enums::Super)->isRelease);
    EXPECT_FALSE(button(s, Enums::Special)->isRelease);
}

TEST_F(SelectDifficultTest, DecliningKeepsTheOldButtonsUntilTheNextEntry) {
    startUpReleaseCheck();
    // With Super's mark taken, the request made on entry falls to Special.
    game()->reviewed();  // Super's mark was spent by an earlier request
    game()->isShowReview = true;
    auto* s = open<ReviewingSelectScene>();
    EXPECT_EQ(store()->getDataInt(UDManager::reviewSpecialModeKey, 0), 1);
    DifficultyButton* oldSpecial = button(s, Enums::Special);
    EXPECT_FALSE(oldSpecial->isRelease);
    s->declineCallback();
    driver.advance(0.6);
    EXPECT_EQ(s->getChildByName(SelectDifficultScene::reviewLayerName), nullptr);
    expectAllTouch(s, true);
    // The same pointer shows that declining rebuilds nothing. Special therefore still looks locked
    // although its mark is already stored.
    EXPECT_EQ(button(s, Enums::Special), oldSpecial);
    EXPECT_FALSE(button(s, Enums::Special)->isRelease);
    EXPECT_EQ(host->count("showGooglePlayStore"), 0u);
    // Next entry: open, and no second request.
    tap(button(s, Enums::Easy));
    driver.step();
    engine::Director::getInstance()->popScene();
    driver.step();
    EXPECT_TRUE(button(s, Enums::Special)->isRelease);
    EXPECT_EQ(s->getChildByName(SelectDifficultScene::reviewLayerName), nullptr);
    // The flag was cleared on the first entry, so the second one spends nothing and God's mark
    // stays at 0.
    EXPECT_EQ(store()->getDataInt(UDManager::reviewGodModeKey, 0), 0);
}

TEST_F(SelectDifficultTest, ReviewRequestWithoutAPopupSpendsTheMarkAndLeavesTheButtonsOn) {
    startUpReleaseCheck();
    game()->isShowReview = true;
    SelectDifficultScene* s = open<PopuplessSelectScene>();
    EXPECT_EQ(store()->getDataInt(UDManager::reviewSuperModeKey, 0), 1);
    // With no layer there is no call-back to switch the buttons on again, so switching them off
    // here would leave the screen stuck.
    expectAllTouch(s, true);
}

TEST_F(SelectDifficultTest, Screenshots) {
    giveStars(Enums::Easy, 45);
    giveStars(Enums::Hard, 30);
    // 30 stars in Hard open Super, while 12 in Super keep Special locked with 18 missing, so the
    // tap on Special below brings up the popup.
    giveStars(Enums::Super, 12);
    release(Enums::Easy, 38);
    startUpReleaseCheck();
    SelectDifficultScene* s = open();
    driver.step();
    shoot("menus_difficulty_select.png");
    tap(button(s, Enums::Special));
    driver.advance(1.2);
    shoot("menus_difficulty_lock_popup.png");
    // The review request over the screen on the next entry.
    driver.tap({320, 300});
    driver.advance(0.6);
    // Setting the flag does nothing to the screen already showing; it takes effect when the screen
    // is entered again after the visit to the stage select. This test uses the screen's own review
    // layer.
    game()->isShowReview = true;
    tap(button(s, Enums::Easy));
    driver.step();
    engine::Director::getInstance()->popScene();
    driver.step();
    ASSERT_NE(s->getChildByName(SelectDifficultScene::reviewLayerName), nullptr);
    driver.advance(0.6);
    shoot("menus_difficulty_review.png");
}

}  // namespace
