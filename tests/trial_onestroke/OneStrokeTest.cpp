#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameManager.h"
#include "TestHost.h"
#include "TrialManager.h"
#include "TrialScene.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "onestroke/OneStrokeBlock.h"
#include "onestroke/OneStrokeLayer.h"
#include "onestroke/OneStrokeManager.h"
#include "onestroke/OneStrokeStage.h"
#include "onestroke/OneStrokeTouchPanel.h"

namespace {

using engine::Vec2;
using Points = std::vector<Vec2>;

OneStrokeManager* model() { return OneStrokeManager::getInstance(); }

// Reduces the stroke to its cells in drawing order, start cell first and head last.
Points strokePoints() {
    Points out;
    for (const auto& e : model()->strokePath) out.push_back(e.blockPoint);
    return out;
}

// Strokes are compared as text so that a failure prints both paths; the cast to int loses nothing
// because cell coordinates are whole numbers.
std::string describe(const Points& ps) {
    std::string s;
    for (const Vec2& p : ps) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    return s;
}

// A path from the start cell through every cell, found by depth-first search over the
// model's board; empty when there is none.
Points hamiltonianPath() {
    const auto& tiles = model()->boardTiles;
    // The search needs a stroke holding just the start cell. An empty stroke gives no place to
    // begin, and a longer one has already used cells.
    if (model()->strokePath.size() != 1) return {};
    std::vector<bool> used(tiles.size(), false);
    Points path{model()->strokePath.front().blockPoint};
    // findTile returns an index into boardTiles, which is why the flags are kept one per tile in
    // the same order.
    used[static_cast<size_t>(model()->findTile(path.front()))] = true;
    // A std::function lets the lambda call itself. All levels of the recursion share path and used
    // by reference, so each level must undo its own step before it reports failure.
    std::function<bool()> dfs = [&]() -> bool {
        if (path.size() == tiles.size()) return true;
        const Vec2 h = path.back();
        // These four steps are the moves the stroke rule accepts, so a path found here can be
        // replayed as touches.
        for (const Vec2 n : {Vec2(h.x - 1, h.y), Vec2(h.x + 1, h.y), Vec2(h.x, h.y - 1), Vec2(h.x, h.y + 1)}) {
            const int i = model()->findTile(n);
            // A negative index means that the neighbour is a hole or lies off the board.
            if (i < 0 || used[static_cast<size_t>(i)]) continue;
            used[static_cast<size_t>(i)] = true;
            path.push_back(n);
            if (dfs()) return true;
            // Takes back the cell and its flag together; if one were left, later branches would
            // see a cell as used that is not on the path.
            path.pop_back();
            used[static_cast<size_t>(i)] = false;
        }
        return false;
    };
    // After a failed search path still holds the start cell, so an empty list is returned instead
    // to mark that there is no solution.
    return dfs() ? path : Points{};
}

class OneStrokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("onestroke");
        ASSERT_FALSE(dir.empty());
        // The fixture maps come first.
        std::vector<std::string> paths{TESSRA_TEST_DATA};
        for (const std::string& p : AppDelegate::searchPaths()) paths.push_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        host = std::make_unique<TestHost>();
        // Game data and the model are reached through shared instances, so they are put back to a
        // known state before each test.
        GameManager::getInstance()->gameData = Structs::gameDataStructure{};
        model()->stageNumber = 0;
        model()->initializeOnestrokeBlockData();
        scene = engine::Scene::create();
        // The scene must be running before stages are added, so that stepping the driver reaches
        // them.
        engine::Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override {
        // The host goes first, while the environment it was created in is still up.
        host.reset();
        testsupport::GameTestEnvironment::tearDown(dir);
    }

    // The game layer on its own, starting the stage after `previous`.
    OneStrokeLayer* openLayer(int previous) {
        model()->stageNumber = previous;
        auto layer = OneStrokeLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = [this] { ++finished; };
        // The scene holds its own reference, so the raw pointer returned below outlives the local
        // one. It is valid until the scene's children are removed.
        scene->addChild(layer.get());
        drv.step();
        return layer.get();
    }

    // A board stage on its own with a fixture map (which the stage cycle never picks).
    OneStrokeStage* openFixture(int number) {
        auto stage = OneStrokeStage::create();
        auto lines = engine::Layer::create();
        // The stage is handed its line layer before the map is loaded, because here it stands
        // alone without the game layer around it.
        stage->lineLayer = lines.get();
        stage->addChild(lines.get(), OneStrokeStage::lineZ);
        model()->initializeOnestrokeBlockData();
        stage->loadStage(number);
        scene->addChild(stage.get());
        drv.step();
        return stage.get();
    }

    static void touchCell(OneStrokeStage* stage, const Vec2& cell) {
        // Uses the centre of the cell, worked out from the board geometry. The map must therefore
        // be loaded first, but the cell need not exist, which lets a test touch a hole.
        stage->checkTouchPaner(model()->getPanelPoint(cell));
    }

    std::string dir;
    std::unique_ptr<TestHost> host;
    engine::RefPtr<engine::Scene> scene;
    engine::HeadlessDriver drv;
    int finished = 0;
};

}  // namespace

TEST_F(OneStrokeTest, StrokeRuleTable) {
    // Fixture 90: 3 x 3, start (0,0), hole at (2,2).
    struct Case {
        const char* what;
        Points touches;
        Points stroke;
    };
    // The start cell is on the stroke before the first touch, so touches leave it out. In the case
    // of the middle cell the stroke grows to five cells, and touching (2,0), its third, cuts it to
    // three. In the case of the skipped cell, (2,1) is diagonal to the head (1,0) and is refused,
    // while (2,0) is next to that same head and is taken.
    const Case cases[] = {
        {"a neighbour of the head extends the stroke", {{1, 0}}, {{0, 0}, {1, 0}}},
        {"down is a neighbour too", {{0, 1}}, {{0, 0}, {0, 1}}},
        {"a diagonal neighbour is refused", {{1, 1}}, {{0, 0}}},
        {"a cell two away is refused", {{2, 0}}, {{0, 0}}},
        {"touching the head changes nothing", {{1, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"the hole is not a cell", {{1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"the start cell cuts back to itself", {{1, 0}, {2, 0}, {2, 1}, {0, 0}}, {{0, 0}}},
        {"a middle cell cuts back to it", {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"after a cut the stroke goes on from the new head", {{1, 0}, {1, 1}, {1, 0}, {2, 0}},
         {{0, 0}, {1, 0}, {2, 0}}},
        {"a drag that skips a cell stops at the gap", {{1, 0}, {2, 1}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        model()->initializeOnestrokeBlockData();
        OneStrokeStage* stage = openFixture(90);
        // Nine places less the hole leave eight cells.
        ASSERT_EQ(model()->boardTiles.size(), 8u);
        for (const Vec2& t : c.touches) touchCell(stage, t);
        EXPECT_EQ(describe(strokePoints()), describe(c.stroke));
        // Model colours, cell sprites and lines all follow the stroke.
        for (const auto& tile : model()->boardTiles) {
            bool onStroke = false;
            for (const Vec2& p : c.stroke) onStroke = onStroke || p.equals(tile.blockPoint);
            // Cells off the stroke are checked as well, because a cut has to give the removed
            // cells their empty colour back.
            EXPECT_EQ(tile.colorType, onStroke ? OneStrokeAqua : OneStrokeEmpty) << describe({tile.blockPoint});
        }
        for (OneStrokeBlock* b : stage->getAllBlocks())
            EXPECT_EQ(b->colorType, model()->getColorTile(b->blockPoint)) << describe({b->blockPoint});
        ASSERT_NE(stage->lineLayer, nullptr);
        // One line joins each pair of consecutive cells, so a stroke of three cells has two lines
        // and a bare start cell has none.
        EXPECT_EQ(stage->lineLayer->getChildren().size(), c.stroke.size() - 1);
        // The longest stroke in the table covers four of the eight cells, so no case may count as
        // a clear.
        EXPECT_FALSE(model()->isClear());
    }
}

TEST_F(OneStrokeTest, BoardGeometryAndCells) {
    OneStrokeStage* stage = openFixture(90);
    OneStrokeManager* m = model();
    EXPECT_EQ(m->stageStartX, 0);
    EXPECT_EQ(m->stageWidthCount, 3);
    EXPECT_EQ(m->stageStartY, 0);
    EXPECT_EQ(m->stageHeightCount, 3);
    // Centred: the middle cell of a 3 x 3 board sits at the screen centre.
    EXPECT_FLOAT_EQ(m->getPanelPoint(Vec2(1, 1)).x, 320.f);
    EXPECT_FLOAT_EQ(m->getPanelPoint(Vec2(1, 1)).y, 568.f);
    // Neighbouring cells are 92 + 7.2 = 99.2 points apart. Row 0 lies above row 1, so the smaller
    // row number has the larger y.
    EXPECT_FLOAT_EQ(m->getPanelPoint(Vec2(2, 0)).x, 320.f + 92 + 7.2f);
    EXPECT_FLOAT_EQ(m->getPanelPoint(Vec2(1, 0)).y, 568.f + 92 + 7.2f);
    EXPECT_EQ(stage->getAllBlocks().size(), 8u);
    EXPECT_EQ(stage->getAllBlocks().front()->getName(), "OneStrokeBlockName");
    EXPECT_EQ(stage->tiledMap->getLayer("Hint1"), nullptr);  // the hint layer is taken off the map
    // A place without a cell reports the same colour as a cell not yet drawn on.
    EXPECT_EQ(m->getColorTile(Vec2(2, 2)), OneStrokeEmpty);
    EXPECT_EQ(m->getColorTile(Vec2(0, 0)), OneStrokeAqua);
    // A touch between two cells hits neither.
    stage->checkTouchPaner(Vec2(m->getPanelPoint(Vec2(0, 0)).x + 46 + 3.6f, m->getPanelPoint(Vec2(0, 0)).y));
    // The point is 46 + 3.6 = 49.6 to the right of the start cell's centre, half of the 99.2
    // spacing and so in the middle of the gap. Had it counted as (1,0), the stroke would have
    // grown to two cells.
    EXPECT_EQ(m->strokePath.size(), 1u);
}

TEST_F(OneStrokeTest, MapWithoutStartCellAcceptsNothing) {
    OneStrokeStage* stage = openFixture(91);
    EXPECT_EQ(model()->boardTiles.size(), 4u);
    EXPECT_TRUE(model()->strokePath.empty());
    // With no start there is no head for a touch to be next to, so the stroke can never begin.
    for (const Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}) touchCell(stage, p);
    EXPECT_TRUE(model()->strokePath.empty());
    // An empty stroke must not pass for a finished board.
    EXPECT_FALSE(model()->isClear());
    EXPECT_NE(engine::Log::captured().find("OneStroke_stage_1_91.tmx: 0 start cells"), std::string::npos);
}

TEST_F(OneStrokeTest, StagesRunInACycle) {
    // The cycle runs from 2 to 11, so 11 is followed by 2 and not by 1.
    for (auto [previous, next] : {std::pair{2, 3}, {10, 11}, {11, 2}}) {
        scene->removeAllChildren();
        ASSERT_NE(openLayer(previous), nullptr);
        EXPECT_EQ(model()->stageNumber, next) << previous;
    }
    // A previous number of 0 asks for a random stage. One draw would prove little about the range,
    // so it is repeated twenty times.
    for (int i = 0; i < 20; ++i) {
        model()->stageNumber = 0;
        scene->removeAllChildren();
        ASSERT_NE(openLayer(0), nullptr);
        EXPECT_GE(model()->stageNumber, 2);
        EXPECT_LE(model()->stageNumber, 11);
    }
}

// Every shipped stage has one start cell and is cleared by a stroke along a path that
// covers the board; the clear comes on the last cell and calls back once, 1.3 s later.
TEST_F(OneStrokeTest, EveryShippedStageClearsAlongItsPath) {
    for (int stageNumber = 2; stageNumber <= 11; ++stageNumber) {
        SCOPED_TRACE(stageNumber);
        scene->removeAllChildren();
        finished = 0;
        // The layer moves on from the number it is given, so stage 2 is reached by passing 1.
        OneStrokeLayer* layer = openLayer(stageNumber - 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(model()->stageNumber, stageNumber);
        // hamiltonianPath returns an empty path unless the stroke holds exactly the start cell, so
        // this separates a bad start from an unsolvable board.
        ASSERT_EQ(model()->strokePath.size(), 1u);
        const Points path = hamiltonianPath();
        ASSERT_EQ(path.size(), model()->boardTiles.size()) << "no stroke covers the board";
        // Begins at 1 because path[0] is the start cell, already on the stroke; touching it is not
        // a move.
        for (size_t i = 1; i < path.size(); ++i) {
            // Asked before each touch, so a clear that comes before the last cell is caught.
            EXPECT_FALSE(model()->isClear());
            layer->stage->checkTouchPaner(model()->getPanelPoint(path[i]));
        }
        EXPECT_TRUE(model()->isClear());
        EXPECT_TRUE(layer->stage->isClearing());
        // The panel stops listening at once, so a touch during the delay cannot cut the finished
        // stroke.
        EXPECT_FALSE(layer->touchPanel->isListening());
        // 1.25 s and then 1.35 s in total bracket the 1.3 s delay; the further second shows that
        // the callback does not repeat.
        drv.advance(1.25);
        EXPECT_EQ(finished, 0);
        drv.advance(0.1);
        EXPECT_EQ(finished, 1);
        drv.advance(1.0);
        EXPECT_EQ(finished, 1);
    }
}

// The hub with the one-stroke game: a stroke drawn by real touches (a tap, a drag, a
// lift and a drag on from the head) clears the stage and brings up the result offer.
TEST_F(OneStrokeTest, HubStagePlayedByTouchesShowsTheOffer) {
    GameManager::getInstance()->gameData.trialGameType = 1;
    TrialManager::getInstance()->nextStageCount = 0;
    model()->stageNumber = 6;  // the hub opens stage 7
    auto hubScene = TrialScene::createScene();
    engine::Director::getInstance()->pushScene(hubScene.get());
    drv.step();
    TrialScene* hub = nullptr;
    for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* t = dynamic_cast<TrialScene*>(child.get())) hub = t;
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(model()->stageNumber, 7);
    const Points path = hamiltonianPath();
    ASSERT_EQ(path.size(), model()->boardTiles.size());
    auto at = [](const Vec2& cell) { return model()->getPanelPoint(cell); };

    // Tap the second cell, then drag from it over half the board.
    drv.tap(at(path[1]));
    drv.touchBegan(at(path[1]));
    const size_t half = path.size() / 2;
    for (size_t i = 2; i < half; ++i) {
        drv.touchMoved((at(path[i - 1]) + at(path[i])) * 0.5f);
        drv.touchMoved(at(path[i]));
        drv.step();
    }
    drv.touchEnded(at(path[half - 1]));
    EXPECT_EQ(model()->strokePath.size(), half);
    drv.advance(0.6);
    testsupport::GameTestEnvironment::shoot("trial_onestroke_midplay.png");

    // A touch on a diagonal of the head is refused; then drag on from the head to the end.
    // The diagonal is one the stroke has not visited: touching the stroke cuts it back.
    const Vec2 head = path[half - 1];
    Vec2 diagonal = head;
    for (const Vec2 d : {Vec2(1, -1), Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1)})
        if (std::find(path.begin(), path.begin() + static_cast<long>(half), head + d) == path.begin() + static_cast<long>(half)) {
            diagonal = head + d;
            break;
        }
    ASSERT_NE(diagonal, head);
    drv.tap(at(diagonal));
    drv.touchBegan(at(path[half - 1]));
    for (size_t i = half; i < path.size(); ++i) {
        drv.touchMoved(at(path[i]));
        drv.step();
    }
    drv.touchEnded(at(path.back()));
    EXPECT_TRUE(model()->isClear());
    // Later touches do nothing.
    drv.tap(at(path[0]));
    EXPECT_TRUE(model()->isClear());
    EXPECT_EQ(hub->nextButton, nullptr);
    drv.advance(1.4);
    ASSERT_NE(hub->nextButton, nullptr);
    ASSERT_NE(hub->nowPlayButton, nullptr);
    ASSERT_NE(hub->storeButton, nullptr);
    drv.advance(1.0);
    testsupport::GameTestEnvironment::shoot("trial_onestroke_offer.png");

    // Next: a new hub scene with the following stage.
    drv.tap(hub->nextButton->getPosition());
    drv.step();
    EXPECT_EQ(TrialManager::getInstance()->nextStageCount, 1);
    EXPECT_EQ(model()->stageNumber, 8);
    EXPECT_EQ(model()->strokePath.size(), 1u);
}
