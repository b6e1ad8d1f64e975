#pragma once
// The first Easy stages, drawn by hand so each teaches one thing: stage 1 is the row the
// tutorial hand sweeps (from its left end) and the row above it, one snake; stage 2 a turn;
// stage 3 two colours; stage 4 a dead end that only the cut-back gets out of. Each board
// is given by the solution paths that cover it; the maker proves and hints it like any other.
#include <optional>
#include <vector>

namespace stagedata {

class FirstStageBoards {
public:
    struct Cell {
        int x, y;  // map column, map row from the top
    };
    using Path = std::vector<Cell>;

    // The drawn paths of (mode, number), start panel first, or nothing when that stage is drawn
    // at random.
    static std::optional<std::vector<Path>> find(int mode, int number);
};

}  // namespace stagedata
