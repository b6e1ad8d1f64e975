#pragma once
// Searches a block-fit board: place every given piece (fixed shape, fixed rotation,
// as board offsets from its anchor cell) on the free cells so that the pieces cover
// the free cells exactly, without overlap. The first free cell in reading order is
// always filled next, by the top-left cell of some piece not yet placed.
#include <cstdint>
#include <utility>
#include <vector>

#include "SolveOutcome.h"
#include "StageBoard.h"

class PieceTilingSolver {
public:
    using Shape = std::vector<std::pair<int, int>>;  // (column, row) offsets from the anchor

    struct Options {
        uint64_t nodeLimit = 4'000'000;
        uint64_t solutionCap = 1;
    };

    struct Placement {
        int piece = 0;   // index into the piece list
        int column = 0;  // board cell of the anchor
        int row = 0;
    };

    struct Result {
        SolveOutcome outcome = SolveOutcome::Unsolvable;
        std::vector<Placement> placements;  // one per piece, in piece order
        uint64_t solutions = 0;  // tilings that differ in which cells each piece kind takes
        bool complete = true;
        uint64_t nodes = 0;
    };

    // `freeCells`: the board cells that the pieces must cover (pre-filled cells removed).
    PieceTilingSolver(const StageBoard& freeCells, std::vector<Shape> pieces, Options options);
    PieceTilingSolver(const StageBoard& freeCells, std::vector<Shape> pieces);

    Result run();

private:
    bool search();

    const StageBoard& board_;
    std::vector<Shape> pieces_;
    Options options_;
    std::vector<int> firstCell_;      // index into the shape of its top-left cell
    std::vector<int> sameAsEarlier_;  // earlier piece with the identical shape, or -1
    std::vector<uint8_t> used_;
    std::vector<uint8_t> filled_;
    std::vector<Placement> placed_;
    int freeLeft_ = 0;
    uint64_t nodes_ = 0;
    Result result_;
};
