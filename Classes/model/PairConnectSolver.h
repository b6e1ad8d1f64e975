#pragma once
// Searches a colour-connect board: each colour has two balls, and the colour's path
// must run from one ball to the other through empty cells; paths are disjoint and
// together cover every board cell.
//
// Colours are drawn one after the other from their first ball. Pruning: an empty cell
// needs two ways in (it lies inside some path), every empty region must be reachable
// by both ends of one open colour, and every open colour must still be able to reach
// its second ball.
#include <cstdint>
#include <utility>
#include <vector>

#include "SolveOutcome.h"
#include "StageBoard.h"

class PairConnectSolver {
public:
    struct Options {
        uint64_t nodeLimit = 4'000'000;
        uint64_t solutionCap = 1;
    };

    struct Result {
        SolveOutcome outcome = SolveOutcome::Unsolvable;
        std::vector<std::vector<int>> paths;  // first ball ... second ball, per colour
        uint64_t solutions = 0;
        bool complete = true;
        uint64_t nodes = 0;
    };

    // ends[i] = the two balls (cell indices) of colour i.
    PairConnectSolver(const StageBoard& board, std::vector<std::pair<int, int>> ends, Options options);
    PairConnectSolver(const StageBoard& board, std::vector<std::pair<int, int>> ends);

    Result run();

private:
    bool search(int cur);
    bool feasible(int cur);
    bool isOpenEnd(int cell, int cur, int* colour) const;

    const StageBoard& board_;
    std::vector<std::pair<int, int>> ends_;
    Options options_;
    int colours_ = 0;
    std::vector<int> owner_;  // -2 not a cell, -1 empty, else colour
    std::vector<std::vector<int>> paths_;
    int empty_ = 0;
    uint64_t nodes_ = 0;
    Result result_;
    std::vector<int> region_;
    std::vector<int> stack_;
};
