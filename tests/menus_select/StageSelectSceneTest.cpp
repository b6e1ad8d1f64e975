// The stage select: button faces (number, stars, clear tag, lock), paging within the
// opened pages, the saved page, the release message, and pushing the game screen.
#include <gtest/gtest.h>

#include "MainGameScene.h"
#include "MenuSelectFixture.h"
#include "StageButton.h"
#include "StageSelectScene.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Sprite.h"

using namespace menutest;

namespace {

// Shared by the tests below. The usual order is to store statuses and releases, call
// startUpReleaseCheck, then open a mode; a release made after the check counts as news to the
// screen, which is what the message test relies on. The static helpers read a button's face from
// its child nodes.
class StageSelectTest : public MenuTest {
protected:
    // A difficulty select stand-in underneath, then the stage select of mode m, entered.
    StageSelectScene* open(int m) {
        // The mode has to be in place before createScene, because the page restored, the pages
        // opened and the number colour all depend on it.
        game()->difficultyMode = mode(m);
        // The lower scene is made on the first open of a test. After a popScene it is still on the
        // stack, so a second open finds a count of 1 and pushes straight onto it.
        if (engine::Director::getInstance()->getSceneCount() == 0) {
            auto below = engine::Scene::create();
            engine::Director::getInstance()->runWithScene(below.get());
        }
        auto scene = StageSelectScene::createScene();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(scene);
        engine::Director::getInstance()->pushScene(scene.get());
        // One frame lets the pushed scene enter and become the running one; before that
        // runningScreen would not find it.
        driver.step();
        return runningScreen<StageSelectScene>();
    }
    // Gives an empty string both when the button has no child of that name and when the child is
    // not a label, so comparing with a number fails cleanly in either case.
    static std::string numberOf(StageButton* b) {
        auto* l = dynamic_cast<engine::Label*>(b->getChildByName(StageButton::numberLabelName));
        return l ? l->getString() : "";
    }
    // The stars carry consecutive tags from orangeStarTag on, so three lookups cover them and the
    // result lies between 0 and 3.
    static int orangeStars(StageButton* b) {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += b->getChildByTag(StageButton::orangeStarTag + i) ? 1 : 0;
        return n;
    }
    // Counts direct children that are sprites showing exactly this file; labels and other nodes
    // fail the cast and are skipped.
    static int pictures(StageButton* b, const std::string& file) {
        int n = 0;
        for (const auto& child : b->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getImageFile() == file) ++n;
        return n;
    }
    // Needs the cover and the key together. A false result therefore means that at least one of
    // them is absent, not that both are.
    static bool locked(StageButton* b) {
        return b->getChildByTag(StageButton::coverTag) && b->getChildByTag(StageButton::keyTag);
    }
    // The tests read the page number and the buttons straight after these presses, without a
    // driver.step() between.
    void pressRight(StageSelectScene* s) { tap(s->rightButton); }
    void pressLeft(StageSelectScene* s) { tap(s->leftButton); }
};

TEST_F(StageSelectTest, BuildsTwentyButtonsInFiveRowsOfFour) {
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Easy);
    ASSERT_NE(s, nullptr);
    // Fatal, because the next line indexes the first call and would run past an empty list.
    ASSERT_EQ(host->count("sendScreenTracking"), 1u);
    EXPECT_EQ(std::get<std::string>(host->callsOf("sendScreenTracking")[0].args[0]), "ステージ選択画面");
    EXPECT_EQ(s->stagePageView->getContentSize(), engine::Size(640, 900));
    // Heights are written as distances from the top of a 1136 high screen while y grows upwards:
    // 1136 - 1036 = 100.
    EXPECT_EQ(s->stagePageView->getPosition(), Vec2(0, 1136 - 1036));
    // With touch off a finger cannot scroll the view, so turning pages is left to the arrow
    // buttons.
    EXPECT_FALSE(s->stagePageView->isTouchEnabled());
    // A single page is built whatever the number of stages. Turning a page gives the same twenty
    // buttons new numbers and adds no second page.
    ASSERT_EQ(s->stagePageView->getPageCount(), 1u);
    EXPECT_EQ(s->page->getName(), "pageviewLayouut");
    ASSERT_EQ(s->page->getChildrenCount(), 20u);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Slots count from 1, row by row: r = 1 and c = 2 give 4 * 1 + 2 + 1 = 7, the slot
            // whose number is read after the loop.
            StageButton* b = s->stageButton(4 * r + c + 1);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getName(), Common::StageButtonName);
            EXPECT_EQ(b->stageNumber, 4 * r + c + 1);
            EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 1.f));
            // The anchor is the middle of the top edge, so y is where a button starts. The rows
            // start at 890, 740, 590, 440 and 290; the columns sit at 87.5, 242.5, 397.5 and
            // 552.5, which leaves the same 87.5 on both sides of 640.
            EXPECT_EQ(b->getPosition(), Vec2(87.5f + 155.f * c, 900.f - 150.f * r - 10));
            EXPECT_EQ(b->getCurrentImage(), "frame_square.png");
        }
    }
    // Numbers below ten get a leading zero; a three-digit stage such as 680 is shown as it is.
    EXPECT_EQ(numberOf(s->stageButton(7)), "07");
    EXPECT_EQ(s->leftButton->getCurrentImage(), "button_left.png");
    EXPECT_EQ(s->leftButton->getPosition(), Vec2(70, 1136 - 970));
    EXPECT_EQ(s->rightButton->getCurrentImage(), "button_right.png");
    EXPECT_EQ(s->rightButton->getPosition(), Vec2(640 - 70, 1136 - 970));
    EXPECT_EQ(s->backButton->getCurrentImage(), "button_back_off.png");
    EXPECT_EQ(s->backButton->getPosition(), Vec2(60, 1136 - 65));
    EXPECT_EQ(s->pageLabel->getPosition(), Vec2(320, 1136 - 970));
    // The last call decides what is on screen, whatever was switched earlier, and it must have
    // turned the banner off.
    EXPECT_FALSE(std::get<bool>(host->callsOf("showAdmobBanner").back().args[0]));
    EXPECT_FALSE(std::get<bool>(host->callsOf("showADGBanner").back().args[0]));
}

TEST_F(StageSelectTest, ButtonFacesForLockedReleasedAndClearedStages) {
    // Stage -> stored status, released flag; what the face shows.
    struct Case {
        int stage;
        int status;  // 0: nothing stored
        // Whether release() is called for the stage. Stages 1 to 3 leave it false and are still
        // expected open, while 4 and 5 differ in nothing but this flag.
        bool releasedKey;
        int stars;
        bool clearTag;
        bool isLocked;
    };
    // One row for each kind of face: open and unplayed, one to three stars, locked, and the last
    // slot of the page. Three stars are the one result that also earns the clear tag.
    const Case cases[] = {
        {1, 0, false, 0, false, false},             {2, Enums::Star1, false, 1, false, false},
        {3, Enums::Star2, false, 2, false, false},  {4, 0, false, 0, false, true},
        {5, 0, true, 0, false, false},              {6, Enums::Star3, true, 3, true, false},
        {7, 3, true, 0, false, false},  // damaged status: no stars
        {20, 0, false, 0, false, true},
    };
    for (const Case& c : cases) {
        // A status of 0 writes nothing, so those rows test an absent entry and not a stored zero.
        if (c.status) setStatus(Enums::Normal, c.stage, c.status);
        if (c.releasedKey) release(Enums::Normal, c.stage);
    }
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Normal);
    for (const Case& c : cases) {
        // The rows share the same assertions, so the trace is what tells which stage failed.
        SCOPED_TRACE(c.stage);
        StageButton* b = s->stageButton(c.stage);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(orangeStars(b), c.stars);
        // Orange stars fill from the left.
        for (int i = 0; i < c.stars; ++i)
            EXPECT_FLOAT_EQ(b->getChildByTag(StageButton::orangeStarTag + i)->getPositionX(), 45.f + 25.f * i);
        // The grey stars stay at three whatever the result; orange stars are added to them and do
        // not replace them.
        EXPECT_EQ(pictures(b, "mini_star_gray.png"), 3);
        EXPECT_EQ(b->getChildByTag(StageButton::clearTagTag) != nullptr, c.clearTag);
        EXPECT_EQ(locked(b), c.isLocked);
        // The button's own state must agree with its face: 0 where cover and key are shown, 1
        // where the stage can be played.
        EXPECT_EQ(b->releaseStatus, c.isLocked ? 0 : 1);
    }
    StageButton* cleared = s->stageButton(6);
    EXPECT_EQ(cleared->getChildByTag(StageButton::clearTagTag)->getPosition(),
              Vec2(22, cleared->getContentSize().height - 8));
    // The number and the word in the mode's colour.
    auto* number = dynamic_cast<engine::Label*>(cleared->getChildByName(StageButton::numberLabelName));
    EXPECT_EQ(number->getTextColor(), engine::Color4B(Common::NormalModeColor));
    EXPECT_EQ(number->getPosition(), Vec2(cleared->getContentSize().width / 2, cleared->getContentSize().height / 2 + 20));
    StageButton* lockedButton = s->stageButton(4);
    EXPECT_EQ(lockedButton->getChildByTag(StageButton::coverTag)->getPosition(),
              Vec2(lockedButton->getContentSize().width / 2, lockedButton->getContentSize().height / 2));
}

// Both arrows are pressed beyond their end of the range, to show that paging stops there and does
// not wrap round.
TEST_F(StageSelectTest, PagingStaysWithinTheOpenedPagesAndRenumbers) {
    startUpReleaseCheck();
    auto scene = StageSelectScene::createScene();
    game()->difficultyMode = mode(Enums::Easy);
    scene = StageSelectScene::createScene();
    // This scene is never handed to the director, so it shows what creation alone leaves behind,
    // before any entry.
    auto* built = screenOf<StageSelectScene>(scene.get());
    // 680 stages in 34 pages; the counter reads 1/34 until the first page change.
    EXPECT_EQ(built->pageCount, 34);
    EXPECT_EQ(built->pageLabel->getString(), "1/34");

    StageSelectScene* s = open(Enums::Easy);
    // After entering, the second figure counts the opened pages. With nothing released that is
    // two, far fewer than the 34 the mode has.
    EXPECT_EQ(s->pageLabel->getString(), "1/2");
    pressLeft(s);
    EXPECT_EQ(s->currentPage, 0);
    pressRight(s);
    EXPECT_EQ(s->currentPage, 1);
    EXPECT_EQ(s->pageLabel->getString(), "2/2");
    // currentPage counts from 0 and the label from 1. Slot n shows stage 20 * currentPage + n, so
    // on page 1 slot 1 is 21 and slot 20 is 40.
    EXPECT_EQ(s->stageButton(1)->stageNumber, 21);
    EXPECT_EQ(numberOf(s->stageButton(20)), "40");
    // An opened page may hold locked stages: the page can be viewed although its first stage
    // cannot be played.
    EXPECT_TRUE(locked(s->stageButton(1)));
    pressRight(s);
    EXPECT_EQ(s->currentPage, 1);
    // The stored page counts from 0 as well. The default of -1 tells an absent entry from a saved
    // first page.
    EXPECT_EQ(store()->getDataInt("easyPageNumber", -1), 1);
    pressLeft(s);
    pressLeft(s);
    EXPECT_EQ(s->currentPage, 0);
    EXPECT_EQ(s->stageButton(1)->stageNumber, 1);
    EXPECT_EQ(store()->getDataInt("easyPageNumber", -1), 0);
}

TEST_F(StageSelectTest, OpenedPagesFollowTheReleaseBlocks) {
    // Stages 38 and 79 released: six pages.
    release(Enums::Hard, 38);
    release(Enums::Hard, 79);
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Hard);
    EXPECT_EQ(s->openedPageCount(), 6);
    // Five presses reach the last of six pages; the other three must change nothing.
    for (int i = 0; i < 8; ++i) pressRight(s);
    EXPECT_EQ(s->currentPage, 5);
    EXPECT_EQ(s->pageLabel->getString(), "6/6");
    EXPECT_EQ(s->stageButton(1)->stageNumber, 101);
    EXPECT_EQ(s->stageButton(20)->stageNumber, 120);
    // Page 2 shows 41..60; stage 38's clear released up to 41.
    release(Enums::Hard, 41);
    // Stage 41 was released while the last page was on show, and the buttons take it up when they
    // are renumbered. Three steps back from page 5 give page 2, whose first stage is 2 * 20 + 1 =
    // 41.
    for (int i = 0; i < 3; ++i) pressLeft(s);
    EXPECT_EQ(s->stageButton(1)->stageNumber, 41);
    EXPECT_FALSE(locked(s->stageButton(1)));
    // A release counts for its own stage alone, so 42 stays shut beside the open 41.
    EXPECT_TRUE(locked(s->stageButton(2)));
}

TEST_F(StageSelectTest, SavedPageOfEachModeIsRestored) {
    release(Enums::Easy, 40);
    release(Enums::God, 80);
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Easy);
    pressRight(s);
    pressRight(s);
    EXPECT_EQ(s->currentPage, 2);
    // The old screen is popped and a frame run first, so that the next open builds a new screen
    // and must get its page from the store.
    engine::Director::getInstance()->popScene();
    driver.step();
    s = open(Enums::God);
    // Easy was left on page 2, yet God starts at 0: each mode keeps its page under a key of its
    // own.
    EXPECT_EQ(s->currentPage, 0);
    pressRight(s);
    engine::Director::getInstance()->popScene();
    driver.step();
    // A restart of the app: the store is read back from disk.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory(dir);
    s = open(Enums::Easy);
    EXPECT_EQ(s->currentPage, 2);
    EXPECT_EQ(s->pageLabel->getString(), "3/4");
    EXPECT_EQ(s->stageButton(1)->stageNumber, 41);
    engine::Director::getInstance()->popScene();
    driver.step();
    s = open(Enums::God);
    EXPECT_EQ(s->currentPage, 1);
    // Page 1 with slot 3 gives 20 + 3 = 23.
    EXPECT_EQ(s->stageButton(3)->stageNumber, 23);
}

TEST_F(StageSelectTest, SavedPageOutsideTheOpenedPagesFallsBackToTheLastOpenOne) {
    startUpReleaseCheck();
    // Two pages are open, so the valid saved values are 0 and 1. A 9 is brought down to 1 and
    // logged.
    store()->setDataInt("normalPageNumber", 9);
    StageSelectScene* s = open(Enums::Normal);
    EXPECT_EQ(s->currentPage, 1);
    EXPECT_EQ(s->pageLabel->getString(), "2/2");
    EXPECT_NE(engine::Log::captured().find("saved page 9"), std::string::npos);
    // Written while the old screen still runs on page 1. The new screen starting at 0 shows both
    // that a negative page becomes the first one and that leaving did not write page 1 back over
    // it.
    store()->setDataInt("normalPageNumber", -4);
    engine::Director::getInstance()->popScene();
    driver.step();
    s = open(Enums::Normal);
    EXPECT_EQ(s->currentPage, 0);
    EXPECT_EQ(s->stageButton(1)->stageNumber, 1);
}

TEST_F(StageSelectTest, ReleasedStagePushesTheGameScreenAndALockedOneDoesNothing) {
    startUpReleaseCheck();
    release(Enums::Easy, 22);
    StageSelectScene* s = open(Enums::Easy);
    // Taken once the stage select is up, so a press that opens a game shows as exactly one scene
    // more.
    const size_t below = sceneCount();
    tap(s->stageButton(4));  // locked
    driver.step();
    EXPECT_EQ(sceneCount(), below);
    // The number is still 1, so a press on a locked stage does not even select it.
    EXPECT_EQ(game()->stageNumber, 1);
    pressRight(s);
    tap(s->stageButton(1));  // stage 21, locked
    driver.step();
    EXPECT_EQ(sceneCount(), below);
    // Slot 2 of the second page is 20 + 2 = 22. Stage 21 before it stays locked, as releases need
    // not be consecutive.
    tap(s->stageButton(2));  // stage 22, released
    driver.step();
    EXPECT_EQ(sceneCount(), below + 1);
    EXPECT_EQ(game()->stageNumber, 22);
    EXPECT_EQ(game()->difficultyMode, Enums::Easy);
    ASSERT_NE(runningScreen<MainGameScene>(), nullptr);
    // One call from entering the stage select and one from the game screen; the two refused
    // presses reported nothing.
    EXPECT_EQ(host->callsOf("sendScreenTracking").size(), 2u);
    EXPECT_EQ(std::get<std::string>(host->callsOf("sendScreenTracking")[1].args[0]), "ゲーム画面");
}

TEST_F(StageSelectTest, ReturningFromAGameShowsTheNewStarsAndReleases) {
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Hard);
    // Stage 3 is playable from the start, with no release stored for it.
    tap(s->stageButton(3));
    driver.step();
    ASSERT_NE(runningScreen<MainGameScene>(), nullptr);
    // The game cleared stage 3 with two stars: it and the next three are released.
    game()->remainingHintCount = 1;
    // Stands in for playing the stage: one hint left gives two stars, and the call also stores the
    // result that the stage select reads on return.
    EXPECT_EQ(game()->judgeStarStatus(3), Enums::Star2);
    engine::Director::getInstance()->popScene();
    driver.step();
    // Popping brings back the same scene object, so the pointer s is still good and its buttons
    // must refresh on entering again.
    ASSERT_EQ(runningScreen<StageSelectScene>(), s);
    EXPECT_EQ(orangeStars(s->stageButton(3)), 2);
    for (int stage = 4; stage <= 6; ++stage) EXPECT_FALSE(locked(s->stageButton(stage))) << stage;
    EXPECT_TRUE(locked(s->stageButton(7)));
    // The navigation buttons were made anew, once each.
    int arrows = 0;
    for (const auto& child : s->getChildren())
        if (auto* b = dynamic_cast<engine::Button*>(child.get());
            b && (b->getCurrentImage() == "button_left.png" || b->getCurrentImage() == "button_right.png"))
            ++arrows;
    // Arrows left over from the first entry would make this four.
    EXPECT_EQ(arrows, 2);
}

TEST_F(StageSelectTest, ReleaseMessageUsesTheStageSelectWording) {
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Special);
    // Neither the start-up check nor the first entry may announce anything, or the count of one
    // below would prove nothing.
    EXPECT_TRUE(engine::MessageBox::history().empty());
    tap(s->stageButton(1));
    driver.step();
    // Released while the game screen is on top, so the stage select finds something new when it is
    // entered again.
    release(Enums::Special, 40);
    engine::Director::getInstance()->popScene();
    driver.step();
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].message, "新しいステージが解放されました");
    EXPECT_EQ(engine::MessageBox::history()[0].title, "SPECIAL");
    // The page itself has not changed, but stage 40 opened two more pages and the counter must
    // already say so.
    EXPECT_EQ(s->pageLabel->getString(), "1/4");
}

TEST_F(StageSelectTest, UltimateEndsWithAComingSoonPlaceholder) {
    startUpReleaseCheck();
    game()->difficultyMode = mode(Enums::Ultimate);
    auto scene = StageSelectScene::createScene();
    auto* s = screenOf<StageSelectScene>(scene.get());
    EXPECT_EQ(s->pageCount, 34);  // 679 stages and the placeholder
    StageButton* b = s->stageButton(20);
    // Stage 680 is slot 20 of page 34, far beyond the opened pages, so the button is renumbered
    // directly instead of paging there.
    b->changeStageNumber(680);
    EXPECT_TRUE(b->isComingSoon);
    EXPECT_EQ(b->releaseStatus, 0);
    auto* soon = dynamic_cast<engine::Label*>(b->getChildByName(StageButton::comingSoonName));
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->getString(), "Coming\nSoon");
    EXPECT_FLOAT_EQ(soon->getFontSize(), 20.f);
    EXPECT_EQ(pictures(b, "mini_star_gray.png"), 0);
    // releaseStatus is 0 and yet there is no cover or key: a placeholder is shut without looking
    // like a locked stage.
    EXPECT_FALSE(locked(b));
    // Even with a stored status and release flag it shows no star and stays shut.
    setStatus(Enums::Ultimate, 680, Enums::Star3);
    release(Enums::Ultimate, 680);
    // The button was built before these entries were stored, so it is told to read them again.
    b->updateStarCount();
    b->updateStageReleaseStatus();
    EXPECT_EQ(orangeStars(b), 0);
    EXPECT_EQ(b->releaseStatus, 0);
    // Stage 680 of any other mode is an ordinary stage.
    game()->difficultyMode = mode(Enums::God);
    // The mode is looked up at each renumbering, so a button built under Ultimate turns into an
    // ordinary one once the mode has changed.
    b->changeStageNumber(680);
    EXPECT_FALSE(b->isComingSoon);
    EXPECT_EQ(numberOf(b), "680");

    // Pressing the placeholder on the running screen opens nothing.
    StageSelectScene* running = open(Enums::Ultimate);
    running->stageButton(20)->changeStageNumber(680);
    const size_t count = sceneCount();
    tap(running->stageButton(20));
    driver.step();
    EXPECT_EQ(sceneCount(), count);
}

TEST_F(StageSelectTest, TopMusicAndAButtonSoundOnEveryTouchBegan) {
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Easy);
    EXPECT_EQ(musicPlaying(), "bgm_top.mp3");
    // The sound comes with the touch, before the button acts, locked stage or not.
    driver.touchBegan(centreOf(s->stageButton(9)));
    // Checked between touch began and touch ended, which pins the sound to the press and not to
    // the release.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_button.mp3"});
    driver.touchEnded(centreOf(s->stageButton(9)));
    tap(s->rightButton);
    tap(s->leftButton);
    // One from the locked stage and one from each arrow: 1 + 1 + 1.
    EXPECT_EQ(effectsPlayed().size(), 3u);
}

TEST_F(StageSelectTest, BackPopsToTheDifficultySelect) {
    startUpReleaseCheck();
    StageSelectScene* s = open(Enums::Easy);
    const size_t count = sceneCount();
    tap(s->backButton);
    driver.step();
    EXPECT_EQ(sceneCount(), count - 1);
    EXPECT_EQ(runningScreen<StageSelectScene>(), nullptr);
}

// Asserts nothing; it draws a page with three, two and one star, stages 4 to 7 open without a star
// and the rest locked.
TEST_F(StageSelectTest, Screenshot) {
    setStatus(Enums::Easy, 1, Enums::Star3);
    setStatus(Enums::Easy, 2, Enums::Star2);
    setStatus(Enums::Easy, 3, Enums::Star1);
    for (int stage = 1; stage <= 7; ++stage) release(Enums::Easy, stage);
    startUpReleaseCheck();
    open(Enums::Easy);
    driver.step();
    shoot("menus_stage_select.png");
}

}  // namespace
