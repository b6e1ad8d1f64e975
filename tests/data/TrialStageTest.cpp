// The trial games' maps and stage files, each puzzle proven by its solver.
#include <gtest/gtest.h>

#include <set>

#include "PlistTestValue.h"
#include "ShippedData.h"
#include "TmxTestMap.h"
#include "PairConnectSolver.h"
#include "PathCoverSolver.h"
#include "PieceCatalogue.h"
#include "PieceTilingSolver.h"

namespace {

// An empty list adds no failure, so callers can pass their list on without testing it.
void report(const std::string& name, const std::vector<std::string>& issues) {
    for (const auto& i : issues) ADD_FAILURE() << name << ": " << i;
}

// Reads "x"/"y" of a cell dictionary; false (with an issue) when absent.
bool cellAt(const PlistTestValue& root, const std::string& key, int& x, int& y, std::vector<std::string>& issues) {
    // On failure x and y keep the caller's values, so the result has to be tested before they are
    // used.
    const PlistTestValue* d = root.dictAt(key);
    if (!d || !d->intAt("x") || !d->intAt("y")) {
        issues.push_back("\"" + key + "\" is missing or lacks x/y");
        return false;
    }
    x = static_cast<int>(*d->intAt("x"));
    y = static_cast<int>(*d->intAt("y"));
    return true;
}

// Returns nothing both for a file that does not load and for a root of the wrong kind. Each case
// adds its issue, so callers only have to report and move on.
std::optional<PlistTestValue> loadPlist(const std::string& name, std::vector<std::string>& issues) {
    std::string error;
    auto v = PlistTestValue::load(ShippedData::path("game", name), error);
    if (!v) issues.push_back(error);
    else if (v->kind != PlistTestValue::Kind::Dict) {
        issues.push_back("root is not a dictionary");
        v.reset();
    }
    return v;
}

}  // namespace

// Checks each map's structure first and searches for a path only if nothing was wrong, then
// reports per map so that the remaining ones still run.
TEST(OneStrokeStages, EachHasOneStartCellAndAPathThroughEveryCell) {
    for (int n = 2; n <= 11; ++n) {
        const std::string name = "OneStroke_stage_1_" + std::to_string(n) + ".tmx";
        const auto path = ShippedData::path("game", name);
        std::vector<std::string> issues;
        std::string error;
        const auto map = TmxTestMap::load(path, error);
        // Adds the failure directly, since nothing else can be checked without a map.
        if (!map) {
            ADD_FAILURE() << name << ": " << error;
            continue;
        }
        ShippedData::checkTilesetImages(*map, path, issues);
        const auto b = ShippedData::readBoard(*map, issues);
        // More than one start would let several paths share the board, which is not a one-stroke
        // puzzle.
        if (b.starts.size() != 1) issues.push_back(std::to_string(b.starts.size()) + " start cells");
        for (int g : b.groups)
            if (g != 4) issues.push_back("start cell has colorType " + std::to_string(g) + ", not 4");
        if (!map->hasLayer("Hint1")) issues.push_back("no layer \"Hint1\" (the game removes it)");
        // 92-point cells and 7.2-point gaps across a 640-point screen.
        int x0 = 99, x1 = -1;
        for (int c : b.board.cells()) x0 = std::min(x0, b.board.xOf(c)), x1 = std::max(x1, b.board.xOf(c));
        const int w = x1 - x0 + 1;
        // Six columns need 552 + 36 = 588 points and fit; seven need 644 + 43.2 = 687.2 and do
        // not. A map without cells gives a negative width and passes here, but the start count has
        // already reported it.
        if (92 * w + 7.2 * (w - 1) > 640) issues.push_back("board is too wide for the screen");
        if (issues.empty()) {
            const auto r = PathCoverSolver(b.board, b.starts).run();
            if (r.outcome != SolveOutcome::Solved) issues.push_back(std::string("no one-stroke path (") + toString(r.outcome) + ")");
        }
        report(name, issues);
    }
}

// The stages share one board map; the pairs and the stored paths come from each stage's property
// list. A stage passes when its stored paths cover the board and the solver, knowing only the end
// points, also finds a cover.
TEST(ColourConnectStages, PairsJoinAndCoverTheWholeBoard) {
    std::string error;
    const auto map = TmxTestMap::load(ShippedData::path("game", "GlimConnect_stage_5_5.tmx"), error);
    ASSERT_TRUE(map) << "GlimConnect_stage_5_5.tmx: " << error;
    std::vector<std::string> mapIssues;
    const auto b = ShippedData::readBoard(*map, mapIssues);
    report("GlimConnect_stage_5_5.tmx", mapIssues);
    // Fatal, because every stage below is measured against this board.
    ASSERT_EQ(b.board.cellCount(), 25) << "GlimConnect_stage_5_5.tmx";

    for (int n = 1; n <= 10; ++n) {
        const std::string name = "GlimConnect_stage_1_" + std::to_string(n) + ".plist";
        std::vector<std::string> issues;
        const auto plist = loadPlist(name, issues);
        if (!plist) {
            report(name, issues);
            continue;
        }
        const auto count = plist->intAt("allColorCount");
        // The missing value is tested first, so the comparisons never read an empty optional.
        if (!count || *count < 1 || *count > 10) {
            report(name, {"allColorCount missing or outside 1..10"});
            continue;
        }
        std::vector<std::vector<int>> paths;
        std::vector<int> starts;
        std::vector<std::pair<int, int>> ends;
        // Colours and their cells are numbered from 1 in the keys, unlike the blanks and blocks of
        // the block-fit stages.
        for (int c = 1; c <= *count; ++c) {
            const auto len = plist->intAt("colorCount_" + std::to_string(c));
            // A pair needs two ends, so a path of one cell is refused.
            if (!len || *len < 2) {
                issues.push_back("colorCount_" + std::to_string(c) + " missing or below 2");
                continue;
            }
            std::vector<int> p;
            for (int k = 1; k <= *len; ++k) {
                int x = 0, y = 0;
                // Stops at the first missing cell, which cellAt has already reported, instead of
                // repeating the message for the rest of the path.
                if (!cellAt(*plist, "color_" + std::to_string(c) + "_" + std::to_string(k), x, y, issues)) break;
                if (!b.board.isCell(x, y)) issues.push_back("colour " + std::to_string(c) + " leaves the board");
                else p.push_back(b.board.index(x, y));
            }
            // Skipped before anything is stored, so starts, ends and paths stay parallel.
            if (p.size() < 2) continue;
            starts.push_back(p.front());
            // Both ends must be read before the path is moved into the list on the next line.
            ends.emplace_back(p.front(), p.back());
            paths.push_back(std::move(p));
        }
        if (issues.empty()) {
            // Checks the stored cells themselves: the paths must run step by step from their
            // starts and leave no cell uncovered.
            const std::string bad = PathCoverSolver::checkCover(b.board, starts, paths);
            if (!bad.empty()) issues.push_back("stored solution: " + bad);
            const auto r = PairConnectSolver(b.board, ends).run();
            if (r.outcome != SolveOutcome::Solved) issues.push_back(std::string("balls cannot be joined (") + toString(r.outcome) + ")");
        }
        report(name, issues);
    }
}

// Builds the shared board once, then for each stage removes the blanks, lays the stored pieces
// down, counts how often each free cell is covered, and finally asks the solver for a tiling.
TEST(BlockFitStages, PiecesTileTheFreeCellsExactly) {
    std::string error;
    const auto map = TmxTestMap::load(ShippedData::path("game", "PutInBlock_stage_2.tmx"), error);
    ASSERT_TRUE(map) << "PutInBlock_stage_2.tmx: " << error;
    StageBoard board(map->width, map->height);
    int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    for (int x = 0; x < map->width; ++x) {
        for (int y = 0; y < map->height; ++y) {
            // Cells are marked by TileType here, not by the colorType that ShippedData::readBoard
            // looks for, so the board is built by hand.
            if (!map->properties("map", x, y).count("TileType")) continue;
            board.setCell(x, y, true);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // The game builds cells only in the top-left 8 x 8 and sizes them for 4..8 cells.
    ASSERT_GT(board.cellCount(), 0) << "PutInBlock_stage_2.tmx has no TileType cells";
    // Columns and rows count from 0, so 7 is the last one inside the 8 x 8 area.
    EXPECT_LE(x1, 7) << "PutInBlock_stage_2.tmx";
    EXPECT_LE(y1, 7) << "PutInBlock_stage_2.tmx";
    // The longer side decides: a board 5 wide and 3 high has extent 5 and passes.
    const int extent = std::max(x1 - x0 + 1, y1 - y0 + 1);
    EXPECT_TRUE(extent >= 4 && extent <= 8) << "PutInBlock_stage_2.tmx: board extent " << extent;

    for (int n = 1; n <= 10; ++n) {
        const std::string name = "PutInBlock_stage_2_" + std::to_string(n) + ".plist";
        std::vector<std::string> issues;
        const auto plist = loadPlist(name, issues);
        if (!plist) {
            report(name, issues);
            continue;
        }
        const auto blocks = plist->intAt("BlockCount");
        const auto blanks = plist->intAt("BlankCount");
        if (!blocks || !blanks || *blocks < 1 || *blocks > 15 || *blanks < 0) {
            report(name, {"BlockCount (1..15) or BlankCount missing"});
            continue;
        }
        // Each stage starts from a fresh copy, so the blanks of one stage do not carry over to the
        // next.
        StageBoard free = board;
        for (int i = 0; i < *blanks; ++i) {
            int x = 0, y = 0;
            if (!cellAt(*plist, "Blank" + std::to_string(i), x, y, issues)) continue;
            // Also catches a blank listed twice, because the first entry has already cleared the
            // cell.
            if (!free.isCell(x, y)) issues.push_back("Blank" + std::to_string(i) + " is not a free board cell");
            free.setCell(x, y, false);
        }
        std::vector<PieceTilingSolver::Shape> shapes;
        // One counter per board cell, addressed by the same index that the board uses.
        std::vector<int> cover(static_cast<size_t>(free.size()), 0);
        for (int i = 0; i < *blocks; ++i) {
            const PlistTestValue* d = plist->dictAt("Block" + std::to_string(i));
            if (!d || !d->intAt("BlockNumber") || !d->intAt("Rotation") || !d->intAt("x") || !d->intAt("y")) {
                issues.push_back("Block" + std::to_string(i) + " is incomplete");
                continue;
            }
            const int type = static_cast<int>(*d->intAt("BlockNumber"));
            const int rot = static_cast<int>(*d->intAt("Rotation"));
            // Type 0 exists in the catalogue but is not accepted in a stage.
            if (type < 1 || type > 30 || !PieceCatalogue::isValidRotation(rot)) {
                issues.push_back("Block" + std::to_string(i) + " has type " + std::to_string(type) + " rotation " +
                                 std::to_string(rot));
                continue;
            }
            shapes.push_back(PieceCatalogue::boardOffsets(type, rot));
            // The stored landing (anchor cell) must be part of an exact cover too.
            const int ax = static_cast<int>(*d->intAt("x")), ay = static_cast<int>(*d->intAt("y"));
            // Offsets are relative to the anchor. Type 2 at 90 degrees has (0,0), (1,0), (1,1), so
            // an anchor at (3,2) covers (3,2), (4,2) and (4,3).
            for (const auto& c : shapes.back()) {
                const int x = ax + c.first, y = ay + c.second;
                if (free.isCell(x, y)) ++cover[static_cast<size_t>(free.index(x, y))];
                else issues.push_back("stored place of Block" + std::to_string(i) + " leaves the free cells");
            }
        }
        // A count of 0 is a gap and 2 or more is an overlap; both are reported with the cell's
        // position.
        for (int c : free.cells())
            if (cover[static_cast<size_t>(c)] != 1)
                issues.push_back("stored solution covers (" + std::to_string(free.xOf(c)) + ", " +
                                 std::to_string(free.yOf(c)) + ") " + std::to_string(cover[static_cast<size_t>(c)]) +
                                 " times");
        // At this point the stored places already form an exact tiling. The solver gets the shapes
        // without their places, so it has to reach a tiling on its own.
        if (issues.empty()) {
            const auto r = PieceTilingSolver(free, shapes).run();
            if (r.outcome != SolveOutcome::Solved) issues.push_back(std::string("pieces do not tile the board (") + toString(r.outcome) + ")");
        }
        report(name, issues);
    }
}

namespace {

// The field order matters, because readBallStage fills the entry by position and four ints in the
// wrong order would still compile.
struct BallEntry {
    int x, y, count, tileType;
};

// Incomplete entries are reported and left out, so the result can be shorter than allBlockCount.
// An empty result comes with at least one issue.
std::vector<BallEntry> readBallStage(const std::string& name, std::vector<std::string>& issues) {
    std::vector<BallEntry> out;
    const auto plist = loadPlist(name, issues);
    if (!plist) return out;
    const auto n = plist->intAt("allBlockCount");
    if (!n || *n < 1) {
        issues.push_back("allBlockCount missing or below 1");
        return out;
    }
    for (int i = 1; i <= *n; ++i) {
        const PlistTestValue* d = plist->dictAt("block_" + std::to_string(i));
        if (!d || !d->intAt("x") || !d->intAt("y") || !d->intAt("count") || !d->intAt("tileType")) {
            issues.push_back("block_" + std::to_string(i) + " is missing a key");
            continue;
        }
        out.push_back({static_cast<int>(*d->intAt("x")), static_cast<int>(*d->intAt("y")),
                       static_cast<int>(*d->intAt("count")), static_cast<int>(*d->intAt("tileType"))});
    }
    return out;
}

}  // namespace

// Checks each entry's range and position, and that the total hits do not fall from one stage to
// the next.
TEST(BallGameStages, FirstGameStagesHoldTilesInTheSevenColumns) {
    int previousHits = 0;
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "Kurvo_stage_1_" + std::to_string(n) + ".plist";
        std::vector<std::string> issues;
        const auto entries = readBallStage(name, issues);
        std::set<std::pair<int, int>> seen;
        int tiles = 0, hits = 0;
        for (const auto& e : entries) {
            if (e.x < 0 || e.x > 6) issues.push_back("column " + std::to_string(e.x) + " outside 0..6");
            // Row 4 and below start inside the warning zone of the game-over line.
            if (e.y < 0 || e.y > 3) issues.push_back("row " + std::to_string(e.y) + " outside 0..3");
            if (e.tileType < 0 || e.tileType > 6) issues.push_back("tileType " + std::to_string(e.tileType));
            // The insert reports false when the same column and row were already seen.
            if (!seen.insert({e.x, e.y}).second) issues.push_back("two entries in one cell");
            // Only type 0 counts as a tile with hits; the counts of types 1 to 6 are not added.
            if (e.tileType == 0) {
                ++tiles;
                hits += e.count;
                if (e.count < 1) issues.push_back("a tile with no hits");
            }
        }
        // A stage that gave no entries has already been reported, so this message is kept for
        // stages that hold only other types.
        if (entries.size() && tiles == 0) issues.push_back("no tiles");
        // Equal totals are allowed: 10, 12, 12 passes, and a following 11 is reported.
        if (hits < previousHits) issues.push_back("fewer hits than the stage before");
        // Updated even after a failure, so a stage that could not be read sets the bar to 0 for
        // the next one.
        previousHits = hits;
        report(name, issues);
    }
}

// Reveal rows count down from 1, the row on the board at the start, so lower and even negative
// rows appear later.
TEST(BallGameStages, SecondGameRevealsOneRowPerTurnAndCanBeCleared) {
    const std::string name = "Tibbo_stage_1_1.plist";
    std::vector<std::string> issues;
    const auto entries = readBallStage(name, issues);
    std::set<std::pair<int, int>> seen;
    std::set<int> rows;
    for (const auto& e : entries) {
        if (e.x < 0 || e.x > 6) issues.push_back("column " + std::to_string(e.x) + " outside 0..6");
        // There is no lower limit here; the check for gaps after the loop keeps the rows
        // contiguous.
        if (e.y > 1) issues.push_back("reveal row " + std::to_string(e.y) + " above 1");
        if (!seen.insert({e.x, e.y}).second) issues.push_back("two entries in one cell");
        rows.insert(e.y);
        if (e.tileType == 0 && e.count < 1) issues.push_back("a tile with no hits");
        // Unrevealed entries count towards the hits left whatever their type: a ring
        // with a count would keep the stage from ever clearing.
        if (e.tileType == 1 && e.count != 0) issues.push_back("a ring with a count");
        if (e.tileType != 0 && e.tileType != 1) issues.push_back("tileType " + std::to_string(e.tileType));
    }
    // Reading the first or last element of an empty set is undefined, so a stage without entries
    // skips these checks.
    if (!rows.empty()) {
        if (*rows.rbegin() != 1) issues.push_back("nothing on the board at the start (row 1)");
        // The set is sorted and free of duplicates, so its size must equal the span. Rows 1, 0, -1
        // and -3 span 5 but number 4, which reveals the gap at -2.
        const int expected = *rows.rbegin() - *rows.begin() + 1;
        if (static_cast<int>(rows.size()) != expected) issues.push_back("a reveal row is empty");
    }
    report(name, issues);
}
