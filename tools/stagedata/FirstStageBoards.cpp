#include "stagedata/FirstStageBoards.h"

namespace stagedata {

std::optional<std::vector<FirstStageBoards::Path>> FirstStageBoards::find(int mode, int number) {
    if (mode != 1) return std::nullopt;
    switch (number) {
        case 1:
            // Right along the bottom row, up, and back along the row above.
            return std::vector<Path>{
                {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}}};
        case 2:
            // Along the bottom row and up the right-hand column: one turn.
            return std::vector<Path>{{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}}};
        case 3:
            // Two colours share a 4 x 3 block from opposite corners.
            return std::vector<Path>{{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}},
                                     {{3, 4}, {2, 4}, {1, 4}, {0, 4}, {0, 3}, {1, 3}, {2, 3}}};
        case 4:
            // The snake of stage 1 runs into the pocket at (2, 2) with two cells left over;
            // the way through goes up first.
            return std::vector<Path>{
                {{0, 4}, {0, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {3, 3}, {2, 3}, {2, 2}}};
        default:
            return std::nullopt;
    }
}

}  // namespace stagedata
