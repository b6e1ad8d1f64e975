// The stage file check itself: a good file passes, and each kind of damage is named.
#include <functional>

#include "StageFileCheck.h"
#include "gtest/gtest.h"

namespace {

using Cell = StageFileCheck::Cell;

// Builds the nested x and y map that stands for one board cell; coordinates go in unchecked, so
// cases can also make cells off the board such as (5, 5) or (-1, 1).
engine::Value cell(int x, int y) {
    engine::ValueMap m;
    m["x"] = x;
    m["y"] = y;
    return engine::Value(std::move(m));
}

// A 3 x 4 board: two snakes of five cells and two holes.
engine::ValueMap goodFile() {
    engine::ValueMap r;
    // Two groups only, which is why a key such as color_3_1 counts as unexpected in the damage
    // cases.
    r["allColorCount"] = 2;
    // Each step moves one cell across or down, and both paths have exactly the five-cell minimum
    // for boards with two or more groups, so dropping one cell is enough to break that rule.
    const std::vector<Cell> a = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}};
    const std::vector<Cell> b = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}};
    r["colorCount_1"] = 5;
    r["colorCount_2"] = 5;
    // The keys count from 1 while the vectors count from 0: k = 0 writes color_1_1 and color_2_1.
    for (size_t k = 0; k < 5; ++k) {
        r["color_1_" + std::to_string(k + 1)] = cell(a[k].first, a[k].second);
        r["color_2_" + std::to_string(k + 1)] = cell(b[k].first, b[k].second);
    }
    // The holes take the two cells the paths leave: 5 + 5 + 2 = 12 = 3 x 4.
    r["spaceCount"] = 2;
    r["space_1"] = cell(0, 3);
    r["space_2"] = cell(1, 3);
    return r;
}

std::set<Cell> board() {
    std::set<Cell> cells;
    // These bounds must match the cells laid out in goodFile, or the undamaged file would fail
    // too.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) cells.insert({x, y});
    return cells;
}

TEST(StageFileCheck, NamesEachKindOfDamage) {
    EXPECT_TRUE(StageFileCheck::check(goodFile(), board()).empty());
    const struct {
        const char* name;
        std::function<void(engine::ValueMap&)> damage;
        std::string problem;
    } cases[] = {
        {"a key missing", [](engine::ValueMap& r) { r.erase("color_2_3"); }, "no \"color_2_3\""},
        {"text for a number", [](engine::ValueMap& r) { r["spaceCount"] = "2"; }, "\"spaceCount\" is not an integer"},
        {"a cell without y", [](engine::ValueMap& r) { r["space_1"] = engine::ValueMap{{"x", engine::Value(0)}}; },
         "\"space_1\" is not a cell {x, y}"},
        {"a jump", [](engine::ValueMap& r) { std::swap(r["color_1_4"], r["color_1_5"]); },
         "color_1_4 is not next to the cell before it"},
        {"two paths on one cell", [](engine::ValueMap& r) { r["space_2"] = cell(2, 3); },
         "space_2 is on a path or a hole already"},
        {"a cell left over", [](engine::ValueMap& r) { r["spaceCount"] = 1; r.erase("space_2"); },
         "cell (1, 3) is neither on a path nor a hole"},
        {"off the base map", [](engine::ValueMap& r) { r["space_2"] = cell(5, 5); },
         "space_2 is not a cell of the base map"},
        // Just past an edge: a cell that must not wrap onto the next or the last row.
        {"past the right edge", [](engine::ValueMap& r) { r["space_2"] = cell(3, 2); },
         "space_2 is not a cell of the base map"},
        {"left of the board", [](engine::ValueMap& r) { r["color_2_1"] = cell(-1, 1); },
         "color_2_1 is not a cell of the base map"},
        {"a short path beside another",
         [](engine::ValueMap& r) {
             // The cell cut from the path, (2, 3), becomes a third hole, so the board stays fully
             // covered (5 + 4 + 3 = 12) and the length is the only rule broken.
             r["colorCount_2"] = 4;
             r.erase("color_2_5");
             r["spaceCount"] = 3;
             r["space_3"] = cell(2, 3);
         },
         "group 2 is 4 cells long"},
        {"a key nobody writes", [](engine::ValueMap& r) { r["color_3_1"] = cell(0, 0); }, "unexpected key \"color_3_1\""},
        {"no groups", [](engine::ValueMap& r) { r["allColorCount"] = 0; }, "allColorCount is 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new good file for each case, so that no damage carries over to the next.
        engine::ValueMap r = goodFile();
        c.damage(r);
        const auto problems = StageFileCheck::check(r, board());
        // Stops here on an empty list, since the message below reads its front element.
        ASSERT_FALSE(problems.empty());
        // One damage can break several rules, so the expected text may stand anywhere in the list,
        // but must match in full.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << problems.front();
    }
}

// On a 2 x 2 board, a lone path of three cells plus one hole passes, as the five-cell minimum
// needs a second group.
TEST(StageFileCheck, OneGroupMayBeShort) {
    engine::ValueMap r;
    r["allColorCount"] = 1;
    r["colorCount_1"] = 3;
    r["color_1_1"] = cell(0, 0);
    r["color_1_2"] = cell(1, 0);
    r["color_1_3"] = cell(1, 1);
    r["spaceCount"] = 1;
    r["space_1"] = cell(0, 1);
    EXPECT_TRUE(StageFileCheck::check(r, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}).empty());
}

}  // namespace
