// The six base maps and the title demo map.
#include <gtest/gtest.h>

#include "ShippedData.h"
#include "TmxTestMap.h"
#include "PathCoverSolver.h"

namespace {

// ADD_FAILURE records the error and carries on; a fatal assertion cannot be used in a function
// that returns a value. The caller gets an empty optional and must test it before use.
std::optional<TmxTestMap> loadOrFail(const std::string& folder, const std::string& name) {
    std::string error;
    auto map = TmxTestMap::load(ShippedData::path(folder, name), error);
    if (!map) ADD_FAILURE() << name << ": " << error;
    return map;
}

}  // namespace

TEST(BaseMaps, EveryTileOfTheRectangleIsABoardCell) {
    // Columns first, then rows, as in the file names: {5, 6} is baseStage_5_6.tmx, 5 wide and 6
    // high.
    const int sizes[6][2] = {{5, 5}, {5, 6}, {5, 7}, {6, 7}, {6, 8}, {7, 9}};
    for (const auto& s : sizes) {
        const std::string name = "baseStage_" + std::to_string(s[0]) + "_" + std::to_string(s[1]) + ".tmx";
        const auto map = loadOrFail("baseStage", name);
        // The failure is already recorded, so the remaining maps still get their checks.
        if (!map) continue;
        EXPECT_EQ(map->width, s[0]) << name;
        EXPECT_EQ(map->height, s[1]) << name;
        // Matches the 92-pixel tile pictures.
        EXPECT_EQ(map->tileWidth, 92) << name;
        EXPECT_EQ(map->orientation, "orthogonal") << name;
        std::vector<std::string> issues;
        ShippedData::checkTilesetImages(*map, ShippedData::path("baseStage", name), issues);
        for (int x = 0; x < map->width; ++x)
            for (int y = 0; y < map->height; ++y)
                if (!map->properties("map", x, y).count("colorType"))
                    issues.push_back("tile (" + std::to_string(x) + ", " + std::to_string(y) + ") lacks colorType");
        for (const auto& i : issues) ADD_FAILURE() << name << ": " << i;
    }
}

TEST(TitleMap, IsTheSixByFiveBoardThatEveryDemoRouteFills) {
    const auto map = loadOrFail("baseStage", "titleStatge.tmx");
    ASSERT_TRUE(map);
    std::vector<std::string> issues;
    const auto b = ShippedData::readBoard(*map, issues);
    ASSERT_TRUE(issues.empty()) << "titleStatge.tmx: " << issues.front();
    // 6 x 5 = 30. Together with the loop below, which finds all 30 positions to be cells, this
    // rules out any cell outside the rectangle.
    EXPECT_EQ(b.board.cellCount(), 30);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_TRUE(b.board.isCell(x, y)) << "(" << x << ", " << y << ")";
    ASSERT_EQ(b.starts.size(), 1u);
    // Column 5, row 4 is the "54" that every route below begins with.
    EXPECT_EQ(b.starts[0], b.board.index(5, 4));

    // The nine routes the demo plays, column digit then row digit.
    const char* routes[9] = {
        "54 53 43 44 34 24 23 33 32 22 21 31 41 42 52 51 50 40 30 20 10 00 01 11 12 02 03 04 14 13",
        "54 44 34 24 23 33 32 22 21 11 12 13 14 04 03 02 01 00 10 20 30 31 41 40 50 51 52 53 43 42",
        "54 44 43 33 34 24 14 04 03 02 01 00 10 11 12 13 23 22 32 31 21 20 30 40 50 51 41 42 52 53",
        "54 53 43 44 34 24 23 22 21 11 12 13 14 04 03 02 01 00 10 20 30 31 41 40 50 51 52 42 32 33",
        "54 53 52 42 32 31 41 51 50 40 30 20 21 22 12 13 23 33 43 44 34 24 14 04 03 02 01 11 10 00",
        "54 53 52 51 50 40 30 31 41 42 32 33 43 44 34 24 23 22 12 11 21 20 10 00 01 02 03 04 14 13",
        "54 44 34 24 14 13 23 22 12 11 21 31 41 42 32 33 43 53 52 51 50 40 30 20 10 00 01 02 03 04",
        "54 53 52 42 41 51 50 40 30 20 10 00 01 11 21 31 32 22 12 02 03 13 23 33 43 44 34 24 14 04",
        "54 53 52 51 50 40 30 31 41 42 32 22 12 13 23 33 43 44 34 24 14 04 03 02 01 11 21 20 10 00",
    };
    for (int r = 0; r < 9; ++r) {
        std::vector<int> path;
        // p stands on a column digit when the pair is read. The ++p in the body moves to the row
        // digit and the loop's own ++p passes it: "54 53" gives (5,4), skips the space, then gives
        // (5,3). After the last pair p lands on the terminating NUL. This holds only for two-digit
        // pairs, so coordinates must stay below 10.
        for (const char* p = routes[r]; *p; ++p) {
            if (*p == ' ') continue;
            path.push_back(b.board.index(p[0] - '0', p[1] - '0'));
            ++p;
        }
        // An empty string means the cover was accepted; otherwise the text says what is wrong. The
        // single path goes with the single start.
        EXPECT_EQ(PathCoverSolver::checkCover(b.board, b.starts, {path}), "") << "route " << r + 1;
    }
}
