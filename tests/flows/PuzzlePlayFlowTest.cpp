// Whole plays of the fill puzzle on the game screen, headless: taps at the cells' screen
// positions computed from each stage's solution, through the touch panel, the board view
// and the model, to the clear sequence; plus the screen's buttons and hooks.
#include <gtest/gtest.h>

#include <memory>

#include "AppDelegate.h"
#include "Block.h"
#include "ColorMarks.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "Stage.h"
#include "TestHost.h"
#include "TouchPanel.h"
#include "UDManager.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "puzzle/PuzzleTestSupport.h"
#include "support/GameTestEnvironment.h"

using namespace puzzletest;
using engine::Vec2;

namespace {

// Every test drives the real screen through one HeadlessDriver: openGame puts a stage on the
// Director and yields its MainGameScene, screenPosition turns a cell into a touch point, and play
// or a hand-written drag sends the touches. Results are read back from the counter label, the
// puzzle model, the stored progress and the captured log. The Director, GameManager, UDManager and
// the log are shared singletons, so a test that opens several stages carries their state from one
// to the next.
class PuzzlePlayFlow : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        model()->loadStageCSV();
        // The host must exist before a screen opens, because opening one already sends it calls:
        // the first test finds a single sendScreenTracking counted right after openGame.
        host = std::make_unique<TestHost>();
    }
    void TearDown() override {
        host.reset();
        PuzzleTest::TearDown();
    }

    // MainGameScene is a direct child of the running engine::Scene, not that scene itself, so
    // casting getRunningScene() would not find it. Only the first level of children is searched;
    // nullptr means that another kind of screen is showing.
    MainGameScene* screenOf(engine::Scene* scene) {
        for (const auto& child : scene->getChildren())
            if (auto* s = dynamic_cast<MainGameScene*>(child.get())) return s;
        return nullptr;
    }
    MainGameScene* openGame(int mode, int stageNumber) {
        auto scene = MainGameScene::createSceneForStage(mode, stageNumber);
        // EXPECT and the explicit null return are used because ASSERT macros only compile in
        // functions returning void. Callers therefore check the result with ASSERT_NE themselves.
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene.get());
        // The Director switches scenes on a frame, so one step is needed before the screen can
        // take touches. The pointer returned below is not owning: it lasts as long as the scene
        // does, and a test that outlives the scene has to hold its own RefPtr.
        driver.step();
        return screenOf(scene.get());
    }
    static Stage* stageOf(MainGameScene* s) { return s->mainGameLayer->stage; }
    static Vec2 screenPosition(MainGameScene* s, const Vec2& cell) {
        auto blocks = stageOf(s)->getBlocks(cell);
        EXPECT_EQ(blocks.size(), 1u) << cell.x << "," << cell.y;
        // With no block at the cell there is nothing to index, so a point far off the screen is
        // returned. The failed expectation above has already recorded the cell, and a tap there
        // lands on nothing.
        if (blocks.empty()) return {-1000, -1000};
        // A block's position is relative to its parent, so the parent does the conversion.
        // Converting through the block itself would add its own offset a second time.
        return blocks[0]->getParent()->convertToWorldSpace(blocks[0]->getPosition());
    }
    std::string counter(MainGameScene* s) { return s->mainGameLayer->tileCountLabel->getString(); }

    // Taps each path's start panel (to select its colour) and then its cells in order,
    // checking the fill counter after every tap. Stops before the last `leaveOut` cells.
    void play(MainGameScene* s, const std::vector<std::vector<Vec2>>& paths, size_t leaveOut = 0) {
        const size_t total = model()->allTiles.size();
        // Counts only the cells still to be tapped, so each path contributes its length minus the
        // start panel. Two paths of 54 and 9 cells give 53 + 8 = 61 taps.
        size_t remaining = 0;
        for (const auto& p : paths) remaining += p.size() - 1;
        // Start panels count as filled from the outset, one per path. With three paths on a
        // 24-cell board the label starts at 3/24 and the first filled cell must make it 4/24.
        size_t filled = paths.size();
        for (const auto& path : paths) {
            driver.tap(screenPosition(s, path[0]));
            for (size_t k = 1; k < path.size(); ++k) {
                // Tested before the tap, after the path's start panel has been touched, so the
                // colour of the next missing cell is already selected when play returns. With
                // leaveOut 0 the condition is never met, since no cell follows the last one.
                if (remaining == leaveOut) return;
                driver.tap(screenPosition(s, path[k]));
                --remaining;
                ++filled;
                // A failed ASSERT leaves only play, not the calling test, so the caller's later
                // checks still run and may report follow-on failures.
                ASSERT_EQ(counter(s), std::to_string(filled) + "/" + std::to_string(total));
            }
        }
    }
    // The stage file's solution in the model, in group order.
    std::vector<std::vector<Vec2>> answerOfModel() {
        std::vector<std::vector<Vec2>> paths;
        // The paths follow colorOrder, while answerPaths is indexed by colour number, so the two
        // orders may differ. The answer belongs to the stage loaded in the model, which is why
        // callers open the game first.
        for (Enums::ColorType c : model()->colorOrder) {
            std::vector<Vec2> path;
            for (const auto& cell : model()->answerPaths[static_cast<size_t>(StageManager::getColorNumber(c))])
                path.push_back(cell.point);
            paths.push_back(path);
        }
        return paths;
    }
    int bestProgress() { return UDManager::shareUDManager()->getDataInt(UDManager::clearMaxStageKey, 0); }
    // Searches everything captured since the log was last cleared, so a message from an earlier
    // stage in the same test also matches.
    bool logHas(const std::string& text) { return engine::Log::captured().find(text) != std::string::npos; }

    // Call this straight after the tap that completes the board: its timing counts from that
    // moment. The first advance stops at 0.95 s, just short of the result, and the second reaches
    // 1.15 s, by which time the blocks must also have shrunk to nothing.
    void expectClearedScreen(MainGameScene* s) {
        EXPECT_TRUE(s->isClearing());
        EXPECT_FALSE(s->mainGameLayer->touchPanel->isTouchListening());
        for (engine::Button* b : {s->backButton, s->retryButton, s->hintButton}) EXPECT_FALSE(b->isTouchEnabled());
        // The buttons are switched off for touches but must keep their normal pictures during the
        // clear sequence.
        EXPECT_EQ(s->backButton->getCurrentImage(), "button_back_on.png");
        EXPECT_EQ(s->retryButton->getCurrentImage(), "button_retry_on.png");
        EXPECT_EQ(s->hintButton->getCurrentImage(), "button_hint_on.png");
        driver.advance(0.95);
        EXPECT_FALSE(logHas("cleared"));  // the result comes at 1.0 s
        driver.advance(0.2);
        EXPECT_TRUE(logHas("MainGameScene: stage " + std::to_string(GameManager::getInstance()->stageNumber) +
                           " cleared"));
        for (Block* b : stageOf(s)->getAllBlocks()) EXPECT_FLOAT_EQ(b->getScale(), 0.f);
    }

    std::unique_ptr<TestHost> host;
    engine::HeadlessDriver driver;
};

TEST_F(PuzzlePlayFlow, HandMadeStagePlayedToTheClear) {
    MainGameScene* s = openGame(Enums::Easy, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(host->count("sendScreenTracking"), 1u);
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::allPlayeCountKey, 0), 1);
    EXPECT_EQ(GameManager::getInstance()->remainingHintCount, 2);
    EXPECT_EQ(counter(s), "3/24");
    EXPECT_EQ(s->mainGameLayer->getChildByTag(MainGameLayer::tutorialHandTag), nullptr);

    // A refused touch (a cut-back) updates the counter too.
    const Solution solution = fiveByFive(true);
    // Two fills take the counter from 3 to 5, and touching the start panel (0, 0) cuts the path
    // back to that panel alone, giving 3 again. It also leaves the board as it was opened, which
    // play relies on for its own count.
    driver.tap(screenPosition(s, {1, 0}));
    driver.tap(screenPosition(s, {2, 0}));
    EXPECT_EQ(counter(s), "5/24");
    driver.tap(screenPosition(s, {0, 0}));
    EXPECT_EQ(counter(s), "3/24");

    // Created just before the play so that it hears the whole of it. A count of exactly 1 catches
    // both a missing clear event and one sent twice.
    EventRecorder events;
    play(s, solution.paths);
    EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "stageClearKey"), 1);
    EXPECT_EQ(bestProgress(), 2);
    expectClearedScreen(s);
}

TEST_F(PuzzlePlayFlow, StageFileStagePlayedToTheClear) {
    // Begins from a stored record of 40, so the check for 73 below shows an existing value being
    // raised rather than a first one being written.
    UDManager::shareUDManager()->setDataInt(UDManager::clearMaxStageKey, 40);
    MainGameScene* s = openGame(Enums::Easy, 73);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(counter(s), "2/24");
    EventRecorder events;
    play(s, answerOfModel());
    EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "stageClearKey"), 1);
    EXPECT_EQ(bestProgress(), 73);
    expectClearedScreen(s);
}

TEST_F(PuzzlePlayFlow, DraggingAlongAPathFillsIt) {
    MainGameScene* s = openGame(Enums::Easy, 73);
    ASSERT_NE(s, nullptr);
    const auto paths = answerOfModel();
    driver.touchBegan(screenPosition(s, paths[0][0]));
    for (size_t k = 1; k < paths[0].size(); ++k) {
        // One move per cell with a frame after each, so the finger enters the cells in path order
        // and none is skipped.
        driver.touchMoved(screenPosition(s, paths[0][k]));
        driver.step();
    }
    driver.touchEnded(screenPosition(s, paths[0].back()));
    EXPECT_EQ(model()->getPath(model()->colorOrder[0]).size(), paths[0].size());
    // The extra one is the other colour's start panel, which counts as filled although its path is
    // untouched; this stage opens at 2/24.
    EXPECT_EQ(counter(s), std::to_string(paths[0].size() + 1) + "/24");
}

TEST_F(PuzzlePlayFlow, TouchOnTheLastCellsEdgeEndsWithTheClear) {
    // 7 x 9 (scaled blocks, overlapping touch areas): column 0 is one path, the rest a snake.
    Solution s;
    std::vector<Vec2> column, snake;
    for (int y = 0; y < 9; ++y) column.push_back(Vec2(0, static_cast<float>(y)));
    for (int y = 0; y < 9; ++y)
        for (int i = 0; i < 6; ++i) snake.push_back(Vec2(static_cast<float>(y % 2 == 0 ? 1 + i : 6 - i), static_cast<float>(y)));
    // The column must come last: play with one cell left out then stops with the column selected
    // and only its end, (0, 8), empty. The file has to be written before the stage is opened.
    s.paths = {snake, column};
    writeStageFile("stage_6_136.plist", stageFileOf(s));
    MainGameScene* screen = openGame(Enums::God, 136);
    ASSERT_NE(screen, nullptr);
    EventRecorder events;
    play(screen, s.paths, 1);  // everything but (0, 8)
    // The shared edge of (0, 8) and (1, 8): (0, 8) comes first and fills the board; the
    // second cell (the snake's middle) must not cut the snake back afterwards.
    const Vec2 edge = (screenPosition(screen, {0, 8}) + screenPosition(screen, {1, 8})) / 2;
    driver.tap(edge);
    EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "stageClearKey"), 1);
    // (1, 8) is the snake's 49th cell, after eight rows of six, so a cut there would leave at most
    // 49 of its 54 cells.
    EXPECT_EQ(model()->getPath(model()->getColorTile({1, 0})).size(), 54u);  // the snake is whole
    EXPECT_EQ(counter(screen), "63/63");
    // Progress is one running number across the modes: stage 136 of this mode is stored as 3536,
    // while stage 73 of Easy is stored as plain 73.
    EXPECT_EQ(bestProgress(), 3400 + 136);
}

TEST_F(PuzzlePlayFlow, TutorialHandOnlyOnEasyStageOne) {
    MainGameScene* s = openGame(Enums::Easy, 1);
    ASSERT_NE(s, nullptr);
    engine::Node* hand = s->mainGameLayer->getChildByTag(MainGameLayer::tutorialHandTag);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getLocalZOrder(), 5);
    EXPECT_NEAR(MainGameLayer::tutorialStartPosition().x, 178.4f, 1e-3);
    EXPECT_NEAR(MainGameLayer::tutorialStartPosition().y, 1136 / 2 - 92 - 10, 1e-3);
    EXPECT_NEAR(hand->getPositionX(), 178.4f, 1.f);  // one frame into its sweep
    EXPECT_EQ(hand->getPositionY(), MainGameLayer::tutorialStartPosition().y);
    driver.advance(0.5);
    EXPECT_GT(hand->getPositionX(), 200.f);
    // About 2.5 s have now passed, roughly 0.4 s into the second 2.1 s round, so the hand is back
    // in the early part of its sweep.
    driver.advance(2.0);  // one 2.1 s round later it starts again
    EXPECT_LT(hand->getPositionX(), 400.f);
    // Called directly, without solving the board, to show that the clear both hides the hand and
    // stops its repeating action.
    s->mainGameLayer->setStageClear();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);

    // One case shares the mode and the other shares the stage number with the tutorial, so a test
    // on only one of the two would show a hand here.
    for (auto [mode, stage] : {std::pair{Enums::Easy, 2}, std::pair{Enums::Normal, 1}}) {
        MainGameScene* other = openGame(mode, stage);
        driver.step();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->mainGameLayer->getChildByTag(MainGameLayer::tutorialHandTag), nullptr);
    }
}

TEST_F(PuzzlePlayFlow, RetryRemovesTheListenersBeforeTheScreenChanges) {
    MainGameScene* old = openGame(Enums::Easy, 2);
    ASSERT_NE(old, nullptr);
    // Keeps the old screen alive after its scene is replaced, so that isClearing can still be read
    // from it at the end.
    engine::RefPtr<MainGameScene> keep(old);
    engine::Scene* oldScene = engine::Director::getInstance()->getRunningScene();
    driver.tap(old->retryButton->getPosition());
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // A late clear from the old board reaches nobody.
    events->dispatchCustomEvent(Common::noti_stageClearKey);
    EXPECT_FALSE(old->isClearing());
    driver.step();
    engine::Scene* now = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(now, oldScene);
    MainGameScene* fresh = screenOf(now);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 2);
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::allPlayeCountKey, 0), 2);
    // The same event now reaches the new screen, which proves that the silence before came from
    // the removed listeners and not from an event that does nothing.
    events->dispatchCustomEvent(Common::noti_stageClearKey);
    EXPECT_TRUE(fresh->isClearing());
    EXPECT_FALSE(old->isClearing());
}

TEST_F(PuzzlePlayFlow, BackPopsToTheScreenBelow) {
    auto below = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(below.get());
    driver.step();
    auto game = MainGameScene::createSceneForStage(Enums::Easy, 2);
    engine::Director::getInstance()->pushScene(game.get());
    driver.step();
    MainGameScene* s = screenOf(game.get());
    ASSERT_NE(s, nullptr);
    driver.tap(s->backButton->getPosition());
    driver.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below.get());
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The local RefPtr still holds the popped scene, so these listeners were removed by leaving
    // the screen and not by its destruction.
    for (const char* name : {Common::noti_changeTileColorKey, Common::noti_stageClearKey, Common::noti_reWrietConnectKey,
                             Common::noti_removeSpacePanelKey, Common::closeGameMovieKey, Common::addRewardPointKey})
        EXPECT_FALSE(events->hasCustomListeners(name)) << name;
}

TEST_F(PuzzlePlayFlow, RewardedHintsCountDownAndSwitchTheButtonOff) {
    MainGameScene* s = openGame(Enums::Easy, 2);
    ASSERT_NE(s, nullptr);
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    EXPECT_EQ(s->hintCountLabel->getString(), "2");
    events->dispatchCustomEvent(Common::addRewardPointKey);
    // The two advances bracket the 0.5 s delay: nothing at 0.4 s, granted by 0.6 s.
    driver.advance(0.4);
    EXPECT_EQ(GameManager::getInstance()->remainingHintCount, 2);  // granted 0.5 s later
    driver.advance(0.2);
    EXPECT_EQ(GameManager::getInstance()->remainingHintCount, 1);
    EXPECT_EQ(s->hintCountLabel->getString(), "1");
    EXPECT_TRUE(stageOf(s)->getBlocks({1, 0})[0]->hintImage->isVisible());  // first hint
    EXPECT_FALSE(stageOf(s)->getBlocks({1, 2})[0]->hintImage->isVisible());

    events->dispatchCustomEvent(Common::addRewardPointKey);
    driver.advance(0.6);
    EXPECT_EQ(GameManager::getInstance()->remainingHintCount, 0);
    EXPECT_TRUE(stageOf(s)->getBlocks({1, 2})[0]->hintImage->isVisible());  // second hint
    EXPECT_FALSE(s->hintCountLabel->isVisible());
    EXPECT_FALSE(s->hintBadge->isVisible()) << "no empty disc is left on the button";
    EXPECT_FALSE(s->hintButton->isTouchEnabled());
    EXPECT_EQ(s->hintButton->getOpacity(), 128);
    // The general switch must respect the spent hints: it turns the back button on again but
    // leaves the hint button off.
    s->setButtonTouchEnable(true);  // closing a later popup or video
    EXPECT_FALSE(s->hintButton->isTouchEnabled());
    EXPECT_TRUE(s->backButton->isTouchEnabled());
}

TEST_F(PuzzlePlayFlow, DirectOpeningChecksModeAndStage) {
    struct Case {
        int mode, stage;
        bool opens;
    };
    // Modes 1 to 7 are accepted, with 0 and 8 just outside. Stage numbers start at 1, and in mode
    // 7 the limit lies between 679, which opens, and 680, which does not.
    for (const Case& c : {Case{0, 1, false}, Case{8, 1, false}, Case{1, 0, false}, Case{1, 681, false},
                          Case{7, 680, false}, Case{7, 679, true}, Case{3, 57, true}}) {
        engine::Log::clearCaptured();
        auto scene = MainGameScene::createSceneForStage(c.mode, c.stage);
        EXPECT_EQ(static_cast<bool>(scene), c.opens) << c.mode << ":" << c.stage;
        if (c.opens) {
            // Mode and stage are stored while the scene is being created; it is never run here.
            EXPECT_EQ(GameManager::getInstance()->difficultyMode, c.mode);
            EXPECT_EQ(GameManager::getInstance()->stageNumber, c.stage);
        } else {
            EXPECT_TRUE(logHas("there is no stage " + std::to_string(c.mode) + ":" + std::to_string(c.stage)));
        }
    }
}

// The stage-creation run's opening: start-up as usual, then the stage in place of the splash screen.
TEST_F(PuzzlePlayFlow, DirectStageReplacesTheSplashAfterStartUp) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Scene* splash = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(MainGameScene::runStageDirectly(Enums::Hard, 57));
    driver.step();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, splash);
    MainGameScene* s = screenOf(running);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GameManager::getInstance()->difficultyMode, Enums::Hard);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 57);
    EXPECT_FALSE(stageOf(s)->getAllBlocks().empty());
    // A count of one means the splash was replaced, not covered by a pushed scene, so there is
    // nothing to go back to.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_FALSE(MainGameScene::runStageDirectly(Enums::Hard, 0));
}

TEST_F(PuzzlePlayFlow, AdvanceOfTheCreationRunWrapsToTheNextMode) {
    struct Case {
        int mode, stage, nextMode, nextStage;
    };
    // Within a mode the number just rises, 5 to 6. From 440 it goes to 321 of the next mode, and
    // Ultimate, having no next mode, returns to its own 321.
    for (const Case& c : {Case{Enums::Easy, 5, Enums::Easy, 6}, Case{Enums::Easy, 440, Enums::Normal, 321},
                          Case{Enums::God, 440, Enums::Ultimate, 321}, Case{Enums::Ultimate, 440, Enums::Ultimate, 321}}) {
        MainGameScene* s = openGame(c.mode, c.stage);
        ASSERT_NE(s, nullptr);
        engine::Scene* before = engine::Director::getInstance()->getRunningScene();
        s->advanceStage();
        driver.step();
        EXPECT_EQ(GameManager::getInstance()->difficultyMode, c.nextMode);
        EXPECT_EQ(GameManager::getInstance()->stageNumber, c.nextStage);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), before);
    }
}

}  // namespace

namespace {

// A generated stage and the tutorial's hand-made map: the tutorial's hand has no board
// to sweep over, so it stays away.
TEST_F(PuzzlePlayFlow, AStageThatCannotBeLoadedSaysSoOffersNoHintAndLetsThePlayerBack) {
    struct Case {
        const char* file;
        int stage;
    };
    for (const Case& c : {Case{"stage_1_75.plist", 75}, Case{"stage_1_1.tmx", 1}}) {
    SCOPED_TRACE(c.file);
    // The unreadable file must be in place before the scene is created. Unlike a stage number out
    // of range, which yields no scene at all, a broken file still gives a screen, so the player
    // sees the message and can go back.
    writeFixture(c.file, "this is not a stage file");
    auto below = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(below.get());
    auto scene = MainGameScene::createSceneForStage(Enums::Easy, c.stage);
    ASSERT_TRUE(scene);
    engine::Director::getInstance()->pushScene(scene.get());
    driver.step();
    MainGameScene* s = screenOf(scene.get());
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->mainGameLayer->isStageLoaded());
    EXPECT_EQ(s->mainGameLayer->loadFailedLabel->getString(), "ステージを読み込めませんでした");
    EXPECT_FALSE(s->mainGameLayer->tileCountLabel->isVisible()) << "no 0/0 counter";
    EXPECT_EQ(s->mainGameLayer->getChildByTag(MainGameLayer::tutorialHandTag), nullptr) << "no hand over no board";
    EXPECT_FALSE(s->hintButton->isTouchEnabled());
    EXPECT_FALSE(s->hintCountLabel->isVisible());
    driver.tap(s->hintButton->getPosition());
    driver.step();
    EXPECT_EQ(s->getChildByName(Common::moviLayerName), nullptr) << "no video offered for nothing";
    driver.advance(0.5);
    testsupport::GameTestEnvironment::shoot(std::string("game_stage_not_loaded_") + std::to_string(c.stage) + ".png");

    driver.tap(s->backButton->getPosition());
    driver.advance(0.6);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below.get());
    }
}

}  // namespace

namespace {

// Easy stage 1 teaches by its hand: the sweep the hand shows, made as a drag, fills the
// row it sweeps; one more drag up and back along the other row clears the board.
TEST_F(PuzzlePlayFlow, CopyingTheTutorialHandThenOneDragBackClearsStageOne) {
    MainGameScene* s = openGame(Enums::Easy, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->mainGameLayer->getChildByTag(MainGameLayer::tutorialHandTag), nullptr);
    const engine::Size cell = model()->getBlockSize();
    // The distance between neighbouring cells: a cell's width plus the gap. The sweep of three
    // steps crosses four cells, and the fifth one counted afterwards is the start panel, filled
    // from the beginning.
    const float step = cell.width + Common::BlockDuration;
    const Vec2 start = MainGameLayer::tutorialStartPosition();
    const Vec2 end = start + Vec2(3 * step, 0);
    auto drag = [this](const std::vector<Vec2>& corners) {
        driver.touchBegan(corners.front());
        for (size_t i = 1; i < corners.size(); ++i)
            for (int k = 1; k <= 10; ++k) {
                // Ten moves per leg keep the finger within the cells' spacing: even the longest
                // leg, four steps, advances 0.4 of a step each time, so no cell is jumped over.
                driver.touchMoved(corners[i - 1] + (corners[i] - corners[i - 1]) * (k / 10.f));
                driver.step();
            }
        driver.touchEnded(corners.back());
        driver.step();
    };
    drag({start, end});
    EXPECT_EQ(counter(s), "5/10") << "the hand's sweep fills its whole row";
    const Vec2 up = end + Vec2(0, step);
    // Starts on the last cell of the first drag, so the path goes on from its tip, one row up and
    // then back across all five columns, adding the missing five.
    drag({end, up, up - Vec2(4 * step, 0)});
    EXPECT_EQ(counter(s), "10/10");
    EXPECT_TRUE(s->isClearing());
}

}  // namespace

namespace {

// With the marks on, every coloured cell and start panel carries its colour's mark, through
// the fill animation, on the hint cells and through the clear sequence.
TEST_F(PuzzlePlayFlow, ColourMarksStayOnTheCellsThroughFillHintsAndClear) {
    EXPECT_FALSE(ColorMarks::isOn()) << "off by default";
    ColorMarks::setOn(true);
    MainGameScene* s = openGame(Enums::Easy, 2);
    ASSERT_NE(s, nullptr);
    auto expectMark = [](Block* b, const std::string& why) {
        ASSERT_NE(b->markImage, nullptr) << why;
        EXPECT_TRUE(b->markImage->isVisible()) << why;
        // The expected picture is looked up from the cell's current colour, so a mark left over
        // from another colour fails too.
        EXPECT_NE(b->markImage->getImageFile().find(ColorMarks::boardMarkImage(b->cell.color)), std::string::npos)
            << why;
    };
    for (Block* b : stageOf(s)->getAllBlocks()) {
        if (b->cell.color == Enums::Empty)
            EXPECT_TRUE(!b->markImage || !b->markImage->isVisible());
        else
            expectMark(b, "start panel");
    }

    const Solution solution = fiveByFive(true);
    const auto& path = solution.paths[0];
    driver.tap(screenPosition(s, path[0]));
    driver.tap(screenPosition(s, path[1]));
    Block* filled = stageOf(s)->getBlocks(path[1])[0];
    // The check comes before the step, so the very first frame after the tap is covered as well.
    for (int frame = 0; frame < 40; ++frame) {
        expectMark(filled, "fill frame " + std::to_string(frame));
        driver.step();
    }

    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(Common::addRewardPointKey);
    driver.advance(0.6);
    int hinted = 0;
    for (Block* b : stageOf(s)->getAllBlocks()) {
        if (!b->hintImage || !b->hintImage->isVisible()) continue;
        ++hinted;
        ASSERT_NE(b->hintMarkImage, nullptr);
        EXPECT_TRUE(b->hintMarkImage->isVisible());
    }
    // Guards the loop above, which would pass without checking anything if no hint were showing.
    EXPECT_GT(hinted, 0);
    testsupport::GameTestEnvironment::shoot("marks_board.png");

    // The first path already has one cell filled, but play touches its start panel and that cell
    // again, so its first check still expects 4/24.
    play(s, solution.paths);
    ASSERT_TRUE(s->isClearing());
    for (int frame = 0; frame < 30; ++frame) {
        for (Block* b : stageOf(s)->getAllBlocks()) expectMark(b, "clear frame " + std::to_string(frame));
        driver.step();
    }
}

TEST_F(PuzzlePlayFlow, TheColourMarkSettingOutlivesARestartAndARunMayForceIt) {
    ColorMarks::setOn(true);
    // Drops the settings held in memory, so the next isOn has to read the stored value.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(ColorMarks::isOn()) << "read back from the store";
    ColorMarks::setRunOverride(false);
    EXPECT_FALSE(ColorMarks::isOn());
    engine::UserDefault::destroyInstance();
    // Lifting the override brings back the stored true, although the run had forced false and the
    // settings were reloaded in between.
    ColorMarks::setRunOverride(std::nullopt);
    EXPECT_TRUE(ColorMarks::isOn()) << "a run's forcing is not stored";
    ColorMarks::setRunOverride(true);
    // The override is still true at this point, so setOn has to displace it as well as store the
    // new value; otherwise isOn would go on returning true.
    ColorMarks::setOn(false);
    EXPECT_FALSE(ColorMarks::isOn()) << "the player's choice wins over the run's";
}

}  // namespace
