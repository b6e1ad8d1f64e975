#include "stagedata/HandMadeStageMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "stagedata/BoardShapeMaker.h"
#include "stagedata/FirstStageBoards.h"
#include "PathCoverSolver.h"
#include "engine/base/Random.h"
#include "stagedata/StagePlan.h"
#include "stagedata/StageTileset.h"
#include "stagedata/TmxWriter.h"

namespace stagedata {

namespace {

int lerpRound(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

// How many cells of a path a hint shows: about half the path (a third when one
// colour fills the board and both hints come from the same path), at most five.
int hintLength(size_t pathLength, bool onePath) {
    const int open = static_cast<int>(pathLength) - 1;
    const int n = onePath ? (open + 2) / 3 : open / 2;
    return std::clamp(n, open > 0 ? 1 : 0, 5);
}

// The hints are the first cells of their paths: as fixed path beginnings for the solver.
std::vector<std::vector<int>> hintPrefixes(const HandMadeStageMaker::Stage& s) {
    std::vector<std::vector<int>> prefixes(s.starts.size());
    auto add = [&](const std::vector<int>& cells, int group) {
        const auto it = std::find(s.groups.begin(), s.groups.end(), group);
        auto& p = prefixes[static_cast<size_t>(it - s.groups.begin())];
        p.insert(p.end(), cells.begin(), cells.end());
    };
    add(s.firstHint, s.firstHintGroup);
    add(s.secondHint, s.secondHintGroup);
    return prefixes;
}

// In how many orders the hinted cells of one group can follow its start panel (first
// hint before second). One order keeps the hint plain to read.
int hintOrders(const StageBoard& b, int from, std::vector<int> first, std::vector<int> second, int cap) {
    if (first.empty() && second.empty()) return 1;
    std::vector<int>& pool = first.empty() ? second : first;
    int n = 0;
    for (size_t i = 0; i < pool.size() && n < cap; ++i) {
        const int c = pool[i];
        if (!b.adjacent(from, c)) continue;
        pool.erase(pool.begin() + static_cast<long>(i));
        n += hintOrders(b, c, first, second, cap - n);
        pool.insert(pool.begin() + static_cast<long>(i), c);
    }
    return n;
}

// Solver budget for the proofs the generator accepts; the data test repeats them.
constexpr uint64_t kProofBudget = 100'000;

}  // namespace

std::string HandMadeStageMaker::fileName(int mode, int number) {
    return "stage_" + std::to_string(mode) + "_" + std::to_string(number) + ".tmx";
}

std::optional<std::vector<int>> HandMadeStageMaker::drawFullPath(const StageBoard& board, engine::Random& rng) {
    const std::vector<int> cells = board.cells();
    int count[2] = {0, 0};
    for (int c : cells) ++count[board.parity(c)];
    if (std::abs(count[0] - count[1]) > 1) return std::nullopt;  // no path can alternate through all
    std::vector<int> ends, starts;
    for (int c : cells) {
        int nb[4];
        if (board.neighbours(c, nb) == 1) ends.push_back(c);
        if (count[0] == count[1] || board.parity(c) == (count[1] > count[0] ? 1 : 0)) starts.push_back(c);
    }
    if (!ends.empty()) starts = ends;  // a cell with one neighbour must be an end of the path
    rng.shuffle(starts);
    PathCoverSolver::Options opt;
    opt.nodeLimit = 4'000;  // short random runs beat one long one on these searches
    opt.random = &rng;
    for (size_t i = 0; i < 8 && !starts.empty(); ++i) {
        PathCoverSolver solver(board, {starts[i % starts.size()]}, opt);
        auto r = solver.run();
        if (r.outcome == SolveOutcome::Solved) return r.paths.front();
    }
    return std::nullopt;
}

std::optional<std::vector<std::vector<int>>> HandMadeStageMaker::drawSpreadCover(const StageBoard& board, int count,
                                                                                  int minLength, engine::Random& rng) {
    const std::vector<int> cells = board.cells();
    if (count < 1 || static_cast<int>(cells.size()) < count * minLength) return std::nullopt;
    auto distance = [&](int a, int b) {
        return std::abs(board.xOf(a) - board.xOf(b)) + std::abs(board.yOf(a) - board.yOf(b));
    };
    const int spread = std::max(2, static_cast<int>(std::sqrt(static_cast<double>(cells.size()) / count)));
    PathCoverSolver::Options opt;
    opt.nodeLimit = 3'000;
    opt.minPathLength = minLength;
    opt.random = &rng;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Start panels at least `spread` steps apart where the board allows it.
        std::vector<int> starts;
        for (int want = spread; want >= 1 && static_cast<int>(starts.size()) < count; --want) {
            std::vector<int> pool = cells;
            rng.shuffle(pool);
            for (int c : pool) {
                if (static_cast<int>(starts.size()) == count) break;
                bool far = true;
                for (int s : starts) far = far && distance(s, c) >= want;
                if (far) starts.push_back(c);
            }
        }
        if (static_cast<int>(starts.size()) != count) continue;
        auto r = PathCoverSolver(board, starts, opt).run();
        if (r.outcome == SolveOutcome::Solved) return r.paths;
    }
    return std::nullopt;
}

std::vector<std::vector<int>> HandMadeStageMaker::cutPath(const std::vector<int>& path, int count, int minLength,
                                                          engine::Random& rng) {
    const int total = static_cast<int>(path.size());
    count = std::max(1, std::min(count, total / std::max(1, minLength)));
    std::vector<int> lengths(static_cast<size_t>(count), minLength);
    const int extra = total - count * minLength;
    std::vector<double> weight(static_cast<size_t>(count));
    for (double& w : weight) w = 0.25 + rng.unit();
    const double sum = std::accumulate(weight.begin(), weight.end(), 0.0);
    int given = 0;
    for (int i = 0; i < count; ++i) {
        const int e = static_cast<int>(extra * weight[static_cast<size_t>(i)] / sum);
        lengths[static_cast<size_t>(i)] += e;
        given += e;
    }
    for (; given < extra; ++given) ++lengths[static_cast<size_t>(rng.uniform(0, count - 1))];

    std::vector<std::vector<int>> pieces;
    size_t at = 0;
    for (int len : lengths) {
        std::vector<int> piece(path.begin() + static_cast<long>(at), path.begin() + static_cast<long>(at + len));
        at += static_cast<size_t>(len);
        if (rng.chance(0.5)) std::reverse(piece.begin(), piece.end());
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool HandMadeStageMaker::prove(Stage& s) {
    std::vector<std::vector<int>>& pieces = s.solution;
    // Groups are numbered in the order the game scans the map (columns outer, rows
    // inner), so the proof below sees the start panels as any reader of the file does.
    std::sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
        const int xa = s.board.xOf(a.front()), xb = s.board.xOf(b.front());
        return xa != xb ? xa < xb : s.board.yOf(a.front()) < s.board.yOf(b.front());
    });

    for (size_t i = 0; i < pieces.size(); ++i) {
        s.starts.push_back(pieces[i].front());
        s.groups.push_back(StageTileset::groupValue(static_cast<int>(i)));
    }
    if (!PathCoverSolver::checkCover(s.board, s.starts, s.solution).empty()) return false;

    // Hints: the longest path first; the second hint goes on along it when the
    // board has one colour, otherwise it starts the next longest path. A hint is cut
    // short where its cells could be walked in more than one order.
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].size() > pieces[b].size(); });
    const auto& p1 = pieces[order[0]];
    const bool onePath = pieces.size() == 1;
    const auto& p2 = onePath ? p1 : pieces[order[1]];
    int n1 = hintLength(p1.size(), onePath);
    int n2 = onePath ? std::min(n1, static_cast<int>(p1.size()) - 1 - n1) : hintLength(p2.size(), false);
    const int from2 = onePath ? 1 + n1 : 1;  // where the second hint starts on its path
    auto slice = [](const std::vector<int>& p, int from, int n) {
        return std::vector<int>(p.begin() + from, p.begin() + from + n);
    };
    while (n1 > 1 && hintOrders(s.board, p1.front(), slice(p1, 1, n1), {}, 2) > 1) --n1;
    if (onePath) {
        while (n2 > 1 && hintOrders(s.board, p1.front(), slice(p1, 1, n1), slice(p1, 1 + n1, n2), 2) > 1) --n2;
    } else {
        while (n2 > 1 && hintOrders(s.board, p2.front(), slice(p2, 1, n2), {}, 2) > 1) --n2;
    }
    s.firstHintGroup = s.groups[order[0]];
    s.firstHint = slice(p1, 1, n1);
    s.secondHintGroup = s.groups[onePath ? order[0] : order[1]];
    s.secondHint = slice(p2, onePath ? 1 + n1 : from2, n2);
    if (s.firstHint.empty() || s.secondHint.empty()) return false;

    // The proof: the solver alone finds a cover from the start panels, and one
    // that begins with the hinted cells. Its effort ranks the candidates: a board
    // on which the search has to back up more leaves more wrong ways to try.
    PathCoverSolver::Options proofOptions;
    proofOptions.nodeLimit = kProofBudget;
    const auto proof = PathCoverSolver(s.board, s.starts, proofOptions).run();
    if (proof.outcome != SolveOutcome::Solved) return false;
    bool plain = true;
    for (size_t j = 0; j < s.starts.size() && plain; ++j) {
        const auto& first = s.groups[j] == s.firstHintGroup ? s.firstHint : std::vector<int>{};
        const auto& second = s.groups[j] == s.secondHintGroup ? s.secondHint : std::vector<int>{};
        plain = hintOrders(s.board, s.starts[j], first, second, 2) == 1;
    }
    if (!plain) return false;
    PathCoverSolver::Options hinted = proofOptions;
    hinted.prefixes = hintPrefixes(s);
    if (PathCoverSolver(s.board, s.starts, hinted).run().outcome != SolveOutcome::Solved) return false;
    s.searchEffort = std::min<uint64_t>(proof.nodes, 20'000);
    return true;
}

std::optional<HandMadeStageMaker::Stage> HandMadeStageMaker::make(int mode, int number, std::string& error) const {
    const StagePlan::Row* row = plan_.find(mode, number);
    if (!row) {
        error = "no plan row";
        return std::nullopt;
    }
    if (auto drawn = FirstStageBoards::find(mode, number)) {
        Stage s;
        s.mode = mode;
        s.number = number;
        s.board = StageBoard(row->mapWidth, row->mapHeight);
        for (const auto& path : *drawn) {
            std::vector<int> piece;
            for (const auto& c : path) {
                s.board.setCell(c.x, c.y, true);
                piece.push_back(s.board.index(c.x, c.y));
            }
            s.solution.push_back(std::move(piece));
        }
        if (!prove(s)) {
            error = "the drawn board is not proven";
            return std::nullopt;
        }
        return s;
    }
    engine::Random rng(engine::Random::seedFrom(fileName(mode, number)));
    const double t = row->lastStage > row->firstStage
                         ? static_cast<double>(number - row->firstStage) / (row->lastStage - row->firstStage)
                         : 0.0;

    std::optional<Stage> best;
    int made = 0;
    for (int attempt = 0; attempt < 400 && made < row->candidates; ++attempt) {
        const int cells =
            std::clamp(lerpRound(row->minCells, row->maxCells, t) + rng.uniform(-1, 1), row->minCells, row->maxCells);
        const int colours = std::clamp(
            static_cast<int>(std::lround(row->minColors + (row->maxColors - row->minColors) * t + rng.unit() - 0.5)),
            row->minColors, row->maxColors);

        auto board = BoardShapeMaker::make(rng, row->mapWidth, row->mapHeight, cells);
        if (!board) continue;
        std::vector<std::vector<int>> pieces;
        if (colours == 1) {
            auto full = drawFullPath(*board, rng);
            if (!full) continue;
            pieces.push_back(*full);
        } else if (auto cover = drawSpreadCover(*board, colours, row->minPathLength, rng)) {
            pieces = *cover;
        } else if (auto full = drawFullPath(*board, rng)) {
            pieces = cutPath(*full, colours, row->minPathLength, rng);
        }
        if (static_cast<int>(pieces.size()) != colours) continue;
        Stage s;
        s.mode = mode;
        s.number = number;
        s.board = *board;
        s.solution = pieces;
        if (!prove(s)) continue;
        ++made;
        if (!best || s.searchEffort > best->searchEffort) best = std::move(s);
    }
    if (!best) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "no proven board after 400 draws (%d cells wanted)", row->maxCells);
        error = buf;
    }
    return best;
}

std::string HandMadeStageMaker::toTmx(const Stage& s) {
    const int n = s.board.size();
    TmxWriter::Layer map{"map", std::vector<int>(static_cast<size_t>(n), StageTileset::voidGid())};
    TmxWriter::Layer hint{"Hint1", std::vector<int>(static_cast<size_t>(n), 0)};
    for (int c : s.board.cells()) map.gids[static_cast<size_t>(c)] = StageTileset::emptyGid();
    for (size_t i = 0; i < s.starts.size(); ++i)
        map.gids[static_cast<size_t>(s.starts[i])] = StageTileset::startGid(s.groups[i]);
    for (int c : s.firstHint) hint.gids[static_cast<size_t>(c)] = StageTileset::hintGid(1, s.firstHintGroup);
    for (int c : s.secondHint) hint.gids[static_cast<size_t>(c)] = StageTileset::hintGid(2, s.secondHintGroup);
    return TmxWriter::write(s.board.width(), s.board.height(), {map, hint});
}

}  // namespace stagedata
