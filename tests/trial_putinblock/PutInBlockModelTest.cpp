// The block-fit model: catalogue shapes against their pictures, rotations, sizes by
// board extent, cell pictures, fill state and the stage files (shipped and broken).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "putinblock/PutInBlockManager.h"
#include "support/GameTestEnvironment.h"

using engine::Vec2;

namespace {

PutInBlockManager* model() { return PutInBlockManager::getInstance(); }

// Cells (x, y up) of a picture given top row first, rows split by " / ".
std::set<std::pair<int, int>> cellsOfPicture(const std::string& picture) {
    // Extraction with >> splits at blanks, so each "/" arrives as a word of its own and is
    // dropped.
    std::vector<std::string> rows;
    std::stringstream in(picture);
    std::string row;
    while (in >> row)
        if (row != "/") rows.push_back(row);
    std::set<std::pair<int, int>> out;
    const int h = static_cast<int>(rows.size());
    // The picture's top row has the highest y, so row r becomes h - 1 - r. "## / #." has two rows:
    // the first gives (0,1) and (1,1), the second (0,0).
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#') out.emplace(x, h - 1 - r);
    return out;
}

// The size is given apart from the picture because it is checked on its own, against both the cell
// count and the artwork.
struct ShapeCase {
    int type;
    int w, h;
    const char* picture;
};

// The catalogue's own pictures, top row first.
const ShapeCase kShapes[] = {
    {0, 1, 1, "#"},
    {1, 1, 1, "#"},
    {2, 2, 2, "## / #."},
    {3, 1, 2, "# / #"},
    {4, 3, 1, "###"},
    {5, 2, 2, "## / ##"},
    {6, 2, 3, "## / #. / #."},
    {7, 2, 3, "#. / ## / #."},
    {8, 2, 3, "## / ## / #."},
    {9, 3, 3, "### / ##. / #.."},
    {10, 2, 3, "## / #. / ##"},
    {11, 3, 3, "### / ### / #.."},
    {12, 3, 3, "### / ##. / ###"},
    {13, 3, 3, "### / ### / ###"},
    {14, 4, 1, "####"},
    {15, 3, 2, "##. / .##"},
    {16, 3, 3, "##. / .## / ..#"},
    {17, 3, 3, "##. / .#. / .##"},
    {18, 3, 3, ".#. / ##. / .##"},
    {19, 3, 3, ".#. / ### / .#."},
    {20, 4, 2, "#### / #..."},
    {21, 3, 4, "### / ### / .#. / .#."},
    {22, 4, 3, "#### / ###. / #..."},
    {23, 4, 3, "#### / #### / .##."},
    {24, 4, 3, ".### / #### / #..."},
    {25, 4, 3, "###. / ..#. / .###"},
    {26, 4, 3, "###. / .##. / .###"},
    {27, 4, 2, "#### / ##.."},
    {28, 4, 2, "#### / .##."},
    {29, 4, 4, "#### / #### / ..#. / ..#."},
    {30, 3, 4, "### / .#. / .#. / .#."},
};

// The model is a shared instance, so tests here set the fields they depend on before they check
// them.
class PutInBlockModelTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::GameTestEnvironment::setUp("putinblock-model"); }
    void TearDown() override { testsupport::GameTestEnvironment::tearDown(dir_); }

    // A board of the given cells, all empty.
    static void setBoard(const std::vector<Vec2>& cells) {
        model()->tileStructures.clear();
        // The flag true marks a cell as free. The rectangle is left empty, since these tests look
        // cells up by position.
        for (const Vec2& c : cells) model()->tileStructures.push_back({c, engine::Rect(), true});
    }

    std::string dir_;
};

}  // namespace

TEST_F(PutInBlockModelTest, EveryShapeMatchesItsPictureSizeAndArtwork) {
    // Ties the table to the number of types, so a type added without a picture here fails at once.
    ASSERT_EQ(std::size(kShapes), static_cast<size_t>(PutInBlockManager::blockTypeCount));
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const auto& list = PutInBlockManager::getBlockTileRatio0(c.type);
        std::set<std::pair<int, int>> got;
        for (const Vec2& v : list) got.emplace(static_cast<int>(v.x), static_cast<int>(v.y));
        // A set drops duplicates, so a smaller set than list means that the same cell was listed
        // twice. The comparison of sets alone would not show it.
        EXPECT_EQ(got.size(), list.size()) << "a cell listed twice";
        EXPECT_EQ(got, cellsOfPicture(c.picture));
        EXPECT_EQ(PutInBlockManager::getBlockCellCount(c.type), engine::Size(static_cast<float>(c.w), static_cast<float>(c.h)));
        // The piece pictures carry half a cell of border on every side, 60 points a cell.
        char name[64];
        std::snprintf(name, sizeof name, "block_anime_%02d_anime_10008.png", c.type);
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
        ASSERT_FALSE(path.empty()) << name;
        // Half a cell of border on both sides adds one cell to each dimension: type 2 is 2 x 2
        // cells, so its picture is 60 x 3 = 180 points each way.
        EXPECT_EQ(engine::ImageInfo::pngSize(path), engine::Size(60.f * (c.w + 1), 60.f * (c.h + 1))) << name;
    }
    // 31 is one past the last type and -1 lies below the first; both give an empty list.
    EXPECT_TRUE(PutInBlockManager::getBlockTileRatio0(31).empty());
    EXPECT_TRUE(PutInBlockManager::getBlockTileRatio0(-1).empty());
}

TEST_F(PutInBlockModelTest, RotationsTurnCellsClockwiseAboutTheOriginCorner) {
    // Type 2 at 90: (0,0) (0,1) (1,1) -> (0,-1) (1,-1) (1,-2), anchor first.
    EXPECT_EQ(PutInBlockManager::getBlockBaseTile(2, 90), (std::vector<Vec2>{{0, -1}, {1, -1}, {1, -2}}));
    // Each quarter turn takes (x, y) to (y, -x - 1). Applied to the 90 degree list, (0,-1) becomes
    // (-1,-1), (1,-1) becomes (-1,-2) and (1,-2) becomes (-2,-2). The order of the cells is kept,
    // so the anchor stays first.
    EXPECT_EQ(PutInBlockManager::getBlockBaseTile(2, 180), (std::vector<Vec2>{{-1, -1}, {-1, -2}, {-2, -2}}));
    EXPECT_EQ(PutInBlockManager::getBlockBaseTile(2, 270), (std::vector<Vec2>{{-1, 0}, {-2, 0}, {-2, 1}}));
    EXPECT_EQ(PutInBlockManager::getBlockBaseTile(2, 0), PutInBlockManager::getBlockTileRatio0(2));
    // Angles that are not quarter turns have no cells on the grid and give an empty list.
    EXPECT_TRUE(PutInBlockManager::getBlockBaseTile(2, 45).empty());
    // Turning four times by 90 gives the shape back for every type.
    for (int type = 0; type < PutInBlockManager::blockTypeCount; ++type) {
        // The extra -1 in the step is there because a cell is named by its lower left corner,
        // which is a different corner after a turn. Four steps give (y, -x - 1), (-x - 1, -y - 1),
        // (-y - 1, x) and then (x, y) again.
        std::vector<Vec2> v = PutInBlockManager::getBlockTileRatio0(type);
        for (int k = 0; k < 4; ++k)
            for (Vec2& c : v) c = Vec2(c.y, -c.x - 1);
        EXPECT_EQ(v, PutInBlockManager::getBlockTileRatio0(type)) << type;
    }
}

TEST_F(PutInBlockModelTest, TileSizesFollowTheLargerBoardSide) {
    struct Case {
        int w, h;
        float stage, base;
    } cases[] = {{4, 4, 75, 55}, {5, 3, 70, 50}, {2, 6, 70, 48}, {7, 7, 70, 46}, {8, 8, 70, 43}};
    for (const Case& c : cases) {
        model()->stageWidthCount = c.w;
        model()->stageHeightCount = c.h;
        // The sizes are worked out from the two counts set just above, so this call must follow
        // each change. For 5 x 3 the width decides, for 2 x 6 the height.
        model()->resetBlockSize();
        EXPECT_EQ(model()->stageTileSize, engine::Size(c.stage, c.stage)) << c.w << "x" << c.h;
        EXPECT_EQ(model()->baseTileSize, engine::Size(c.base, c.base));
        // The artwork has 60 points a cell, so the scale is the wanted size over 60; a 75 point
        // tile is drawn at 1.25.
        EXPECT_FLOAT_EQ(model()->stageTileScale, c.stage / 60);
        EXPECT_FLOAT_EQ(model()->baseTileScale, c.base / 60);
    }
    // Any other extent keeps the sizes it had.
    model()->stageWidthCount = 9;
    model()->resetBlockSize();
    EXPECT_EQ(model()->stageTileSize, engine::Size(70, 70));
    EXPECT_EQ(model()->baseTileSize, engine::Size(43, 43));
}

TEST_F(PutInBlockModelTest, PanelPointsCentreTheBoard140PointsAboveTheScreenCentre) {
    // The board need not begin at cell (0,0): here its columns are 1 to 6 and its rows 2 to 7, and
    // the start is taken off before a cell is placed.
    model()->stageStartX = 1;
    model()->stageStartY = 2;
    model()->stageWidthCount = 6;
    model()->stageHeightCount = 6;
    model()->resetBlockSize();
    // 6 x 70 = 420 wide: left edge 110; top edge at 568 + 140 + 210 = 918.
    EXPECT_EQ(model()->getPanelPoint(Vec2(1, 2)), Vec2(145, 883));
    // The last cell is five steps of 70 from the first: 110 + 350 + 35 = 495 across and 918 - 350
    // - 35 = 533 up.
    EXPECT_EQ(model()->getPanelPoint(Vec2(6, 7)), Vec2(495, 533));
}

TEST_F(PutInBlockModelTest, CellPictureDependsOnNeighbours) {
    // .##
    // ###
    // .#.   plus a lone cell at (5, 5)
    setBoard({{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {5, 5}});
    // Rows count downwards here. A cell with nothing to its left or above gets 1, even with
    // neighbours to the right and below, as (1,0) shows. (2,0) has a left neighbour and gets 2,
    // while (1,2) has one above and gets 3. (2,1) and (1,1) have both; of the two, (2,1) also has
    // a cell diagonally up and to the left and gets 4, while (1,1) has none there and gets 5.
    struct Case {
        Vec2 p;
        int kind;
    } cases[] = {{{5, 5}, 1}, {{1, 0}, 1}, {{2, 0}, 2}, {{0, 1}, 1}, {{2, 1}, 4}, {{1, 2}, 3}, {{1, 1}, 5}};
    for (const Case& c : cases) EXPECT_EQ(model()->getTileType(c.p), c.kind) << c.p.x << "," << c.p.y;
}

TEST_F(PutInBlockModelTest, PostingFillsCellsAndReportsTheFullBoard) {
    setBoard({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(model()->isAblePutBlock({0, 0}));
    // A place outside the board is refused in the same way as a filled cell.
    EXPECT_FALSE(model()->isAblePutBlock({2, 0}));
    // The result tells whether the board is now full, not whether the cell was taken: this call
    // does fill (0,0), yet returns false because two cells are still free.
    EXPECT_FALSE(model()->postTile({0, 0}));
    EXPECT_FALSE(model()->isAblePutBlock({0, 0}));
    EXPECT_FALSE(model()->postTile({7, 7}));  // no such cell: nothing changes
    EXPECT_FALSE(model()->postTile({1, 0}));
    EXPECT_FALSE(model()->checkClear());
    // The third of three cells leaves none free, so this post reports the full board.
    EXPECT_TRUE(model()->postTile({0, 1}));
    EXPECT_TRUE(model()->checkClear());
    // Frees one cell again, which also takes back the clear.
    model()->resetPutData({1, 0});
    EXPECT_TRUE(model()->isAblePutBlock({1, 0}));
    EXPECT_FALSE(model()->checkClear());
    setBoard({});
    // A board without cells has none free, so it counts as full even though the post finds nothing
    // to fill.
    EXPECT_TRUE(model()->postTile({0, 0}));
}

TEST_F(PutInBlockModelTest, ShippedStagesUseValidPiecesAndCoverTheBoardExactly) {
    for (int n = 1; n <= PutInBlockManager::stageCount; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        // Nothing below makes sense without a loaded stage, so a failed load ends the test.
        ASSERT_TRUE(model()->loadStageFile(n));
        ASSERT_FALSE(model()->blockPatterns.empty());
        EXPECT_LE(model()->blockPatterns.size(), 15u);
        // Pieces at their stored anchors plus the blanks cover the 6 x 6 board once.
        std::multiset<std::pair<int, int>> covered;
        // A multiset keeps repeats, so two pieces on the same cell, or a piece on a blank, stay
        // visible in the comparison.
        for (const Vec2& b : model()->blankPoints) covered.emplace(static_cast<int>(b.x), static_cast<int>(b.y));
        for (const PutInBlockBlockPattern& p : model()->blockPatterns) {
            const auto cells = PutInBlockManager::getBlockBaseTile(p.blockNumber, p.rotation);
            ASSERT_FALSE(cells.empty());
            // The first cell of the turned shape is the anchor, and the stored point says where it
            // lies. Shapes have y upwards and board rows run downwards, so the y offset is
            // subtracted. Type 2 at 90 with its point at (3,4) covers (3,4), (4,4) and (4,5).
            const Vec2 a = cells.front();
            for (const Vec2& c : cells)
                covered.emplace(static_cast<int>(p.point.x + c.x - a.x), static_cast<int>(p.point.y - (c.y - a.y)));
        }
        std::multiset<std::pair<int, int>> board;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) board.emplace(c, r);
        // One comparison catches gaps, overlaps and cells outside the board.
        EXPECT_EQ(covered, board);
    }
}

TEST_F(PutInBlockModelTest, StageNumbersCycleThroughTenFromARandomStart) {
    // Zero means that no stage has been chosen yet; from there the first load picks at random.
    ASSERT_EQ(model()->stageNumber, 0);
    model()->loadStageData();
    const int first = model()->stageNumber;
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 10);
    EXPECT_FALSE(model()->blockPatterns.empty());
    // Ten more loads go once round and end on the first stage. With first = 10, k = 1 expects 10 %
    // 10 + 1 = 1.
    for (int k = 1; k <= 10; ++k) {
        model()->loadStageData();
        EXPECT_EQ(model()->stageNumber, (first - 1 + k) % 10 + 1);
    }
    model()->stageNumber = 14;  // out of range: back to the first stage
    model()->loadStageData();
    EXPECT_EQ(model()->stageNumber, 1);
}

TEST_F(PutInBlockModelTest, BrokenStageFilesLogOneLineAndLeaveAnEmptyStage) {
    engine::FileUtils::getInstance()->addSearchPath(TESSRA_TEST_DATA, true);
    struct Case {
        int number;
        const char* logged;
    } cases[] = {{91, "PutInBlock_stage_2_91.plist: no BlankCount"},
                 {93, "PutInBlock_stage_2_93.plist: not a readable"},
                 {99, "PutInBlock_stage_2_99.plist: block-fit stage file not found"}};
    for (const Case& c : cases) {
        // A good stage is loaded first, so the lists hold data and the checks below prove that the
        // failed load emptied them.
        ASSERT_TRUE(model()->loadStageFile(1));
        engine::Log::clearCaptured();
        EXPECT_FALSE(model()->loadStageFile(c.number));
        EXPECT_TRUE(model()->blockPatterns.empty());
        EXPECT_TRUE(model()->blankPoints.empty());
        EXPECT_NE(engine::Log::captured().find(c.logged), std::string::npos) << engine::Log::captured();
    }
}

TEST_F(PutInBlockModelTest, BadEntriesAreLeftOutAndMissingOnesReadAsZero) {
    engine::FileUtils::getInstance()->addSearchPath(TESSRA_TEST_DATA, true);
    engine::Log::clearCaptured();
    // Bad entries do not fail the load: it still returns true and keeps what it could use.
    ASSERT_TRUE(model()->loadStageFile(92));
    const std::string log = engine::Log::captured();
    // Types run from 0 to 30, so 31 is refused for its type, while Block1 has a valid type and is
    // refused for its angle.
    EXPECT_NE(log.find("Block0 has type 31 rotation 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Block1 has type 7 rotation 45"), std::string::npos) << log;
    // Refused entries leave no gap, so positions in the list do not match the numbers in the file:
    // Block3 is found at index 1.
    ASSERT_EQ(model()->blockPatterns.size(), 2u);
    EXPECT_EQ(model()->blockPatterns[0].blockNumber, 7);
    EXPECT_EQ(model()->blockPatterns[0].rotation, 270);
    EXPECT_EQ(model()->blockPatterns[0].point, Vec2(3, 4));
    EXPECT_EQ(model()->blockPatterns[1].blockNumber, 0);  // Block3 is missing
    EXPECT_EQ(model()->blockPatterns[1].rotation, 0);
    EXPECT_EQ(model()->blankPoints, (std::vector<Vec2>{{5, 0}, {0, 0}}));
}
