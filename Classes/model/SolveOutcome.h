#pragma once
// What a solver run ended with.
enum class SolveOutcome {
    Solved,      // at least one solution was found
    Unsolvable,  // the whole search space was tried and holds no solution
    GaveUp,      // the node budget ran out before any solution was found
};

const char* toString(SolveOutcome outcome);
