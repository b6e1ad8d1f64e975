#pragma once
// A board as the solvers see it: a width x height rectangle of map positions, each
// either a board cell or not. Cells are addressed by index y * width + x, with x the
// map column and y the map row counted from the top, as in the game's tile maps.
#include <cstddef>
#include <cstdint>
#include <vector>

class StageBoard {
public:
    StageBoard() = default;
    StageBoard(int width, int height, bool filled = false);

    int width() const { return width_; }
    int height() const { return height_; }
    int size() const { return width_ * height_; }
    int index(int x, int y) const { return y * width_ + x; }
    int xOf(int i) const { return i % width_; }
    int yOf(int i) const { return i / width_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    bool isCell(int i) const { return i >= 0 && i < size() && cells_[static_cast<size_t>(i)] != 0; }
    bool isCell(int x, int y) const { return inside(x, y) && cells_[static_cast<size_t>(index(x, y))] != 0; }
    void setCell(int x, int y, bool on);
    void setCell(int i, bool on) { cells_[static_cast<size_t>(i)] = on ? 1 : 0; }

    int cellCount() const;
    std::vector<int> cells() const;
    // One value per map position: onCell for a board cell, offCell elsewhere (the solvers'
    // owner table before anything is placed).
    std::vector<int> marks(int onCell, int offCell) const;
    // How many board-cell neighbours of cell i carry `value` in such a table.
    int neighboursMarked(int i, const std::vector<int>& marks, int value) const;

    // Board-cell neighbours of cell i in the order left, right, up, down; returns how many.
    int neighbours(int i, int out[4]) const;
    bool adjacent(int a, int b) const;
    // True when all cells form one orthogonally connected piece (an empty board counts).
    bool isConnected() const;
    // Chessboard colour of a position; a path alternates colours at every step.
    int parity(int i) const { return (xOf(i) + yOf(i)) & 1; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> cells_;
};
