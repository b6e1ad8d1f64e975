#pragma once
// Searches a fill-puzzle board for a full cover under the game's touch rule: every
// colour owns one path that starts at its start panel and grows by orthogonal steps
// into empty cells; paths never share a cell; together they cover every board cell.
// Where a path ends is free. A one-colour board is therefore a Hamiltonian path
// search from the start cell.
//
// At every step the search takes the colour with the fewest choices left and branches
// on its next cell (most constrained neighbour first) or on ending it there. It prunes
// with the empty regions:
// every region needs an active head next to it, no head can serve two regions, a
// region with one possible head must fit a single path (chessboard parity), and a
// cell with one way in must be a path end.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SolveOutcome.h"
#include "StageBoard.h"

namespace engine {
class Random;
}

class PathCoverSolver {
public:
    struct Options {
        // The generator only keeps boards proven within this budget, so a check with
        // the default options always finishes quickly.
        uint64_t nodeLimit = 250'000;
        // Every path must hold at least this many cells, start panel included.
        int minPathLength = 1;
        // Stop after this many solutions (1 = just prove one exists).
        uint64_t solutionCap = 1;
        // When set, moves of equal rank are tried in random order (for generators).
        engine::Random* random = nullptr;
        // Optional, per start: cells that must follow the start panel, in order (the
        // beginning of the path is fixed, as a hint shows it).
        std::vector<std::vector<int>> prefixes;
    };

    struct Result {
        SolveOutcome outcome = SolveOutcome::Unsolvable;
        // The first solution found: one list of cell indices per start, start first.
        std::vector<std::vector<int>> paths;
        uint64_t solutions = 0;
        // False when the budget ran out, so `solutions` is only a lower bound.
        bool complete = true;
        uint64_t nodes = 0;
    };

    PathCoverSolver(const StageBoard& board, std::vector<int> starts, Options options);
    PathCoverSolver(const StageBoard& board, std::vector<int> starts);

    Result run();

    // One way a set of paths fails to cover a board under the touch rule.
    struct CoverFault {
        enum class Kind {
            PathCount,   // not one path per start panel (the only fault then)
            WrongStart,  // the path does not begin at its start panel
            OffBoard,    // the cell at `step` is not a board cell
            Shared,      // the cell at `step` is on an earlier path already
            Jump,        // the cell at `step` is not next to the one before it
            Uncovered,   // board cell `cell` is on no path
        };
        Kind kind;
        int path = -1;  // the path at fault, as an index into the paths
        int step = -1;  // the place in that path
        int cell = -1;  // the cell, when it is on the board
    };

    // Every fault of `paths` as a cover of `board` (path i starting at starts[i]), in the
    // order of the paths and their cells, then uncovered cells in index order. A cell
    // index outside the board (negative too) is OffBoard. Empty for a cover.
    static std::vector<CoverFault> coverFaults(const StageBoard& board, const std::vector<int>& starts,
                                               const std::vector<std::vector<int>>& paths);

    // Checks that `paths` is a cover of `board` under the touch rule, path i starting
    // at starts[i]. Returns an empty text when it is, else the first thing wrong.
    static std::string checkCover(const StageBoard& board, const std::vector<int>& starts,
                                  const std::vector<std::vector<int>>& paths);

private:
    bool search();  // true = stop the whole search
    bool feasible();
    int collectMoves(int path, std::pair<int, int> moves[4]) const;
    bool matchRegions(int regionCount);
    bool augment(int region, std::vector<uint8_t>& seen);

    const StageBoard& board_;
    std::vector<int> starts_;
    Options options_;
    int pathCount_ = 0;

    std::vector<int> owner_;  // -2 not a cell, -1 empty, else path index
    std::vector<std::vector<int>> paths_;
    std::vector<uint8_t> active_;  // the path may still grow
    int activeCount_ = 0;
    int empty_ = 0;
    uint64_t nodes_ = 0;
    bool stop_ = false;
    Result result_;

    // Scratch for the region pruning.
    std::vector<int> region_;
    std::vector<int> stack_;
    std::vector<uint64_t> regionHeads_;
    std::vector<int> headRegion_;
};
