// The colour-connect screen headless: stages played to the clear by dragging along the
// answer stored in each stage file, the lines, the clear sequence, the finished callback,
// a bad stage file, and a screenshot mid-play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/GameTestEnvironment.h"
#include "ColorMarks.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "TrialGameLayers.h"
#include "glimconnect/GlimConnectBlock.h"
#include "glimconnect/GlimConnectLayer.h"
#include "glimconnect/GlimConnectManager.h"
#include "glimconnect/GlimConnectStage.h"
#include "glimconnect/GlimConnectTouchPanel.h"

using engine::Vec2;

namespace {

using Path = std::vector<Vec2>;

// The stored answer of a stage file: every cell of every colour's path.
std::vector<Path> storedAnswer(int stage) {
    // The name goes through the search folders, so a file of the same name in an earlier folder
    // wins; the bad stage test relies on that.
    const std::string file = engine::FileUtils::getInstance()->fullPathForFilename(
        "GlimConnect_stage_1_" + std::to_string(stage) + ".plist");
    auto root = engine::PlistIO::readFile(file);
    std::vector<Path> paths;
    // An unreadable file gives an empty list, so callers check the size before they index it.
    if (!root) return paths;
    const int colours = root->at("allColorCount").asInt();
    // Keys count from 1 and the result from 0: the third cell of colour 2 is color_2_3 and ends up
    // in paths[1][2].
    for (int i = 1; i <= colours; ++i) {
        Path p;
        const int n = root->at("colorCount_" + std::to_string(i)).asInt();
        for (int j = 1; j <= n; ++j) {
            const auto& cell = root->at("color_" + std::to_string(i) + "_" + std::to_string(j)).asValueMap();
            p.emplace_back(static_cast<float>(cell.at("x").asInt()), static_cast<float>(cell.at("y").asInt()));
        }
        paths.push_back(p);
    }
    return paths;
}

// Each test gets its own store and folder through SetUp, then opens a stage with start() and plays
// it through the headless driver's virtual touches and clock.
class GlimConnectScreenTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::GameTestEnvironment::setUp("glimscreen"); }
    void TearDown() override { testsupport::GameTestEnvironment::tearDown(dir); }

    // A scene holding a fresh layer for stage `stage`.
    GlimConnectLayer* start(int stage) {
        // The cycle moves on from the last stage; 0 would draw one at random.
        GlimConnectManager::getInstance()->stageNumber = stage == 1 ? 10 : stage - 1;
        auto scene = engine::Scene::create();
        auto layer = GlimConnectLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        // Counts calls instead of setting a flag, so that a second call would show up in the
        // tests.
        layer->setFinishedCallback([this] { ++finished; });
        scene->addChild(layer.get(), 1);
        // The first start() of a test runs its scene; further ones, as in the loop over all
        // stages, replace it. The returned layer is owned by its scene, so don't use the pointer
        // after the next start().
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene.get());
        else
            director->runWithScene(scene.get());
        drv.step();
        return layer.get();
    }
    // Turns a board cell into the screen point to touch. The board test checks that the blocks
    // stand at exactly these points.
    static Vec2 screen(const Vec2& cell) { return GlimConnectManager::getInstance()->getPanelPoint(cell, 1); }
    // Draws one colour in a single touch, with a frame after each event: a path of 5 cells takes 6
    // frames, one for the press, four for the moves and one for the lift. The path must not be
    // empty, because its first and last cells are read unchecked.
    void drag(const Path& p) {
        drv.touchBegan(screen(p.front()));
        drv.step();
        for (size_t k = 1; k < p.size(); ++k) {
            drv.touchMoved(screen(p[k]));
            drv.step();
        }
        drv.touchEnded(screen(p.back()));
        drv.step();
    }

    std::string dir;
    engine::HeadlessDriver drv;
    int finished = 0;
};

TEST_F(GlimConnectScreenTest, BoardIsTheMapAndTheBallsOfTheStage) {
    GlimConnectLayer* layer = start(3);
    ASSERT_TRUE(layer);
    GlimConnectManager* m = GlimConnectManager::getInstance();
    EXPECT_EQ(m->stageNumber, 3);
    EXPECT_EQ(m->stageWidthCount, 5);
    EXPECT_EQ(m->stageHeightCount, 5);
    EXPECT_FLOAT_EQ(m->blockSize.width, 92.f);
    const auto& blocks = layer->getStage()->getBlocks();
    ASSERT_EQ(blocks.size(), 25u);
    EXPECT_EQ(m->boardTiles.size(), 25u);
    // The stage file is read a second time here, independently of the manager, to check the
    // colours the board was given.
    const auto answer = storedAnswer(3);
    for (GlimConnectBlock* b : blocks) {
        EXPECT_EQ(b->getName(), "GlimConnectBlockName");
        EXPECT_EQ(b->getPosition(), screen(b->blockPoint));
        // The way back from screen point to cell must undo the way there for each block.
        EXPECT_EQ(layer->getStage()->checkTouchPanel(b->getPosition()), b->blockPoint);
        // Just the ball cells start with a colour; the others show the plain tile.
        const bool ball = m->isInitializePoint(b->blockPoint);
        EXPECT_EQ(b->colorType != GlimConnectColorNone, ball);
        EXPECT_EQ(b->colorImage->getImageFile(),
                  ball ? GlimConnectBlock::getBallFileName(b->colorType) : "GlimConnect_tile_base.png");
    }
    // Answer index 0 is colour 1, hence the added one.
    for (size_t c = 0; c < answer.size(); ++c)
        EXPECT_EQ(m->getColorTile(answer[c].front()), static_cast<int>(c) + 1);
    EXPECT_EQ(layer->getStage()->checkTouchPanel(Vec2(5, 5)), m->noCellPoint);
}

TEST_F(GlimConnectScreenTest, DraggingDrawsTheColoursLineAndCrossingRedrawsTheOther) {
    // A stage where colour 2's ball lies next to the middle of colour 1's path, so that
    // colour 2 can step onto it; the generated stages hold one or more.
    auto cutOf = [](const std::vector<Path>& answer) -> size_t {
        // 0 can stand for "no such cell" because the search below starts at 1.
        if (answer.size() < 2) return 0;
        const Path& a = answer[0];
        const Vec2 ball2 = answer[1].front();
        // Leaves out both end cells, which are balls. Writing k + 1 < size instead of k < size - 1
        // also keeps an empty path from wrapping round to a huge unsigned number. A distance of 1
        // in x plus y means side by side, not diagonal.
        for (size_t k = 1; k + 1 < a.size(); ++k)
            if (std::abs(a[k].x - ball2.x) + std::abs(a[k].y - ball2.y) == 1) return k;
        return 0;
    };
    int number = 0;
    // Stops at the first stage that fits; number stays 0 when none does, and the test is then
    // skipped.
    for (int n = 1; n <= 10 && !number; ++n)
        if (cutOf(storedAnswer(n))) number = n;
    if (!number) GTEST_SKIP() << "in no stage does colour 2's ball touch colour 1's path";
    GlimConnectLayer* layer = start(number);
    ASSERT_TRUE(layer);
    GlimConnectManager* m = GlimConnectManager::getInstance();
    GlimConnectStage* stage = layer->getStage();
    const auto answer = storedAnswer(number);
    ASSERT_GE(answer.size(), 2u);
    const Path& a = answer[0];
    drag(a);
    drv.advance(0.6);  // the fills end on the cell picture
    EXPECT_EQ(m->connectedFlags[1], 1);
    // One line joins each pair of neighbouring cells, so a path of 5 cells has 4 lines.
    EXPECT_EQ(stage->lineLayers[1]->getChildren().size(), a.size() - 1);
    EXPECT_EQ(m->selectPanelColor, GlimConnectColorNone);
    // The end cells are skipped because they hold the balls; just the cells between them take the
    // fill picture.
    for (size_t k = 1; k + 1 < a.size(); ++k) {
        const Vec2& cell = a[k];
        for (GlimConnectBlock* b : stage->getBlocks())
            if (b->blockPoint == cell) {
                EXPECT_EQ(b->colorImage->getImageFile(), "GlimConnect_tile_aqua.png");
            }
    }

    // Colour 2 starts at its ball and steps onto colour 1's path next to it.
    const Vec2 ball2 = answer[1].front();
    const size_t cut = cutOf(answer);
    // The first move onto the other line only cuts it. With cut = 2, colour 1 keeps cells 0 and 1
    // and the one line between them, and the touched cell becomes empty instead of taking colour
    // 2.
    drv.touchBegan(screen(ball2));
    drv.touchMoved(screen(a[cut]));
    drv.step();
    EXPECT_EQ(m->connectPaths[1].size(), cut);
    EXPECT_EQ(stage->lineLayers[1]->getChildren().size(), cut - 1);
    EXPECT_EQ(m->getColorTile(a[cut]), GlimConnectColorNone);
    EXPECT_EQ(m->getColorTile(a.back()), 1) << "the ball keeps its colour";
    // A second move on the same cell is needed for colour 2 to take it, now that the cell is
    // empty. Its path is then the ball and this cell, joined by one line.
    drv.touchMoved(screen(a[cut]));
    drv.step();
    EXPECT_EQ(m->getColorTile(a[cut]), 2);
    EXPECT_EQ(stage->lineLayers[2]->getChildren().size(), 1u);
    drv.touchEnded(screen(a[cut]));
}

TEST_F(GlimConnectScreenTest, TouchStartingOffTheBallsDrawsNothingUntilLifted) {
    GlimConnectLayer* layer = start(1);
    ASSERT_TRUE(layer);
    GlimConnectManager* m = GlimConnectManager::getInstance();
    const auto answer = storedAnswer(1);
    const Path& a = answer[0];
    // With three cells or more, a[1] lies between the balls and can't be the closing one.
    ASSERT_GE(a.size(), 3u);
    drv.touchBegan(screen(a[1]));  // an empty cell
    // This drag passes over both balls of colour 1, yet it must not pick up the colour, since the
    // touch did not begin on a ball.
    for (const Vec2& cell : a) drv.touchMoved(screen(cell));
    drv.step();
    for (int c = 1; c < GlimConnectManager::colorSlotCount; ++c) EXPECT_TRUE(m->connectPaths[c].empty());
    drv.touchEnded(screen(a.back()));
    drv.touchBegan(Vec2(3, 3));  // off the board
    drv.touchMoved(screen(a[0]));
    drv.touchEnded(screen(a[0]));
    drv.step();
    EXPECT_TRUE(m->connectPaths[1].empty());
}

TEST_F(GlimConnectScreenTest, EveryStagePlaysToTheClearAndFinishesOnce) {
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // stage in this loop.
        finished = 0;
        GlimConnectLayer* layer = start(stage);
        ASSERT_TRUE(layer);
        const auto answer = storedAnswer(stage);
        ASSERT_FALSE(answer.empty());
        // Colours are drawn in file order, and the stage must stay uncleared until the last one is
        // in place. Flags and paths are indexed by colour number, so answer c is checked in slot c
        // + 1.
        for (size_t c = 0; c < answer.size(); ++c) {
            EXPECT_FALSE(layer->isCleared());
            drag(answer[c]);
            GlimConnectManager* m = GlimConnectManager::getInstance();
            EXPECT_EQ(m->connectedFlags[c + 1], 1) << "colour " << c + 1;
            EXPECT_EQ(m->connectPaths[c + 1].size(), answer[c].size()) << "colour " << c + 1;
        }
        ASSERT_TRUE(layer->isCleared());
        // The panel stops listening as soon as the stage clears, not when the callback comes.
        EXPECT_FALSE(layer->getTouchPanel()->isTouchListening());
        drv.advance(1.4);
        EXPECT_EQ(finished, 0) << "the callback waits 1.5 s";
        // The lines are gone and the cells are shrinking away.
        for (const auto& l : layer->getStage()->lineLayers) EXPECT_EQ(l->getParent(), nullptr);
        for (GlimConnectBlock* b : layer->getStage()->getBlocks()) EXPECT_LT(b->getScaleX(), 0.01f);
        // 1.4 s plus 0.2 s passes the 1.5 s wait, so the call falls within this step.
        drv.advance(0.2);
        EXPECT_EQ(finished, 1);
        // Later touches and clear events do nothing more.
        drag(answer[0]);
        // Sends the clear event directly, past the touch panel, so the layer itself has to ignore
        // a repeat. The 2 s that follow are longer than the callback's wait, so a second call
        // would be counted.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            GlimConnectManager::getInstance()->stageClearKey);
        drv.advance(2.0);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(GlimConnectScreenTest, HubFactoryMakesTheLayerForTypeThreeWithItsCallback) {
    // The new layer moves on by one, so stage 2 is opened and its answer is the one dragged below.
    GlimConnectManager::getInstance()->stageNumber = 1;
    auto scene = engine::Scene::create();
    engine::Node* node = TrialGameLayers::create(3, [this] { ++finished; });
    // The factory returns a plain node; the cast gives null if type 3 built some other layer, and
    // the assert then stops the test.
    auto* layer = dynamic_cast<GlimConnectLayer*>(node);
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 1);
    engine::Director::getInstance()->runWithScene(scene.get());
    drv.step();
    for (const Path& p : storedAnswer(2)) drag(p);
    drv.advance(1.6);
    EXPECT_EQ(finished, 1);
}

TEST_F(GlimConnectScreenTest, BadStageFileGivesAnEmptyBoardThatNeverClears) {
    const std::string folder = dir + "/override";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the layer reads it. The text breaks off after the first key, which makes it
    // unreadable as a plist.
    std::ofstream(folder + "/GlimConnect_stage_1_4.plist") << "<plist><dict><key>allColorCount</key>";
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    auto paths = fu->getSearchPaths();
    // The folder goes in front so that its file hides the shipped stage 4. The cached entries are
    // purged after that, so an earlier lookup can't lead back to the shipped file.
    paths.insert(paths.begin(), folder);
    fu->setSearchPaths(paths);
    fu->purgeCachedEntries();
    // Emptied first, so that the file name found in the log below must come from this load.
    engine::Log::clearCaptured();
    GlimConnectLayer* layer = start(4);
    ASSERT_TRUE(layer);
    EXPECT_NE(engine::Log::captured().find("GlimConnect_stage_1_4.plist"), std::string::npos)
        << engine::Log::captured();
    GlimConnectManager* m = GlimConnectManager::getInstance();
    EXPECT_EQ(layer->getStage()->getBlocks().size(), 25u);
    EXPECT_TRUE(m->colorList.empty());
    for (const auto& cell : m->boardTiles) EXPECT_EQ(cell.colorType, GlimConnectColorNone);
    for (GlimConnectBlock* b : layer->getStage()->getBlocks()) drv.tap(b->getPosition());
    // With no colours at all, "every colour is connected" would hold trivially; the check must
    // still not count the empty board as cleared.
    m->checkStageClear();
    drv.advance(2.0);
    EXPECT_FALSE(layer->isCleared());
    EXPECT_EQ(finished, 0);
}

TEST_F(GlimConnectScreenTest, ScreenshotMidPlay) {
    GlimConnectLayer* layer = start(7);
    ASSERT_TRUE(layer);
    const auto answer = storedAnswer(7);
    ASSERT_GE(answer.size(), 3u);
    drag(answer[0]);
    drag(answer[1]);
    // Takes half the path plus one cell: 7 cells give 7 / 2 + 1 = 4. The touch is still down when
    // the picture is taken, so the third line is shown unfinished.
    Path half(answer[2].begin(), answer[2].begin() + static_cast<long>(answer[2].size() / 2 + 1));
    drv.touchBegan(screen(half.front()));
    for (const Vec2& c : half) drv.touchMoved(screen(c));
    drv.advance(1.0);  // fills settle
    testsupport::GameTestEnvironment::shoot("glimconnect_midplay.png");
    drv.touchEnded(screen(half.back()));
    EXPECT_FALSE(layer->isCleared());
}

TEST_F(GlimConnectScreenTest, ColourMarksOnBallsAndFilledCellsOneShapePerColour) {
    // Switched on before the layer is made, so the blocks are built with marks in effect.
    ColorMarks::setOn(true);
    GlimConnectLayer* layer = start(7);
    ASSERT_TRUE(layer);
    const auto answer = storedAnswer(7);
    ASSERT_GE(answer.size(), 3u);
    drag(answer[0]);
    drag(answer[1]);
    drv.advance(1.0);
    std::map<int, std::string> markOf;
    for (GlimConnectBlock* b : layer->getStage()->getBlocks()) {
        if (b->colorType == GlimConnectColorNone) {
            // An empty cell may have no mark node or a hidden one; both count as unmarked.
            EXPECT_TRUE(!b->markImage || !b->markImage->isVisible());
            continue;
        }
        ASSERT_NE(b->markImage, nullptr);
        EXPECT_TRUE(b->markImage->isVisible());
        const std::string& file = b->markImage->getImageFile();
        EXPECT_NE(file.find(ColorMarks::connectMarkImage(b->colorType)), std::string::npos);
        // emplace keeps the entry already there, so the first block of a colour sets its picture
        // and later blocks are compared with it.
        auto [it, fresh] = markOf.emplace(b->colorType, file);
        EXPECT_EQ(it->second, file) << "one mark per colour";
    }
    EXPECT_GE(markOf.size(), 3u);
    std::set<std::string> distinct;
    // The set drops repeated file names, so it is as large as the map only if the colours all have
    // different marks. Three colours sharing two pictures would give 2 against 3.
    for (const auto& [colour, file] : markOf) distinct.insert(file);
    EXPECT_EQ(distinct.size(), markOf.size()) << "no two colours share a mark";
    testsupport::GameTestEnvironment::shoot("marks_glimconnect.png");
}

}  // namespace
