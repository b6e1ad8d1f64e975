// The menus end to end, headless, by taps: difficulty select -> stage select -> game and
// back again, with progress made "in the game" showing on the way back (stars, releases,
// a newly opened mode, the release message, the review mark).
#include <gtest/gtest.h>

#include "DifficultyButton.h"
#include "MainGameScene.h"
#include "ReviewLayer.h"
#include "SelectDifficultScene.h"
#include "StageButton.h"
#include "StageSelectScene.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "menus_select/MenuSelectFixture.h"

using namespace menutest;

namespace {

// Starts each test on the difficulty select with a bare scene beneath it, so the scene count tells
// the depth: 1 title, 2 difficulty select, 3 stage select, 4 game. Tests walk down by taps, stand
// in for play by setting game() fields and calling judgeStarStatus(), then go back up and read
// what the menus show. Screens are looked up again after a frame has run, and pointers kept from
// the way down serve to prove that the same screen came back.
class SelectFlow : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        startUpReleaseCheck();
        auto title = engine::Scene::create();
        // An empty scene plays the title: it is the bottom of the stack, so leaving the difficulty
        // select has somewhere to land.
        engine::Director::getInstance()->runWithScene(title.get());
        auto scene = SelectDifficultScene::createScene();
        ASSERT_TRUE(scene);
        engine::Director::getInstance()->pushScene(scene.get());
        driver.step();
        difficulty = runningScreen<SelectDifficultScene>();
        ASSERT_NE(difficulty, nullptr);
    }
    void tapAndStep(const engine::Node* n) {
        tap(n);
        driver.step();
    }
    // The game screen's back button, as the player leaves a game.
    void backFromGame() {
        // A failed ASSERT in a void helper ends only the helper, not the test that called it; the
        // caller's own check of the running screen is what stops the test.
        auto* g = runningScreen<MainGameScene>();
        ASSERT_NE(g, nullptr);
        tapAndStep(g->backButton);
    }
    // Modes count from 1 and the array from 0: Normal is 2 and reads modeButtons[1]. A mode of 0
    // would wrap to a huge index. The button is looked up on each call because re-entering the
    // difficulty select builds new ones, which would leave a kept pointer stale.
    DifficultyButton* modeButton(int m) { return difficulty->modeButtons[static_cast<size_t>(m - 1)]; }

    // Borrowed from the scene stack, so it may be followed only while the difficulty select is
    // still on it.
    SelectDifficultScene* difficulty = nullptr;
};

TEST_F(SelectFlow, DownToAGameAndBackUpToTheTitle) {
    tapAndStep(modeButton(Enums::Normal));
    auto* stagesScreen = runningScreen<StageSelectScene>();
    ASSERT_NE(stagesScreen, nullptr);
    EXPECT_EQ(game()->difficultyMode, Enums::Normal);
    tapAndStep(stagesScreen->stageButton(2));
    ASSERT_NE(runningScreen<MainGameScene>(), nullptr);
    EXPECT_EQ(game()->stageNumber, 2);
    EXPECT_EQ(sceneCount(), 4u);

    // The game cleared stage 2 with three stars.
    game()->remainingHintCount = 2;
    // Two hints left make a three-star clear, which the mode button's label confirms further down
    // as "3/120".
    game()->judgeStarStatus(2);
    backFromGame();
    ASSERT_EQ(runningScreen<StageSelectScene>(), stagesScreen);
    StageButton* two = stagesScreen->stageButton(2);
    EXPECT_NE(two->getChildByTag(StageButton::clearTagTag), nullptr);
    // Clearing stage 2 opens three stages beyond it: 5 has lost its cover while 6 still wears one.
    EXPECT_EQ(stagesScreen->stageButton(5)->getChildByTag(StageButton::coverTag), nullptr);
    EXPECT_NE(stagesScreen->stageButton(6)->getChildByTag(StageButton::coverTag), nullptr);

    tapAndStep(stagesScreen->backButton);
    ASSERT_EQ(runningScreen<SelectDifficultScene>(), difficulty);
    EXPECT_EQ(modeButton(Enums::Normal)->starLabel->getString(), "3/120");
    tapAndStep(difficulty->backButton);
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(SelectFlow, ThirtyHardStarsOpenSuperOnTheWayBack) {
    // Three stars short of the thirty, so the first return still finds Super locked and one
    // three-star clear (27 + 3 = 30) opens it.
    giveStars(Enums::Hard, 27);
    tapAndStep(modeButton(Enums::Hard));
    ASSERT_NE(runningScreen<StageSelectScene>(), nullptr);
    engine::Director::getInstance()->popScene();
    driver.step();
    ASSERT_EQ(runningScreen<SelectDifficultScene>(), difficulty);  // entered again: rebuilt
    EXPECT_FALSE(modeButton(Enums::Super)->isRelease);

    tapAndStep(modeButton(Enums::Super));  // the lock popup, not a stage select
    EXPECT_EQ(sceneCount(), 2u);
    // Time passes before the tap for the popup to come up and after it for the popup to go, since
    // the next tap has to reach the Hard button beneath.
    driver.advance(0.6);
    driver.tap({320, 200});
    driver.advance(0.6);

    tapAndStep(modeButton(Enums::Hard));
    auto* stagesScreen = runningScreen<StageSelectScene>();
    // Stage 3 is only the way into a game; the clear is judged for stage 11, set by hand below.
    tapAndStep(stagesScreen->stageButton(3));
    game()->stageNumber = 11;  // a clear of stage 11 with three stars
    game()->remainingHintCount = 2;
    game()->judgeStarStatus(11);
    backFromGame();
    tapAndStep(stagesScreen->backButton);
    EXPECT_TRUE(modeButton(Enums::Super)->isRelease);
    tapAndStep(modeButton(Enums::Super));
    EXPECT_EQ(game()->difficultyMode, Enums::Super);
    ASSERT_NE(runningScreen<StageSelectScene>(), nullptr);
}

TEST_F(SelectFlow, ANewPageBlockIsAnnouncedByTheStageSelectOnReturn) {
    tapAndStep(modeButton(Enums::Easy));
    auto* stagesScreen = runningScreen<StageSelectScene>();
    tapAndStep(stagesScreen->stageButton(1));
    // Clearing stage 37 releases 37..40, which opens the block starting at 38.
    game()->stageNumber = 37;
    game()->remainingHintCount = 0;
    game()->judgeStarStatus(37);
    backFromGame();
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].title, "EASY");
    EXPECT_EQ(engine::MessageBox::history()[0].message, "新しいステージが解放されました");
    // The announcement does not turn the page: the player is still on the first of the four.
    EXPECT_EQ(stagesScreen->pageLabel->getString(), "1/4");
    engine::MessageBox::pressOk();
    // Three taps reach the last page from the first; the other two show that the right button
    // stops there. currentPage counts from 0, so 3 is the page labelled 4.
    for (int i = 0; i < 5; ++i) tap(stagesScreen->rightButton);
    EXPECT_EQ(stagesScreen->currentPage, 3);
    // stageButton() takes the place on the current page, not the stage number: three pages of 20
    // come before, so place 1 is stage 3 * 20 + 1 = 61.
    EXPECT_EQ(stagesScreen->stageButton(1)->stageNumber, 61);
    tapAndStep(stagesScreen->backButton);
    // Already told: the difficulty select says nothing more.
    EXPECT_EQ(engine::MessageBox::history().size(), 1u);
    // A clear with no hints left earns one star. The total fits four pages of 20 stages at three
    // stars each: 80 * 3 = 240.
    EXPECT_EQ(modeButton(Enums::Easy)->starLabel->getString(), "1/240");
}

TEST_F(SelectFlow, FirstClearOfStageTwentyBringsTheReviewRequestOnTheNextVisit) {
    tapAndStep(modeButton(Enums::Easy));
    auto* stagesScreen = runningScreen<StageSelectScene>();
    tapAndStep(stagesScreen->stageButton(1));
    game()->stageNumber = 20;
    game()->remainingHintCount = 2;
    game()->judgeStarStatus(20);
    ASSERT_TRUE(game()->isShowReview);
    backFromGame();
    tapAndStep(stagesScreen->backButton);
    // Showing the request spends the flag and stores the mark straight away, before the player has
    // answered.
    EXPECT_FALSE(game()->isShowReview);
    EXPECT_EQ(store()->getDataInt(UDManager::reviewSuperModeKey, 0), 1);
    auto* review = dynamic_cast<ReviewLayer*>(difficulty->getChildByName(SelectDifficultScene::reviewLayerName));
    ASSERT_NE(review, nullptr);
    // The mode buttons must not take touches meant for the popup above them.
    EXPECT_FALSE(modeButton(Enums::Easy)->isTouchEnabled());
    EXPECT_FALSE(modeButton(Enums::Super)->isRelease);  // made before the mark was spent

    // Accepting opens the store page and, once the popup is gone, Super at once.
    driver.advance(0.6);
    tap(review->acceptButton);
    EXPECT_EQ(host->count("showGooglePlayStore"), 1u);
    driver.advance(1.6);
    // Looked up by name again, because the review pointer must not be followed once the layer has
    // been removed.
    EXPECT_EQ(difficulty->getChildByName(SelectDifficultScene::reviewLayerName), nullptr);
    EXPECT_TRUE(modeButton(Enums::Super)->isRelease);
    // The reward is Super alone; Special keeps its own lock.
    EXPECT_FALSE(modeButton(Enums::Special)->isRelease);
    tapAndStep(modeButton(Enums::Super));
    EXPECT_EQ(game()->difficultyMode, Enums::Super);
    ASSERT_NE(runningScreen<StageSelectScene>(), nullptr);
}

}  // namespace

// pressBack() tells whether anything took the key. A popup takes it before the screen below, and
// each screen uses up one press, so four presses lead from the hint offer to the title and the
// fifth comes back false.
TEST_F(SelectFlow, TheBackKeyClosesPopupsFirstThenWalksBackUpToTheTitle) {
    tapAndStep(modeButton(Enums::Easy));
    auto* stagesScreen = runningScreen<StageSelectScene>();
    ASSERT_NE(stagesScreen, nullptr);
    tapAndStep(stagesScreen->stageButton(1));
    auto* gameScreen = runningScreen<MainGameScene>();
    ASSERT_NE(gameScreen, nullptr);

    // The hint offer closes as its "no" would; the game stays.
    tapAndStep(gameScreen->hintButton);
    ASSERT_NE(gameScreen->getChildByName(Common::moviLayerName), nullptr);
    EXPECT_TRUE(driver.pressBack());
    driver.advance(1.0);
    EXPECT_EQ(gameScreen->getChildByName(Common::moviLayerName), nullptr);
    EXPECT_EQ(runningScreen<MainGameScene>(), gameScreen);

    EXPECT_TRUE(driver.pressBack());
    driver.advance(0.6);
    EXPECT_EQ(runningScreen<StageSelectScene>(), stagesScreen);
    EXPECT_TRUE(driver.pressBack());
    driver.advance(0.6);
    EXPECT_EQ(runningScreen<SelectDifficultScene>(), difficulty);
    EXPECT_TRUE(driver.pressBack());
    driver.advance(0.6);
    EXPECT_EQ(sceneCount(), 1u);
    // Nothing on the title listens: the key does nothing there.
    EXPECT_FALSE(driver.pressBack());
    EXPECT_EQ(sceneCount(), 1u);
}
