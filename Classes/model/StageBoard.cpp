/*
 * Stores one byte per map position, row by row, and answers questions about cells and their
 * neighbours. neighbours() does the bounds and cell checks on which neighboursMarked() and
 * isConnected() rely.
 */
#include "StageBoard.h"

#include <cstdlib>

StageBoard::StageBoard(int width, int height, bool filled)
    : width_(width), height_(height), cells_(static_cast<size_t>(width * height), filled ? 1 : 0) {}

// Positions outside the rectangle are ignored here, while the overload taking an index does no
// range check.
void StageBoard::setCell(int x, int y, bool on) {
    if (inside(x, y)) cells_[static_cast<size_t>(index(x, y))] = on ? 1 : 0;
}

int StageBoard::cellCount() const {
    int n = 0;
    for (uint8_t c : cells_) n += c != 0;
    return n;
}

std::vector<int> StageBoard::cells() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (cells_[static_cast<size_t>(i)]) out.push_back(i);
    return out;
}

std::vector<int> StageBoard::marks(int onCell, int offCell) const {
    std::vector<int> out(cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i) out[i] = cells_[i] ? onCell : offCell;
    return out;
}

int StageBoard::neighboursMarked(int i, const std::vector<int>& marks, int value) const {
    int nb[4];
    const int n = neighbours(i, nb);
    int count = 0;
    for (int k = 0; k < n; ++k) count += marks[static_cast<size_t>(nb[k])] == value;
    return count;
}

int StageBoard::neighbours(int i, int out[4]) const {
    const int x = xOf(i), y = yOf(i);
    int n = 0;
    // Testing coordinates rather than i - 1 or i + 1 keeps rows from wrapping: at width 5, cell 4
    // is (4, 0), and index 5 is (0, 1), not its right neighbour.
    if (isCell(x - 1, y)) out[n++] = i - 1;
    if (isCell(x + 1, y)) out[n++] = i + 1;
    if (isCell(x, y - 1)) out[n++] = i - width_;
    if (isCell(x, y + 1)) out[n++] = i + width_;
    return n;
}

bool StageBoard::adjacent(int a, int b) const {
    // Compares positions only; neither needs to be a board cell, and a position isn't adjacent to
    // itself.
    return std::abs(xOf(a) - xOf(b)) + std::abs(yOf(a) - yOf(b)) == 1;
}

bool StageBoard::isConnected() const {
    const std::vector<int> all = cells();
    if (all.empty()) return true;
    std::vector<uint8_t> seen(static_cast<size_t>(size()), 0);
    std::vector<int> stack{all.front()};
    seen[static_cast<size_t>(all.front())] = 1;
    int reached = 0;
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        ++reached;
        int nb[4];
        const int n = neighbours(c, nb);
        for (int k = 0; k < n; ++k) {
            if (!seen[static_cast<size_t>(nb[k])]) {
                // Marked when pushed, not when popped, so a cell enters the stack once and reached
                // counts it once.
                seen[static_cast<size_t>(nb[k])] = 1;
                stack.push_back(nb[k]);
            }
        }
    }
    return reached == static_cast<int>(all.size());
}
