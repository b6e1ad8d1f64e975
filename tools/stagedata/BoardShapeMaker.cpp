/*
 * Fills a rectangle on the map, then takes cells away until the wanted number is left, undoing
 * each removal that spoils the board and giving up after too many fruitless rounds. The stage
 * maker seeds `rng` from the stage's file name, so adding or reordering draws here changes the
 * stages.
 */
#include "stagedata/BoardShapeMaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Random.h"

namespace stagedata {

namespace {

enum class Symmetry { None, MirrorX, MirrorY, Point };

struct Frame {
    int x0, y0, w, h;
};

// The cell and its image within the frame. In a frame 5 wide under MirrorX, x = 1 pairs with 3,
// while x = 2 is its own image and stays alone.
std::vector<int> orbit(const StageBoard& b, const Frame& f, Symmetry sym, int cell) {
    const int x = b.xOf(cell) - f.x0, y = b.yOf(cell) - f.y0;
    std::vector<int> out{cell};
    auto add = [&](int ox, int oy) {
        const int i = b.index(ox + f.x0, oy + f.y0);
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    };
    switch (sym) {
    case Symmetry::MirrorX: add(f.w - 1 - x, y); break;
    case Symmetry::MirrorY: add(x, f.h - 1 - y); break;
    case Symmetry::Point: add(f.w - 1 - x, f.h - 1 - y); break;
    case Symmetry::None: break;
    }
    return out;
}

bool acceptable(const StageBoard& b) {
    if (!b.isConnected()) return false;
    int singles = 0;
    for (int c : b.cells()) {
        int nb[4];
        const int n = b.neighbours(c, nb);
        if (n == 0) return false;
        if (n == 1) ++singles;
    }
    // A cell with one neighbour has to end a path, and a single path has two ends.
    return singles <= 2;
}

}  // namespace

std::optional<StageBoard> BoardShapeMaker::make(engine::Random& rng, int mapWidth, int mapHeight, int cells) {
    if (cells < 2 || cells > mapWidth * mapHeight) return std::nullopt;

    // The rectangle the shape is carved from: not much bigger than the board, and not
    // a thin strip unless the board is tiny.
    std::vector<Frame> frames;
    // For 10 cells the slack is 3: a 3 x 4 frame qualifies, a 4 x 4 one is too big.
    const int slack = std::max(2, static_cast<int>(std::lround(cells * 0.3)));
    for (int w = 2; w <= mapWidth; ++w) {
        for (int h = 2; h <= mapHeight; ++h) {
            const int area = w * h;
            if (area < cells || area - cells > slack) continue;
            if (std::abs(w - h) > 3) continue;
            frames.push_back({0, 0, w, h});
        }
    }
    if (frames.empty()) return std::nullopt;
    Frame f = rng.pick(frames);
    f.x0 = rng.uniform(0, mapWidth - f.w);
    f.y0 = rng.uniform(0, mapHeight - f.h);

    StageBoard board(mapWidth, mapHeight);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) board.setCell(f.x0 + x, f.y0 + y, true);

    const Symmetry choices[] = {Symmetry::None, Symmetry::MirrorX, Symmetry::MirrorY, Symmetry::Point,
                                Symmetry::MirrorX, Symmetry::Point};
    Symmetry sym = choices[rng.uniform(0, 5)];
    const double holeShare = rng.uniform(0, 2) * 0.25;  // 0, 0.25 or 0.5 of the removals are holes

    int left = f.w * f.h - cells;
    int misses = 0;
    while (left > 0) {
        const bool wantHole = rng.chance(holeShare);
        std::vector<int> candidates;
        for (int c : board.cells()) {
            int nb[4];
            // A cell beside a hole has fewer than four neighbours, so an outline draw can also
            // widen a hole.
            const bool interior = board.neighbours(c, nb) == 4;
            if (interior == wantHole) candidates.push_back(c);
        }
        rng.shuffle(candidates);
        bool removed = false;
        for (int c : candidates) {
            const std::vector<int> set = orbit(board, f, sym, c);
            if (static_cast<int>(set.size()) > left) continue;
            for (int i : set) board.setCell(i, false);
            if (acceptable(board)) {
                left -= static_cast<int>(set.size());
                removed = true;
                break;
            }
            // Restores exactly what was taken: images leave together, so both were still on the
            // board.
            for (int i : set) board.setCell(i, true);
        }
        // Misses add up across successes: symmetry goes at the second, the whole draw at the
        // sixth. Under MirrorX with an even width no cell is its own image, so a single leftover
        // cell has to wait for that switch.
        if (!removed) {
            // Odd leftovers or a stuck symmetric draw: finish without symmetry.
            if (sym != Symmetry::None && ++misses >= 2) sym = Symmetry::None;
            else if (sym == Symmetry::None && ++misses >= 6) return std::nullopt;
        }
    }
    return board;
}

}  // namespace stagedata
