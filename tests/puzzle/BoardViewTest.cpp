// The board view: building boards from maps and stage files, bands, touch rectangles,
// the head pulse, the clear animation, hints, and malformed data.
#include <gtest/gtest.h>

#include <set>

#include "Block.h"
#include "PuzzleTestSupport.h"
#include "Stage.h"
#include "engine/action/Action.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"

using namespace puzzletest;
using engine::Vec2;

namespace {

// Runs a real Stage in a headless engine scene. Tests open a stage, drive it by cell through
// place() or by screen position through checkTouchPaner, and step the driver to let time pass.
// Touches that hit a block are collected in `placed` and do not change the board by themselves;
// place() is what passes a cell to the model.
class BoardViewTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        model()->loadStageCSV();
        scene = engine::Scene::create();
        // The scene has to be running before a stage is added, so that the driver's frames reach
        // the stage's actions and updates.
        engine::Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override {
        // Drops the fixture's own reference to the scene before the base class tears down what
        // lies beneath it.
        scene.reset();
        PuzzleTest::TearDown();
    }
    // Selects the stage first, because Stage::create builds its board from that selection. The
    // returned pointer is not owning: the scene keeps the stage alive, so it must not be used
    // after removeFromParent. One frame is stepped so the stage has been through an update before
    // a test looks at it.
    Stage* open(int mode, int stageNumber) {
        setStage(mode, stageNumber);
        auto stage = Stage::create();
        EXPECT_TRUE(stage);
        scene->addChild(stage.get());
        stage->placeCallback = [this](const Vec2& p) { placed.push_back(p); };
        driver.step();
        return stage.get();
    }
    // The game screen's place handler, without the screen.
    void place(Stage* stage, const Vec2& p) {
        // The selection step runs when the path grew. A cut-back returns false but can still move
        // the head, so the pulse is refreshed in both cases.
        if (model()->isAbleSetPanel(p)) stage->setSelectedPaner(p);
        stage->setAnimationTopPanel();
    }
    // Null means either no block or more than one at the cell, so a test that expects one block
    // also catches duplicates.
    static Block* blockAt(Stage* stage, const Vec2& p) {
        auto blocks = stage->getBlocks(p);
        return blocks.size() == 1 ? blocks[0] : nullptr;
    }
    // A missing layer counts as zero segments, the same as an empty one.
    static size_t segments(Stage* stage, Enums::ColorType c) {
        engine::Layer* layer = stage->getLineLayer(c);
        return layer ? layer->getChildrenCount() : 0;
    }
    bool logHas(const std::string& text) { return engine::Log::captured().find(text) != std::string::npos; }

    engine::RefPtr<engine::Scene> scene;
    engine::HeadlessDriver driver;
    std::vector<Vec2> placed;
};

TEST_F(BoardViewTest, HandMadeMapBuildsCellsStartPanelsAndBounds) {
    Stage* stage = open(Enums::Easy, 2);
    StageManager* m = model();
    EXPECT_EQ(stage->getAllBlocks().size(), 24u);  // (4, 4) has no properties
    EXPECT_EQ(m->allTiles.size(), 24u);
    EXPECT_EQ(blockAt(stage, {4, 4}), nullptr);
    EXPECT_EQ(m->boardOriginX, 0);
    EXPECT_EQ(m->boardWidthCount, 5);
    EXPECT_EQ(m->boardOriginY, 0);
    EXPECT_EQ(m->boardHeightCount, 5);
    EXPECT_FLOAT_EQ(m->blockScale, 1.f);

    // Three start panels of groups 4, 8, 16, each with its own colour.
    ASSERT_EQ(m->baseColorCells.size(), 3u);
    // Colour groups are keyed by 4, 8 and 16, and the group's number leads to its start cell, here
    // the second panel. The colour shown there is drawn separately for each load.
    EXPECT_EQ(m->getBaseVec(8), Vec2(0, 2));
    std::set<int> colours;
    for (Vec2 p : {Vec2(0, 0), Vec2(0, 2), Vec2(0, 4)}) {
        Block* b = blockAt(stage, p);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->cell.color, Enums::Empty);
        EXPECT_EQ(b->colorImage->getImageFile(), Block::getTileImage(b->cell.color));
        EXPECT_EQ(m->getPath(b->cell.color).size(), 1u);
        colours.insert(b->cell.color);
    }
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(m->colorOrder.size(), 3u);

    for (Block* b : stage->getAllBlocks()) {
        EXPECT_EQ(b->getName(), Common::tileName);
        EXPECT_EQ(b->getLocalZOrder(), 1);
        EXPECT_EQ(b->getPosition(), m->getPanelPoint(b->cell.point, Enums::GameBoard));
        EXPECT_TRUE(b->isCascadeOpacityEnabled());
    }
    // The blocks replace the map's tiles; the tile outside the board stays.
    engine::TMXLayer* layer = stage->getTiledMap()->getLayer("map");
    // Tile id 0 means an empty cell in a TMX layer. Without removing the tiles, the map's own
    // pictures would be drawn along with the blocks.
    EXPECT_EQ(layer->getTileGIDAt({0, 0}), 0u);
    EXPECT_EQ(layer->getTileGIDAt({3, 3}), 0u);
    EXPECT_EQ(layer->getTileGIDAt({4, 4}), 7u);
    // Hint layer tiles are taken out as well; otherwise the solution would be visible from the
    // start.
    EXPECT_EQ(stage->getTiledMap()->getLayer("Hint1")->getTileGIDAt({1, 0}), 0u);
}

TEST_F(BoardViewTest, HandMadeColoursDifferBetweenLoads) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 8; ++i) {
        Stage* stage = open(Enums::Easy, 2);
        std::vector<int> colours;
        for (Vec2 p : {Vec2(0, 0), Vec2(0, 2), Vec2(0, 4)}) colours.push_back(blockAt(stage, p)->cell.color);
        seen.insert(colours);
        stage->removeFromParent();
    }
    // A random draw may repeat, so the test asks for just two differing results among eight loads,
    // not for eight different ones.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(BoardViewTest, StageFileBoardOnTheBaseMap) {
    Stage* stage = open(Enums::Easy, 73);
    StageManager* m = model();
    EXPECT_EQ(stage->getTiledMap()->getMapSize(), engine::Size(5, 5));  // data row 0: 5 x 5
    EXPECT_EQ(stage->getAllBlocks().size(), 24u);
    EXPECT_EQ(blockAt(stage, {4, 4}), nullptr);  // the hole
    EXPECT_EQ(stage->getTiledMap()->getLayer("map")->getTileGIDAt({4, 4}), 0u);
    for (size_t g = 0; g < 2; ++g) {
        // Group g of the file takes the colour at position g of colorOrder, and the first cell of
        // its path becomes the start panel. The model and the block must agree on that colour.
        const Vec2 start = fiveByFive(false).paths[g][0];
        Block* b = blockAt(stage, start);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->cell.color, m->colorOrder[g]);
        EXPECT_EQ(m->getColorTile(start), m->colorOrder[g]);
    }
    // The two start panels count as filled from the beginning, and the hole is left out of the
    // total: 25 - 1 = 24.
    EXPECT_EQ(m->getSelectedTileCount(), "2/24");
}

TEST_F(BoardViewTest, SevenColumnBoardUsesSmallerBlocks) {
    writeStageFile("stage_6_136.plist", stageFileOf(sevenByNine()));  // God 136: data row 20, 7 x 9
    Stage* stage = open(Enums::God, 136);
    EXPECT_EQ(stage->getAllBlocks().size(), 63u);
    EXPECT_NEAR(model()->blockScale, 0.85f, 1e-3);
    // 92 * 0.85 = 78.2, the cell size that goes with the block scale.
    EXPECT_FLOAT_EQ(model()->getBlockSize().width, 78.2f);
    Block* b = blockAt(stage, {3, 4});
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->getScale(), 0.85f, 1e-3);
    EXPECT_EQ(b->getRect().size, engine::Size(92, 92));  // unscaled picture size
}

TEST_F(BoardViewTest, BandsJoinThePathCells) {
    Stage* stage = open(Enums::Easy, 2);
    const Enums::ColorType c = blockAt(stage, {0, 0})->cell.color;
    EXPECT_EQ(segments(stage, c), 0u);  // a one-cell path has no band
    // Three cells after the start panel make a path of four, joined by three band pieces, one per
    // step.
    for (Vec2 p : {Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)}) place(stage, p);
    ASSERT_EQ(segments(stage, c), 3u);
    auto* first = dynamic_cast<engine::DrawNode*>(stage->getLineLayer(c)->getChildren()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getShapeCount(), 1u);
    EXPECT_EQ(stage->getLineLayer(c)->getLocalZOrder(), 0);
    // Other colours' layers stay empty.
    for (Enums::ColorType other : model()->colorOrder)
        if (other != c) {
            EXPECT_EQ(segments(stage, other), 0u);
        }

    // Touching the start panel removes the cells after it, so the pieces must go and the freed
    // blocks must return to the base picture.
    place(stage, {0, 0});  // cut back to the start panel
    EXPECT_EQ(segments(stage, c), 0u);
    EXPECT_EQ(blockAt(stage, {2, 0})->cell.color, Enums::Empty);
    EXPECT_EQ(blockAt(stage, {2, 0})->colorImage->getImageFile(), "tile_base.png");
}

TEST_F(BoardViewTest, ColourChangePlaysTheFillAnimation) {
    Stage* stage = open(Enums::Easy, 2);
    Block* b = blockAt(stage, {1, 0});
    const Enums::ColorType c = blockAt(stage, {0, 0})->cell.color;
    place(stage, {1, 0});
    EXPECT_EQ(b->cell.color, c);
    // The block takes its new colour at once; the animation that follows affects the picture
    // alone.
    EXPECT_EQ(b->displayColor, c);
    EXPECT_EQ(b->colorImage->getNumberOfRunningActions(), 1u);
    // 16 frames of 0.03 s take 0.48 s, and the extra 0.05 s lets the last one finish.
    driver.advance(16 * 0.03 + 0.05);
    EXPECT_EQ(b->colorImage->getNumberOfRunningActions(), 0u);
    // rfind with position 0 tests for a prefix: the picture stays on an animation frame instead of
    // switching back to a plain tile.
    EXPECT_EQ(b->colorImage->getImageFile().rfind("tile_anime_", 0), 0u) << b->colorImage->getImageFile();
}

TEST_F(BoardViewTest, TouchOnASharedEdgeReachesBothScaledBlocks) {
    writeStageFile("stage_6_136.plist", stageFileOf(sevenByNine()));
    Stage* stage = open(Enums::God, 136);
    const Vec2 a = blockAt(stage, {2, 4})->getPosition();
    const Vec2 b = blockAt(stage, {3, 4})->getPosition();
    // Block centres in a seven-column board are 85.4 apart, (576.2 - 63.8) / 6, while touch areas
    // keep the unscaled width of 92. The midpoint is 42.7 from both centres, within the half width
    // of 46, so both blocks are reported.
    stage->checkTouchPaner((a + b) / 2);
    EXPECT_EQ(placed, std::vector<Vec2>({{2, 4}, {3, 4}}));  // the block added first goes first
    placed.clear();
    // The neighbour's centre is 85.4 away, well beyond 46, so a touch on a centre reaches one
    // block.
    stage->checkTouchPaner(a);
    EXPECT_EQ(placed, std::vector<Vec2>({{2, 4}}));
}

TEST_F(BoardViewTest, UnscaledBlocksLeaveGapsBetweenTouchAreas) {
    Stage* stage = open(Enums::Easy, 2);
    const Vec2 a = blockAt(stage, {1, 1})->getPosition();
    const Vec2 b = blockAt(stage, {2, 1})->getPosition();
    // With five columns the centres are 99.2 apart, so the midpoint is 49.6 from each, outside the
    // half width of 46.
    stage->checkTouchPaner((a + b) / 2);
    EXPECT_TRUE(placed.empty());
    // 45 on both axes is just inside the half width of 46, near a corner of the touch area.
    stage->checkTouchPaner(a + Vec2(45, -45));
    EXPECT_EQ(placed, std::vector<Vec2>({{1, 1}}));
}

TEST_F(BoardViewTest, HeadPulsesEveryTwoHundredFrames) {
    Stage* stage = open(Enums::Easy, 2);
    Block* start = blockAt(stage, {0, 0});
    EXPECT_TRUE(start->isPulsing());
    EXPECT_FALSE(blockAt(stage, {1, 0})->isPulsing());
    place(stage, {1, 0});  // restarts the pulse checks of every block
    Block* head = blockAt(stage, {1, 0});
    EXPECT_FALSE(start->isPulsing());
    ASSERT_TRUE(head->isPulsing());
    // The fill animation runs on the same picture as the pulse, so it has to end before running
    // actions can be counted.
    driver.advance(1.0);  // the fill animation is over
    const int before = head->updateCounter;
    // Steps single frames from wherever the counter stands now, so the test does not depend on how
    // many frames the fast-forward took.
    for (int f = before; f < 199; ++f) driver.step();
    EXPECT_EQ(head->updateCounter, 199);
    EXPECT_EQ(head->colorImage->getNumberOfRunningActions(), 0u);
    // The 200th frame starts the flicker and sets the counter back to 0 in the same update.
    driver.step();
    EXPECT_EQ(head->updateCounter, 0);
    EXPECT_EQ(head->colorImage->getNumberOfRunningActions(), 1u);  // the start-panel flicker

    driver.advance(0.5);
    place(stage, {2, 0});
    // The old head stops pulsing and loses its count, so a later return to it cannot flicker
    // early.
    EXPECT_FALSE(head->isPulsing());
    EXPECT_EQ(head->updateCounter, 0);
    place(stage, {1, 0});  // cut back: (1, 0) is the head again and counts from 0
    EXPECT_TRUE(head->isPulsing());
    EXPECT_EQ(head->updateCounter, 0);
}

TEST_F(BoardViewTest, ClearAnimationFadesBandsThenShrinksBlocks) {
    Stage* stage = open(Enums::Easy, 2);
    for (Vec2 p : {Vec2(1, 0), Vec2(2, 0)}) place(stage, p);
    engine::Layer* band = stage->getLineLayer(blockAt(stage, {0, 0})->cell.color);
    ASSERT_NE(band, nullptr);
    // The stage lets go of its band layers during the animation. This reference keeps the layer
    // alive so that its parent can still be queried afterwards.
    engine::RefPtr<engine::Layer> keep(band);
    stage->actionClearAnimation();
    driver.advance(0.1);
    // The wide bounds show a fade in progress without tying the test to an exact frame.
    EXPECT_LT(band->getOpacity(), 200);
    EXPECT_GT(band->getOpacity(), 50);
    const auto blocks = stage->getAllBlocks();
    // The blocks keep their full size while the bands are fading; shrinking them at the same time
    // would break the order of the two phases.
    for (Block* b : blocks) EXPECT_FLOAT_EQ(b->getScale(), 1.f);
    driver.advance(0.15);  // 0.25 s
    EXPECT_EQ(band->getParent(), nullptr);
    // The slots are reset to null along with the removal, so no stale layer pointer is left in the
    // array.
    for (int i = 0; i < Stage::lineLayerCount; ++i) EXPECT_EQ(stage->lineLayers[static_cast<size_t>(i)], nullptr);
    driver.advance(0.5);  // 0.75 s: the colour pictures have shrunk away, the blocks are shrinking
    for (Block* b : blocks) {
        EXPECT_EQ(b->colorImage, nullptr);
        EXPECT_EQ(b->getChildrenCount(), b->hintImage ? 1u : 0u);  // only a hint tile may stay
    }
    driver.advance(0.35);  // 1.1 s
    // The blocks end at scale 0 but are still there, which is why these pointers can be read.
    for (Block* b : blocks) EXPECT_FLOAT_EQ(b->getScale(), 0.f);

    // Touches after the clear reach nothing.
    stage->checkTouchPaner(blocks[3]->getPosition());
    EXPECT_TRUE(placed.empty());
}

TEST_F(BoardViewTest, HandMadeHintsShowTheGroupsColourOfThisPlay) {
    Stage* stage = open(Enums::Easy, 2);
    // Colours are drawn anew on each load, so the expected hint picture is derived from the start
    // panels instead of being fixed here.
    const int groupFour = blockAt(stage, {0, 0})->cell.color;  // group 4 starts at (0, 0)
    const int groupEight = blockAt(stage, {0, 2})->cell.color;
    for (Vec2 p : {Vec2(1, 0), Vec2(2, 0)}) {
        Block* b = blockAt(stage, p);
        ASSERT_NE(b->hintImage, nullptr);
        EXPECT_EQ(b->hintType, Enums::FirstHint);
        // A hint tile stores its group's start cell, not a colour. The colour is looked up through
        // that cell, so the hint matches the current draw.
        EXPECT_EQ(b->hintTarget, Vec2(0, 0));
        // The hint pictures of a hand-made map exist from loading on but stay hidden until their
        // hint is shown.
        EXPECT_FALSE(b->hintImage->isVisible());
    }
    EXPECT_EQ(blockAt(stage, {3, 0})->hintImage, nullptr);

    stage->showHint(Enums::FirstHint);
    for (Vec2 p : {Vec2(1, 0), Vec2(2, 0)}) {
        Block* b = blockAt(stage, p);
        EXPECT_TRUE(b->hintImage->isVisible());
        EXPECT_EQ(b->hintImage->getImageFile(), Block::getTileImage(groupFour));
        EXPECT_EQ(b->hintImage->getOpacity(), 128);
    }
    // The second group's tiles stay hidden, as each hint type reveals its own tiles.
    EXPECT_FALSE(blockAt(stage, {1, 2})->hintImage->isVisible());
    stage->showHint(Enums::SecondHint);
    EXPECT_TRUE(blockAt(stage, {2, 2})->hintImage->isVisible());
    EXPECT_EQ(blockAt(stage, {2, 2})->hintImage->getImageFile(), Block::getTileImage(groupEight));

    // Comparing the child count before and after shows that no hint picture was added, even after
    // a second of waiting.
    const size_t children = blockAt(stage, {2, 3})->getChildrenCount();
    stage->showAllHintNewStage();  // hand-made: nothing
    driver.advance(1.0);
    EXPECT_EQ(blockAt(stage, {2, 3})->getChildrenCount(), children);
}

TEST_F(BoardViewTest, StageFileHintsRevealTheLongestPathInSteps) {
    Stage* stage = open(Enums::Easy, 73);
    const Enums::ColorType longest = model()->longestColor;
    const Solution s = fiveByFive(false);  // group 2 (14 cells) is the longest
    auto hinted = [&](const Vec2& p) { return blockAt(stage, p)->hintImage != nullptr; };
    // Hints of a stage file are created when shown, unlike those of a hand-made map, so the test
    // asks whether the picture exists and not whether it is visible.
    stage->showHint(Enums::FirstHint);
    driver.step();
    EXPECT_TRUE(hinted(s.paths[1][1]));   // delay 0
    EXPECT_FALSE(hinted(s.paths[1][2]));  // delay 0.2
    driver.advance(0.9);
    // With steps of 0.2 s the fifth cell follows at 0.8 s, so all five are there after the 0.9 s.
    // Index 0 is the start panel and needs no hint.
    for (size_t k = 1; k <= 5; ++k) EXPECT_TRUE(hinted(s.paths[1][k])) << k;
    EXPECT_FALSE(hinted(s.paths[1][0]));
    EXPECT_FALSE(hinted(s.paths[1][6]));
    Block* b = blockAt(stage, s.paths[1][3]);
    EXPECT_EQ(b->hintImage->getOpacity(), 128);

    stage->showHint(Enums::SecondHint);
    driver.advance(1.0);
    // The second hint goes on where the first stopped, with cells 6 to 10. Cells 11 to 13 of the
    // 14 stay without a hint.
    for (size_t k = 6; k <= 10; ++k) EXPECT_TRUE(hinted(s.paths[1][k])) << k;
    EXPECT_FALSE(hinted(s.paths[1][11]));
    // Paths are counted from 0, so the second group is index 1. The comparison also shows that the
    // hints left the colour order of the longest path alone.
    EXPECT_EQ(longest, model()->colorOrder[1]);
}

// Bad data must still give a Stage object, which open() checks, but one with no blocks and an
// empty model. Half-built contents would leave the model and the view disagreeing about the cells.
TEST_F(BoardViewTest, MalformedDataGivesAnEmptyBoard) {
    struct Case {
        int mode, stage;
        std::string log;
    };
    writeStageFile("stage_1_75.plist", [] {
        Solution s = fiveByFive(false);
        s.holes = {{0, 0}};  // the start panel of group 1 is a hole
        return stageFileOf(s);
    }());
    writeStageFile("stage_1_76.plist", [] {
        Solution s;
        // Both groups start at (0, 0), so one cell would need two colours.
        s.paths = {{{0, 0}, {1, 0}}, {{0, 0}}};
        return stageFileOf(s);
    }());
    writeStageFile("stage_1_77.plist", [] {
        Solution s;
        // The base map for this stage is 5 x 5 with indices 0 to 4, so (8, 8) lies outside it.
        s.paths = {{{8, 8}, {8, 9}}};
        return stageFileOf(s);
    }());
    const std::vector<Case> cases = {
        {Enums::Easy, 3, "stage_1_3.tmx: more than five start panels; the board stays empty"},
        {Enums::Easy, 4, "stage_1_4.tmx: the map cannot be loaded; the board stays empty"},
        // Every stage of a mode ships its file: a stage past the mode's last has none.
        {Enums::Easy, 681, "stage_1_681.plist: stage file not found; the board stays empty"},
        {Enums::Easy, 75, "stage_1_75.plist: path cell (0, 0) is not a cell of baseStage_5_5.tmx"},
        {Enums::Easy, 76, "stage_1_76.plist: two colour groups start on the same cell"},
        {Enums::Easy, 77, "stage_1_77.plist: path cell (8, 8) is not a cell of baseStage_5_5.tmx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        // Cleared for each case so that a message from an earlier stage cannot satisfy the search.
        engine::Log::clearCaptured();
        Stage* stage = open(c.mode, c.stage);
        EXPECT_TRUE(logHas(c.log)) << engine::Log::captured();
        EXPECT_TRUE(stage->getAllBlocks().empty());
        EXPECT_TRUE(model()->allTiles.empty());
        EXPECT_TRUE(model()->colorOrder.empty());
        // This is the centre of a 5 x 5 board, where cell (2, 2) would be if any blocks had been
        // built.
        stage->checkTouchPaner({320, 538});
        EXPECT_TRUE(placed.empty());
        // Takes the stage out of the scene before the next one is opened, so that two boards are
        // not active over the same model.
        stage->removeFromParent();
    }
}

}  // namespace
