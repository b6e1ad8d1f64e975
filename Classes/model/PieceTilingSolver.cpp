/*
 * Finds exact tilings by depth-first search with undo. run() prepares the per-piece tables,
 * rejects piece sets that can't fit by area, and resets the shared state; search() then places one
 * piece per level, recurses, and takes the piece off again. The board is held by reference, so it
 * must outlive the solver.
 */
#include "PieceTilingSolver.h"

PieceTilingSolver::PieceTilingSolver(const StageBoard& freeCells, std::vector<Shape> pieces, Options options)
    : board_(freeCells), pieces_(std::move(pieces)), options_(options) {}

PieceTilingSolver::PieceTilingSolver(const StageBoard& freeCells, std::vector<Shape> pieces)
    : PieceTilingSolver(freeCells, std::move(pieces), Options{}) {}

PieceTilingSolver::Result PieceTilingSolver::run() {
    // A fresh result already says Unsolvable and complete, which is what the early returns below
    // hand back.
    result_ = Result{};
    const size_t n = pieces_.size();
    size_t total = 0;
    firstCell_.assign(n, 0);
    sameAsEarlier_.assign(n, -1);
    for (size_t p = 0; p < n; ++p) {
        const Shape& s = pieces_[p];
        total += s.size();
        if (s.empty()) return result_;  // a piece without cells cannot be placed
        int best = 0;
        for (size_t k = 1; k < s.size(); ++k) {
            const auto& a = s[k];
            const auto& b = s[static_cast<size_t>(best)];
            // Lowest row wins, then lowest column: for offsets (0, 0), (0, -1) the second cell is
            // chosen. Everything before the target cell is already filled, so a piece can only
            // cover the target with this cell.
            if (a.second < b.second || (a.second == b.second && a.first < b.first)) best = static_cast<int>(k);
        }
        firstCell_[p] = best;
        for (size_t q = 0; q < p; ++q) {
            if (pieces_[q] == s) {
                sameAsEarlier_[p] = static_cast<int>(q);
                break;
            }
        }
    }
    freeLeft_ = board_.cellCount();
    if (static_cast<int>(total) != freeLeft_) return result_;  // areas differ: no exact cover
    used_.assign(n, 0);
    filled_.assign(static_cast<size_t>(board_.size()), 0);
    placed_.assign(n, Placement{});
    nodes_ = 0;
    search();
    result_.nodes = nodes_;
    if (result_.solutions > 0) result_.outcome = SolveOutcome::Solved;
    else result_.outcome = result_.complete ? SolveOutcome::Unsolvable : SolveOutcome::GaveUp;
    return result_;
}

bool PieceTilingSolver::search() {
    // Running out of budget stops the search but keeps solutions found so far, so run() can still
    // report Solved with complete false.
    if (++nodes_ > options_.nodeLimit) {
        result_.complete = false;
        return true;
    }
    if (freeLeft_ == 0) {
        if (result_.solutions == 0) result_.placements = placed_;
        ++result_.solutions;
        return result_.solutions >= options_.solutionCap;
    }
    // A target always exists here, since freeLeft_ is above zero.
    int target = -1;
    for (int i = 0; i < board_.size(); ++i) {
        if (board_.isCell(i) && !filled_[static_cast<size_t>(i)]) {
            target = i;
            break;
        }
    }
    const int tx = board_.xOf(target), ty = board_.yOf(target);
    for (size_t p = 0; p < pieces_.size(); ++p) {
        if (used_[p]) continue;
        // Identical pieces are interchangeable: try the first unused one only.
        const int same = sameAsEarlier_[p];
        if (same >= 0 && !used_[static_cast<size_t>(same)]) continue;
        const Shape& s = pieces_[p];
        const auto& f = s[static_cast<size_t>(firstCell_[p])];
        // Shifts the anchor so that the piece's first cell lands on the target: target (3, 2) with
        // first cell (0, -1) puts the anchor at (3, 3).
        const int ax = tx - f.first, ay = ty - f.second;
        bool fits = true;
        for (const auto& c : s) {
            const int x = ax + c.first, y = ay + c.second;
            if (!board_.isCell(x, y) || filled_[static_cast<size_t>(board_.index(x, y))]) {
                fits = false;
                break;
            }
        }
        if (!fits) continue;
        for (const auto& c : s) filled_[static_cast<size_t>(board_.index(ax + c.first, ay + c.second))] = 1;
        used_[p] = 1;
        placed_[p] = {static_cast<int>(p), ax, ay};
        freeLeft_ -= static_cast<int>(s.size());
        const bool stop = search();
        // Undone even when stopping. placed_ needs no undo: a full tiling uses every piece, so
        // each entry has been rewritten by then.
        freeLeft_ += static_cast<int>(s.size());
        used_[p] = 0;
        for (const auto& c : s) filled_[static_cast<size_t>(board_.index(ax + c.first, ay + c.second))] = 0;
        if (stop) return true;
    }
    return false;
}
