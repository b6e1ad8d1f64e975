#pragma once
// The block-fit game's 31 piece shapes and its fixed rotations. Shapes are lists of
// unit cells (x, y) with y upwards, as the game stores them; a rotation turns them
// clockwise about the origin corner, and the first rotated cell is the anchor. On the
// board (rows counted downwards) a rotated cell (x, y) lands on
// (anchorColumn + x - ax, anchorRow - (y - ay)).
#include <utility>
#include <vector>

class PieceCatalogue {
public:
    using Cell = std::pair<int, int>;
    static constexpr int typeCount = 31;

    static bool isValidType(int type) { return type >= 0 && type < typeCount; }
    static bool isValidRotation(int rotation);
    // Cells at rotation 0, in the game's list order.
    static const std::vector<Cell>& baseCells(int type);
    // Bounding box (W, H) at rotation 0.
    static Cell size(int type);
    // Cells after the game's rotation formula, in list order (first = anchor).
    static std::vector<Cell> rotatedCells(int type, int rotation);
    // Board offsets (column, row) of every cell relative to the anchor's board cell.
    static std::vector<Cell> boardOffsets(int type, int rotation);
};
