// The hand-made stages (stage/oldStage/stage_<mode>_<n>.tmx): well formed, proven
// solvable under the touch rule, hints taken from a real solution, and harder as the
// stage number and the mode rise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ShippedData.h"
#include "TmxTestMap.h"
#include "PathCoverSolver.h"

namespace {

// One mode and how many stages it has; both tests below walk the numbers 1 to count without gaps,
// so a missing file in that range is a failure.
struct ModeCase {
    int mode;
    int count;
};

// The order matters to the difficulty test, which compares each mode with the entry before it.
const ModeCase kModes[] = {{1, 72}, {2, 72}, {3, 135}, {4, 135}, {5, 135}, {6, 134}};

std::string mapName(int mode, int n) { return "stage_" + std::to_string(mode) + "_" + std::to_string(n) + ".tmx"; }

// Filled by summarise once a map has passed the structural checks; until then it keeps these
// defaults.
struct Summary {
    int cells = 0;
    int colours = 0;
    int area = 0;  // map width x height
    bool shaped = false;  // holes or an outline that is not the full bounding box
    std::string shapeKey;
};

// Every order in which one group's hinted cells can be the start of its path: from
// the start panel through every first-hint cell, then every second-hint cell, one
// step at a time.
void hintOrders(const StageBoard& b, int start, std::set<int> first, std::set<int> second, std::vector<int>& path,
                std::vector<std::vector<int>>& out) {
    // Stops at 16 orders per group, because checkStage tries combinations of one order from every
    // group and their number is the product of the list sizes.
    if (out.size() >= 16) return;
    // A group without hints arrives here at once and records one empty path, so it still has an
    // entry to pick and adds no hinted cells.
    if (first.empty() && second.empty()) {
        out.push_back(path);
        return;
    }
    // The second pool is used only once the first is empty. Both sets are this call's own copies,
    // so changes made here do not reach the caller.
    std::set<int>& pool = first.empty() ? second : first;
    const int from = path.empty() ? start : path.back();
    // The loop walks a copy because it erases from the pool, which would invalidate an iterator
    // standing on the erased cell.
    const std::vector<int> options(pool.begin(), pool.end());
    for (int c : options) {
        // With the start at (0,0) and first hints (1,0) and (2,0), only the order (1,0), (2,0)
        // survives, since (2,0) does not touch the start.
        if (!b.adjacent(from, c)) continue;
        pool.erase(c);
        path.push_back(c);
        hintOrders(b, start, first, second, path, out);
        path.pop_back();
        pool.insert(c);
    }
}

// Needs at least one cell for a real bounding box; checkStage ensures this by rejecting maps
// without start panels first.
void summarise(const TmxTestMap& map, const ShippedData::Board& b, Summary& summary) {
    summary.cells = b.board.cellCount();
    summary.colours = static_cast<int>(b.starts.size());
    summary.area = map.width * map.height;
    int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    for (int c : b.board.cells()) {
        x0 = std::min(x0, b.board.xOf(c)), x1 = std::max(x1, b.board.xOf(c));
        y0 = std::min(y0, b.board.yOf(c)), y1 = std::max(y1, b.board.yOf(c));
    }
    // A 5 x 6 box holds 30 cells, so a board with 28 of them counts as shaped.
    summary.shaped = (x1 - x0 + 1) * (y1 - y0 + 1) != summary.cells;
    for (int y = y0; y <= y1; ++y) {
        // The key is cropped to the bounding box, so the same outline shifted within its map gives
        // the same key. The row separator keeps 2 x 3 ("##/##/##/") apart from 3 x 2 ("###/###/").
        for (int x = x0; x <= x1; ++x) summary.shapeKey += b.board.isCell(x, y) ? '#' : '.';
        summary.shapeKey += '/';
    }
}

// Works in stages and returns as soon as one has failed: map structure, summary, a full cover, the
// hint tiles, then a cover that follows the hints. Without prove it ends after the summary. An
// empty result means that the requested checks passed.
std::vector<std::string> checkStage(const std::filesystem::path& path, bool prove, Summary* summary) {
    std::vector<std::string> issues;
    std::string error;
    const auto map = TmxTestMap::load(path, error);
    if (!map) return {error};
    if (map->orientation != "orthogonal") issues.push_back("orientation " + map->orientation);
    if (map->tileWidth != 92 || map->tileHeight != 92) issues.push_back("tiles are not 92 x 92");
    if (!ShippedData::isBaseSize(map->width, map->height))
        issues.push_back("map size " + std::to_string(map->width) + " x " + std::to_string(map->height) +
                         " is not a board size of the game");
    ShippedData::checkTilesetImages(*map, path, issues);
    const auto b = ShippedData::readBoard(*map, issues);
    if (b.starts.empty() || b.starts.size() > 5) issues.push_back(std::to_string(b.starts.size()) + " start panels");
    if (!issues.empty()) return issues;
    if (summary) summarise(*map, b, *summary);
    if (!prove) return issues;

    const auto proof = PathCoverSolver(b.board, b.starts).run();
    // Giving up at the search budget fails the map as well, since it proves nothing.
    if (proof.outcome != SolveOutcome::Solved) {
        issues.push_back(std::string("no cover under the touch rule (") + toString(proof.outcome) + ")");
        return issues;
    }
    // The solver's own answer is checked separately, so a wrong path cannot pass as proof.
    const std::string bad = PathCoverSolver::checkCover(b.board, b.starts, proof.paths);
    if (!bad.empty()) issues.push_back("solver answer is wrong: " + bad);

    // Hints.
    if (!map->hasLayer("Hint1")) {
        issues.push_back("no layer \"Hint1\"");
        return issues;
    }
    // Keyed by the group's colorType value, which the hint properties carry as their value.
    std::map<int, std::set<int>> first, second;
    for (int x = 0; x < map->width; ++x) {
        for (int y = 0; y < map->height; ++y) {
            const auto props = map->properties("Hint1", x, y);
            if (props.empty()) continue;
            const std::string at = "hint tile (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            const bool h1 = props.count("hintType1") != 0, h2 = props.count("hintType2") != 0;
            // Equal flags mean that the tile has both properties or neither.
            if (h1 == h2) {
                issues.push_back(at + " must carry exactly one of hintType1 and hintType2");
                continue;
            }
            const int g = h1 ? props.at("hintType1") : props.at("hintType2");
            const int cell = b.board.index(x, y);
            if (std::find(b.groups.begin(), b.groups.end(), g) == b.groups.end())
                issues.push_back(at + " names group " + std::to_string(g) + ", which has no start panel");
            else if (!b.board.isCell(cell) || std::find(b.starts.begin(), b.starts.end(), cell) != b.starts.end())
                issues.push_back(at + " is not an empty board cell");
            else (h1 ? first : second)[g].insert(cell);
        }
    }
    // Each kind must occur somewhere on the map, not in every group.
    if (first.empty() || second.empty()) issues.push_back("first or second hint is missing");
    if (!issues.empty()) return issues;
    // Some full cover must begin every hinted group with its hinted cells.
    std::vector<std::vector<std::vector<int>>> orders(b.starts.size());
    for (size_t j = 0; j < b.starts.size(); ++j) {
        const int g = b.groups[j];
        std::vector<int> path;
        // Indexing a group that has no hints creates an empty set, which yields the single empty
        // order.
        hintOrders(b.board, b.starts[j], first[g], second[g], path, orders[j]);
        if (orders[j].empty()) {
            issues.push_back("the hint cells of group " + std::to_string(g) + " do not run on from its start panel");
            return issues;
        }
    }
    // Holds one index into orders for each group and is counted up like an odometer.
    std::vector<size_t> pick(b.starts.size(), 0);
    SolveOutcome best = SolveOutcome::Unsolvable;
    while (true) {
        PathCoverSolver::Options hinted;
        for (size_t j = 0; j < pick.size(); ++j) hinted.prefixes.push_back(orders[j][pick[j]]);
        const auto r = PathCoverSolver(b.board, b.starts, hinted).run();
        // An undecided run is remembered and a later unsolvable one does not overwrite it, so the
        // message does not claim more than was proven.
        if (r.outcome == SolveOutcome::Solved || r.outcome == SolveOutcome::GaveUp) best = r.outcome;
        if (best == SolveOutcome::Solved) break;
        // With 2 and 3 orders the picks run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2). The carry
        // then passes the last group and the loop ends.
        size_t k = 0;
        while (k < pick.size() && ++pick[k] == orders[k].size()) pick[k++] = 0;
        if (k == pick.size()) break;
    }
    if (best != SolveOutcome::Solved)
        issues.push_back(std::string("no cover agrees with the hints (") + toString(best) + ")");

    return issues;
}

class HandMadeStages : public ::testing::TestWithParam<ModeCase> {};

}  // namespace

// Adds a failure per issue and carries on, so one bad map does not hide the rest of its mode.
TEST_P(HandMadeStages, EveryMapIsWellFormedProvenAndHintedFromASolution) {
    const ModeCase mc = GetParam();
    for (int n = 1; n <= mc.count; ++n) {
        const std::string name = mapName(mc.mode, n);
        for (const auto& issue : checkStage(ShippedData::path("stage/oldStage", name), true, nullptr))
            ADD_FAILURE() << name << ": " << issue;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HandMadeStages, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// Skips the solver and compares only sizes, colours and shapes.
TEST(HandMadeStageSet, GetsHarderThroughEachModeAndFromModeToMode) {
    double previousMean = 0;
    int previousArea = 0;
    for (const ModeCase& mc : kModes) {
        std::vector<Summary> all;
        for (int n = 1; n <= mc.count; ++n) {
            Summary s;
            const auto issues = checkStage(ShippedData::path("stage/oldStage", mapName(mc.mode, n)), false, &s);
            // Stops the whole test, because the averages below need a summary of every stage.
            ASSERT_TRUE(issues.empty()) << mapName(mc.mode, n) << ": " << issues.front();
            all.push_back(s);
        }
        // Rounds down, so 135 stages give quarters of 33. A mode needs at least four stages, or
        // mean would divide by zero.
        const size_t q = all.size() / 4;
        auto mean = [&](size_t from, size_t to, const std::function<int(const Summary&)>& f) {
            double sum = 0;
            for (size_t i = from; i < to; ++i) sum += f(all[i]);
            return sum / static_cast<double>(to - from);
        };
        auto cells = [](const Summary& s) { return s.cells; };
        auto colours = [](const Summary& s) { return s.colours; };
        EXPECT_GT(mean(all.size() - q, all.size(), cells), mean(0, q, cells)) << "mode " << mc.mode;
        // Colours may stay level from the first quarter to the last, while the cell count must
        // rise.
        EXPECT_GE(mean(all.size() - q, all.size(), colours), mean(0, q, colours)) << "mode " << mc.mode;
        const double modeMean = mean(0, all.size(), cells);
        EXPECT_GT(modeMean, previousMean) << "mode " << mc.mode << " is not bigger than the mode before";
        previousMean = modeMean;
        for (const Summary& s : all) {
            EXPECT_GE(s.area, previousArea) << "mode " << mc.mode << " uses a smaller map than the mode before";
        }
        // Keeps the smallest area of this mode, so the next mode may overlap it in size but not go
        // below its smallest map.
        previousArea = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.area < b.area; })->area;

        // Varied boards: most shapes differ and many are not plain rectangles.
        std::set<std::string> shapes;
        int shaped = 0;
        for (const Summary& s : all) {
            shapes.insert(s.shapeKey);
            shaped += s.shaped;
        }
        // Whole-number form of at least 70 percent: for 72 stages the bound is 504, so 51 distinct
        // shapes pass and 50 do not.
        EXPECT_GE(shapes.size() * 10, all.size() * 7) << "mode " << mc.mode << " repeats its board shapes";
        EXPECT_GE(shaped * 2, static_cast<int>(all.size())) << "mode " << mc.mode << " has mostly plain rectangles";
    }
}
