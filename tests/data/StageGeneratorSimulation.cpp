/*
 * Plays one random attempt at a stage: draw holes, test the shape, place a start per colour, then
 * grow the paths until no cell is empty or they are stuck. An attempt resets the board, holes and
 * paths but not the random generator, so repeated attempts on one object continue the same random
 * sequence. Holes and colours together decide which cells are empty. The walk also reads stored
 * neighbour counts, which must be computed after the starts are placed and refreshed between
 * rounds.
 */
#include "StageGeneratorSimulation.h"

#include <algorithm>
#include <cmath>

bool StageGeneratorSimulation::isCell(Pt p) const {
    return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_ && !isHole(p);
}

bool StageGeneratorSimulation::isHole(Pt p) const {
    return std::find(holes_.begin(), holes_.end(), p) != holes_.end();
}

int StageGeneratorSimulation::emptyCount() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) n += isEmptyCell({x, y});
    return n;
}

// Adds holes that keep clear of those present at the call. Holes drawn within the same call do not
// exclude each other, so they may touch. A zero or negative count succeeds without a draw, which
// covers the case where the holes around the last panel already meet the request.
bool StageGeneratorSimulation::addSpace(int count) {
    if (count <= 0) return true;
    // Candidates: board cells in scan order, away from the holes that exist now.
    std::vector<Pt> candidates;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            bool excluded = false;
            // Diagonal neighbours count as near: a hole at (2, 2) rules out x 1 to 3 and y 1 to 3.
            for (const Pt& h : holes_) excluded = excluded || (std::abs(h.x - x) <= 1 && std::abs(h.y - y) <= 1);
            if (!excluded) candidates.push_back({x, y});
        }
    }
    // The redraw loop below ends only because there are at least as many distinct candidates as
    // holes to place.
    if (static_cast<int>(candidates.size()) < count) return false;
    for (int k = 0; k < count; ++k) {
        Pt p;
        do {
            p = candidates[static_cast<size_t>(uniform(0, static_cast<int>(candidates.size()) - 1))];
        } while (isHole(p));
        holes_.push_back(p);
    }
    return true;
}

void StageGeneratorSimulation::evaluate() {
    evaluate_.assign(static_cast<size_t>(width_ * height_), 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pt n[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            int e = 0;
            for (const Pt& q : n) e += isEmptyCell(q);
            evaluate_[static_cast<size_t>(y * width_ + x)] = e;
        }
    }
}

// Extends one path by a single cell, or returns false and leaves it unchanged. It prefers the
// empty neighbour with the fewest empty neighbours of its own, so cells that are running out of
// exits are taken first.
bool StageGeneratorSimulation::step(int path) {
    const Pt h = paths_[static_cast<size_t>(path)].back();
    const Pt order[4] = {{h.x - 1, h.y}, {h.x + 1, h.y}, {h.x, h.y - 1}, {h.x, h.y + 1}};
    std::vector<Pt> cands;
    int best = 100;
    for (const Pt& q : order) {
        if (!isEmptyCell(q)) continue;
        cands.push_back(q);
        // The minimum covers the reserved last cells too. If only a reserved cell has the lowest
        // count, the filter below leaves nothing and the step fails.
        best = std::min(best, evaluate_[static_cast<size_t>(q.y * width_ + q.x)]);
    }
    if (cands.empty()) return false;
    const int left = emptyCount();
    std::vector<Pt> kept;
    for (const Pt& q : cands) {
        if (evaluate_[static_cast<size_t>(q.y * width_ + q.x)] != best) continue;
        // The entry and the last panel stay reserved until they can be the final two cells. With
        // several colours both lie off the board and match nothing.
        if (left > 2 && (q == lastEntry_ || q == lastPanel_)) continue;
        kept.push_back(q);
    }
    if (kept.empty()) return false;
    Pt chosen = kept.front();
    int far = -1;
    for (const Pt& q : kept) {
        // The distance is cut to a whole number, so offsets (3, 0) and (3, 2) from the entry both
        // give 3; on such a tie the earlier neighbour in the order left, right, up, down wins.
        const int e = static_cast<int>(std::sqrt(double((q.x - lastEntry_.x) * (q.x - lastEntry_.x) +
                                                        (q.y - lastEntry_.y) * (q.y - lastEntry_.y))));
        if (e > far) {
            far = e;
            chosen = q;
        }
    }
    colourAt(chosen) = path + 1;
    paths_[static_cast<size_t>(path)].push_back(chosen);
    return true;
}

StageGeneratorSimulation::Outcome StageGeneratorSimulation::attempt(const Row& row, int colours) {
    width_ = row.width;
    height_ = row.height;
    holes_.clear();
    colour_.assign(static_cast<size_t>(width_ * height_), 0);
    paths_.clear();
    lastPanel_ = lastEntry_ = {-100, -100};
    const int W = width_, H = height_;
    const int spaces = uniform(row.spaceMin, row.spaceMax);

    if (colours == 1) {
        if (spaces == 1) {
            // A corner has two neighbours: one becomes the entry and the other the single hole. A
            // border cell off the corners has three, so it costs two holes.
            const Pt corners[4] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}};
            lastPanel_ = corners[uniform(0, 3)];
        } else {
            std::vector<Pt> border;
            // Corners are added by both loops, which makes them twice as likely to be drawn.
            for (int i = 0; i < W; ++i) border.push_back({i, 0}), border.push_back({i, H - 1});
            for (int j = 0; j < H; ++j) border.push_back({0, j}), border.push_back({W - 1, j});
            lastPanel_ = border[static_cast<size_t>(uniform(0, static_cast<int>(border.size()) - 1))];
        }
        std::vector<Pt> around;
        const Pt n[4] = {{lastPanel_.x - 1, lastPanel_.y}, {lastPanel_.x + 1, lastPanel_.y},
                         {lastPanel_.x, lastPanel_.y - 1}, {lastPanel_.x, lastPanel_.y + 1}};
        for (const Pt& q : n)
            if (isEmptyCell(q)) around.push_back(q);
        auto corner = [&](Pt p) { return (p.x == 0 || p.x == W - 1) && (p.y == 0 || p.y == H - 1); };
        // Without this test the draw below would never end, as it repeats until it finds a
        // neighbour that is not a corner.
        if (std::all_of(around.begin(), around.end(), corner)) return Outcome::Stuck;
        do {
            lastEntry_ = around[static_cast<size_t>(uniform(0, static_cast<int>(around.size()) - 1))];
        } while (corner(lastEntry_));
        std::vector<Pt> first;
        for (const Pt& q : around)
            if (!(q == lastEntry_)) first.push_back(q);
        // Closing the other neighbours leaves the entry as the only way into the last panel, a
        // dead end where the path has to finish.
        holes_ = first;
        if (!addSpace(spaces - static_cast<int>(holes_.size()))) return Outcome::Stuck;
    } else if (!addSpace(spaces)) {
        return Outcome::Stuck;
    }

    // Shape test: no cell without an open neighbour, at most one with exactly one.
    int singles = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!isCell({x, y})) continue;
            const Pt n[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            int open = 0;
            for (const Pt& q : n) open += isEmptyCell(q);
            if (open == 0) return Outcome::Retry;
            singles += open == 1;
        }
    }
    // With one colour the last panel already is such a cell, so a second one means a retry.
    if (singles > 1) return Outcome::Retry;

    for (int c = 0; c < colours; ++c) {
        std::vector<Pt> cands;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (isEmptyCell({x, y}) && !(Pt{x, y} == lastPanel_) && !(Pt{x, y} == lastEntry_)) cands.push_back({x, y});
        if (cands.empty()) return Outcome::Retry;
        const Pt p = cands[static_cast<size_t>(uniform(0, static_cast<int>(cands.size()) - 1))];
        colourAt(p) = c + 1;
        paths_.push_back({p});
    }
    evaluate();

    for (int guard = 0; guard < 1000; ++guard) {
        if (colours == 1) {
            const bool ok = step(0);
            if (emptyCount() == 0) return Outcome::Written;
            if (!ok) return Outcome::Retry;
            evaluate();
            continue;
        }
        int failures = 0;
        // Stored counts stay as they were at the start of the round, while emptiness is checked
        // live, so two colours cannot take the same cell.
        for (int c = 0; c < colours; ++c) {
            if (!step(c)) ++failures;
            if (emptyCount() == 0) {
                // Length includes the start panel, so each colour needs at least four steps. The
                // single-colour branch has no such check.
                for (const auto& p : paths_)
                    if (p.size() < 5) return Outcome::Retry;
                return Outcome::Written;
            }
        }
        // A round that goes on has filled at least one cell, so the loop ends by filling the board
        // or by failing.
        if (failures == colours) return Outcome::Retry;
        evaluate();
    }
    return Outcome::Retry;
}
