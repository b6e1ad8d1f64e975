/*
 * Keeps the shapes in one fixed table and derives everything else from it on request. Each shape
 * query starts at baseCells, so an invalid type simply becomes an empty cell list further along:
 * size gives {0, 0}, and rotatedCells and boardOffsets give empty lists. List order is kept from
 * the table through to the board offsets, because the first cell of the rotated list serves as the
 * anchor.
 */
#include "PieceCatalogue.h"

#include <algorithm>

namespace {
using Cell = PieceCatalogue::Cell;

// The position in the outer list is the type number, so rows can't be reordered, and their number
// must match typeCount or baseCells would index past the end. The order inside a row matters too:
// type 15 has no cell at (0, 0) and is anchored at its first entry, (0, 1).
const std::vector<std::vector<Cell>>& table() {
    static const std::vector<std::vector<Cell>> shapes = {
        {{0, 0}},                                                                  // 0
        {{0, 0}},                                                                  // 1
        {{0, 0}, {0, 1}, {1, 1}},                                                  // 2
        {{0, 0}, {0, 1}},                                                          // 3
        {{0, 0}, {1, 0}, {2, 0}},                                                  // 4
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}},                                          // 5
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}},                                          // 6
        {{0, 0}, {0, 1}, {0, 2}, {1, 1}},                                          // 7
        {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}},                                  // 8
        {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}},                          // 9
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}},                                  // 10
        {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},                  // 11
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}},          // 12
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},  // 13
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},                                          // 14
        {{0, 1}, {1, 0}, {1, 1}, {2, 0}},                                          // 15
        {{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}},                                  // 16
        {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},                                  // 17
        {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},                                  // 18
        {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}},                                  // 19
        {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}},                                  // 20
        {{0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}},          // 21
        {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}},          // 22
        {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}},  // 23
        {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}},          // 24
        {{0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}},                  // 25
        {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}},          // 26
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 1}},                          // 27
        {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}},                          // 28
        {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}},  // 29
        {{0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 3}},                          // 30
    };
    return shapes;
}
}  // namespace

bool PieceCatalogue::isValidRotation(int rotation) {
    return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
}

const std::vector<Cell>& PieceCatalogue::baseCells(int type) {
    // A static empty list, so that the returned reference stays valid for an invalid type as well.
    static const std::vector<Cell> none;
    return isValidType(type) ? table()[static_cast<size_t>(type)] : none;
}

Cell PieceCatalogue::size(int type) {
    int w = 0, h = 0;
    for (const Cell& c : baseCells(type)) {
        // A cell is named by its lower corner, hence the + 1: type 6 reaches x = 1 and y = 2,
        // which gives {2, 3}.
        w = std::max(w, c.first + 1);
        h = std::max(h, c.second + 1);
    }
    return {w, h};
}

std::vector<Cell> PieceCatalogue::rotatedCells(int type, int rotation) {
    std::vector<Cell> out;
    for (const Cell& c : baseCells(type)) {
        const int x = c.first, y = c.second;
        // Turning a unit square moves a different corner to the lower left, which the - 1 terms
        // make up for: at 90, cell (2, 0) becomes (0, -3), not (0, -2). An angle other than 90,
        // 180 or 270 leaves the cells unturned.
        switch (rotation) {
        case 90: out.emplace_back(y, -x - 1); break;
        case 180: out.emplace_back(-x - 1, -y - 1); break;
        case 270: out.emplace_back(-y - 1, x); break;
        default: out.emplace_back(x, y); break;
        }
    }
    return out;
}

std::vector<Cell> PieceCatalogue::boardOffsets(int type, int rotation) {
    std::vector<Cell> cells = rotatedCells(type, rotation);
    std::vector<Cell> out;
    if (cells.empty()) return out;
    const Cell a = cells.front();
    // Type 2 at 90 has the cells (0, -1), (1, -1), (1, -2), which become (0, 0), (1, 0), (1, 1).
    // Offsets can be negative, as at rotation 0, where its second cell gives (0, -1).
    for (const Cell& c : cells) out.emplace_back(c.first - a.first, -(c.second - a.second));
    return out;
}
