// The title's demo board on its own: the run's timeline on the virtual clock, the cell
// layout, the nine routes, the random colour and route, and a missing map.
#include <set>

#include "TItleBlock.h"
#include "TitleStage.h"
#include "TitleTestSupport.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

using namespace titletest;

namespace {

// The fixture owns the scene and the scene's child list keeps the board, so the raw pointer from
// makeStage stays usable until the scene is replaced.
class TitleStageTest : public TitleTest {
protected:
    // A running empty screen holding a new demo board (not started).
    TitleStage* makeStage() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        auto stage = TitleStage::create();
        scene->addChild(stage.get());
        return stage.get();
    }
    static size_t blockCount(TitleStage* stage) {
        size_t n = 0;
        for (const auto& c : stage->getChildren())
            if (c->getName() == Common::tileName) ++n;
        return n;
    }
    // Blocks are picked out by type, so the map among the children adds nothing. The comparison
    // yields a bool, which adds 1 for a coloured cell and 0 for an empty one.
    static size_t coloured(TitleStage* stage) {
        size_t n = 0;
        for (const auto& c : stage->getChildren())
            if (auto* b = dynamic_cast<TItleBlock*>(c.get())) n += b->cell.color != Enums::Empty;
        return n;
    }
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(TitleStageTest, RoutesCoverTheBoardFromTheStartPanel) {
    for (size_t r = 0; r < TitleStage::routes.size(); ++r) {
        SCOPED_TRACE(r + 1);
        std::set<int> seen;
        int previous = -1;
        for (int code : TitleStage::routes[r]) {
            // A code packs column and row as tens and units: 54 is column 5, row 4.
            const int x = code / 10, y = code % 10;
            EXPECT_TRUE(x >= 0 && x < 6 && y >= 0 && y < 5) << code;
            EXPECT_TRUE(seen.insert(code).second) << "twice: " << code;
            // The -1 start value skips the first panel, which has no predecessor. The distance
            // sums both axis steps, so from 54 a route may go to 53 or 44 but not to 43, a
            // diagonal.
            if (previous >= 0) {
                EXPECT_EQ(std::abs(previous / 10 - x) + std::abs(previous % 10 - y), 1) << code;
            }
            previous = code;
        }
        EXPECT_EQ(TitleStage::routes[r][0], 54);
        EXPECT_EQ(seen.size(), 30u);
    }
}

TEST_F(TitleStageTest, ARunFadesInFillsEveryFifthOfASecondClearsAndEndsAfterNinePointThreeSeconds) {
    TitleStage* stage = makeStage();
    double finishedAt = -1.0;
    stage->finishedCallback = [&] { finishedAt = driver.now(); };
    stage->createObject();

    EXPECT_EQ(stage->allCells.size(), 30u);
    EXPECT_EQ(blockCount(stage), 30u);
    // The start panel counts as filled before any step, so there is one more filled cell than
    // steps taken.
    ASSERT_EQ(stage->filledCells.size(), 1u);
    EXPECT_EQ(stage->filledCells[0].point, Vec2(5, 4));
    EXPECT_EQ(stage->filledCells[0].color, stage->demoColor);
    ASSERT_EQ(stage->getBlocks(Vec2(5, 4)).size(), 1u);
    EXPECT_EQ(stage->getBlocks(Vec2(5, 4))[0]->cell.color, stage->demoColor);
    EXPECT_EQ(stage->getBlocks(Vec2(5, 4))[0]->cell.stageType, Enums::TitleBoard);
    EXPECT_EQ(coloured(stage), 1u);
    EXPECT_EQ(stage->getOpacity(), 0);
    StageManager* m = StageManager::getInstance();
    EXPECT_EQ(m->titleBoardOriginX, 0);
    EXPECT_EQ(m->titleBoardWidthCount, 6);
    EXPECT_EQ(m->titleBoardOriginY, 0);
    EXPECT_EQ(m->titleBoardHeightCount, 5);
    EXPECT_TRUE(m->allTiles.empty()) << "the demo never touches the game board";

    driver.advance(0.51);
    EXPECT_EQ(stage->getOpacity(), TitleStage::boardOpacity);
    driver.advance(1.14);  // 1.65 s: still waiting
    EXPECT_EQ(stage->filledCells.size(), 1u);
    driver.advance(0.1);  // 1.75 s: the first step
    ASSERT_EQ(stage->filledCells.size(), 2u);
    EXPECT_EQ(stage->filledCells[1].point, stage->route[1]);
    EXPECT_EQ(stage->getBlocks(stage->route[1])[0]->cell.color, stage->demoColor);
    EXPECT_EQ(coloured(stage), 2u);

    // Written as target time minus time already passed. Steps come 0.2 s apart from 1.7 s on, so
    // 28 are done by 7.1 s; with the start panel that makes 29 cells, and the last step is still
    // 0.05 s away.
    driver.advance(7.25 - 1.75);  // 29 steps end at 7.3 s
    EXPECT_EQ(stage->filledCells.size(), 29u);
    driver.advance(0.1);
    EXPECT_EQ(stage->filledCells.size(), 30u);
    EXPECT_EQ(coloured(stage), 30u);
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(stage->filledCells[i].point, stage->route[i]);

    // The clock stands at 7.35 s, so this stops at 8.35 s, after the pictures are gone but before
    // the callback. The 1.2 s further down then pass the end at 9.3 s.
    driver.advance(1.0);  // clear animation: the colour pictures shrink away
    for (TItleBlock* b : stage->getBlocks(Vec2(0, 0))) EXPECT_EQ(b->colorImage, nullptr);
    EXPECT_LT(finishedAt, 0.0);
    driver.advance(1.2);
    ASSERT_GT(finishedAt, 0.0);
    EXPECT_NEAR(finishedAt, 9.3, 0.05);
    EXPECT_EQ(stage->getChildrenCount(), 0u) << "map and blocks are gone";
    EXPECT_EQ(stage->getTiledMap(), nullptr);
}

TEST_F(TitleStageTest, CellsSitOnTheTitleBoundsAtFullSizeAfterAWideGameBoard) {
    StageManager* m = StageManager::getInstance();
    m->boardWidthCount = 7;
    // Seven columns shrink the shared block size to 78.2. The board has to set it back to 92
    // itself, or its cells would keep the game board's size.
    m->resetBlockSize(Enums::GameBoard);
    ASSERT_FLOAT_EQ(m->getBlockSize().width, 78.2f);
    TitleStage* stage = makeStage();
    stage->createObject();
    EXPECT_FLOAT_EQ(m->getBlockSize().width, 92.f);
    // Six 92-point cells with 7.2-point gaps, centred; the board 150 points above the centre.
    const struct {
        // Columns and rows lie 92 + 7.2 = 99.2 apart. Column 5 is at 72 + 5 * 99.2 = 568 and row 3
        // at 916.4 - 3 * 99.2 = 618.8, so row 0 is the top one.
        Vec2 cell, position;
    } cases[] = {{{0, 0}, {72.f, 916.4f}}, {{5, 0}, {568.f, 916.4f}}, {{5, 4}, {568.f, 519.6f}}, {{2, 3}, {270.4f, 618.8f}}};
    for (const auto& c : cases) {
        auto blocks = stage->getBlocks(c.cell);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_NEAR(blocks[0]->getPosition().x, c.position.x, 0.01f) << c.cell.x << "," << c.cell.y;
        EXPECT_NEAR(blocks[0]->getPosition().y, c.position.y, 0.01f) << c.cell.x << "," << c.cell.y;
        EXPECT_FLOAT_EQ(blocks[0]->getScaleX(), 1.f);
    }
}

TEST_F(TitleStageTest, ColourAndRouteAreDrawnAnewEveryRun) {
    TitleStage* stage = makeStage();
    // A fixed seed makes the 200 draws repeatable, so the check that all colours and routes turn
    // up cannot fail by chance.
    engine::Random::seed(99);
    std::set<int> colours, routes;
    for (int i = 0; i < 200; ++i) {
        // No frame runs in this loop, so no run ever ends and clears up; the old map and blocks
        // are taken out by hand.
        stage->removeAllChildren();
        stage->createObject();
        colours.insert(stage->demoColor);
        routes.insert(stage->routeNumber);
        // Route numbers count from 1 and the table from 0. These asserts stop the test before a
        // bad number could index outside the table.
        ASSERT_GE(stage->routeNumber, 1);
        ASSERT_LE(stage->routeNumber, 9);
        ASSERT_EQ(stage->route.size(), 30u);
        const auto& table = TitleStage::routes[static_cast<size_t>(stage->routeNumber - 1)];
        for (size_t k = 0; k < 30; ++k)
            ASSERT_EQ(stage->route[k], Vec2(static_cast<float>(table[k] / 10), static_cast<float>(table[k] % 10)));
    }
    EXPECT_EQ(colours, (std::set<int>{4, 8, 16, 32, 64}));
    EXPECT_EQ(routes.size(), 9u);
}

TEST_F(TitleStageTest, TitleBlockShowsItsOwnColourWhateverTheModelHolds) {
    TitleStage* stage = makeStage();
    stage->createObject();
    StageManager::getInstance()->initializeData();  // the model knows no cell at all
    TItleBlock* block = stage->getBlocks(Vec2(0, 0))[0];
    ASSERT_EQ(block->cell.color, Enums::Empty);
    block->cell.color = Enums::Pink;
    block->reloadData();
    // The animation needs 0.48 s, and the first step of the run comes only at 1.7 s, so the run
    // does not touch this cell meanwhile.
    driver.advance(0.6);  // 16 frames of 0.03 s
    ASSERT_NE(block->colorImage, nullptr);
    EXPECT_NE(block->colorImage->getImageFile().find("tile_anime_pink_anime_10015.png"), std::string::npos)
        << block->colorImage->getImageFile();
    EXPECT_EQ(block->cell.color, Enums::Pink) << "a game block would have gone back to the model's colour";
}

TEST_F(TitleStageTest, MissingMapLeavesAnEmptyBoardThatNeverSteps) {
    std::vector<std::string> paths;
    for (const auto& p : AppDelegate::searchPaths())
        if (p != "baseStage") paths.push_back(p);
    // The folder must be dropped before createObject loads the map. Purging the cached entries
    // keeps a path found by an earlier test from being used again.
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    TitleStage* stage = makeStage();
    bool finished = false;
    stage->finishedCallback = [&] { finished = true; };
    stage->createObject();
    EXPECT_EQ(blockCount(stage), 0u);
    EXPECT_NE(engine::Log::captured().find("titleStatge.tmx"), std::string::npos) << engine::Log::captured();
    // Longer than the 9.3 s of a full run, so a callback that was merely late would show up too.
    driver.advance(12.0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(stage->filledCells.empty());
}

}  // namespace
