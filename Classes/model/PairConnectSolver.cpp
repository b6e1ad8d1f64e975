/*
 * Solves the board by depth-first search with undo, extending one colour's path a cell at a time
 * and moving to the next colour when the second ball is reached. run claims all the balls and then
 * calls search, which asks feasible at each step whether the rest can still be filled. The calls
 * share owner_, paths_ and empty_, which must always agree: each step changes them together and
 * takes the change back before trying the next.
 */
#include "PairConnectSolver.h"

#include <algorithm>

namespace {
// Both values lie below every colour number, which lets isOpenEnd reject them with a single
// comparison.
constexpr int kNotCell = -2;
constexpr int kEmpty = -1;
}  // namespace

PairConnectSolver::PairConnectSolver(const StageBoard& board, std::vector<std::pair<int, int>> ends,
                                     Options options)
    : board_(board), ends_(std::move(ends)), options_(options) {}

PairConnectSolver::PairConnectSolver(const StageBoard& board, std::vector<std::pair<int, int>> ends)
    : PairConnectSolver(board, std::move(ends), Options{}) {}

PairConnectSolver::Result PairConnectSolver::run() {
    result_ = Result{};
    colours_ = static_cast<int>(ends_.size());
    const int n = board_.size();
    owner_ = board_.marks(kEmpty, kNotCell);
    empty_ = board_.cellCount();
    paths_.assign(static_cast<size_t>(colours_), {});
    for (int c = 0; c < colours_; ++c) {
        for (int e : {ends_[static_cast<size_t>(c)].first, ends_[static_cast<size_t>(c)].second}) {
            // Both balls are claimed before the search, so no path can run through another
            // colour's ball. The test also catches a colour whose two balls are the same cell,
            // since the first has just taken it.
            if (!board_.isCell(e) || owner_[static_cast<size_t>(e)] != kEmpty) {
                result_.outcome = SolveOutcome::Unsolvable;  // ball off the board or shared
                return result_;
            }
            owner_[static_cast<size_t>(e)] = c;
            --empty_;
        }
        // Only the first ball starts the path; search appends the second when the head stands next
        // to it.
        paths_[static_cast<size_t>(c)].push_back(ends_[static_cast<size_t>(c)].first);
    }
    region_.assign(static_cast<size_t>(n), -1);
    nodes_ = 0;
    // With no colours there is nothing to draw, and only a board without cells counts as solved.
    if (colours_ > 0) search(0);
    else if (empty_ == 0) result_.solutions = 1;
    result_.nodes = nodes_;
    // A solution found before the node limit still counts as Solved. Without one, Unsolvable is
    // claimed only if the search ran to its end.
    if (result_.solutions > 0) result_.outcome = SolveOutcome::Solved;
    else result_.outcome = result_.complete ? SolveOutcome::Unsolvable : SolveOutcome::GaveUp;
    return result_;
}

bool PairConnectSolver::isOpenEnd(int cell, int cur, int* colour) const {
    // The head or the second ball of a colour that is not yet connected.
    const int own = owner_[static_cast<size_t>(cell)];
    // Rejects non-cells, empty cells and finished colours together. Colours after cur have not
    // begun to grow, so both their balls are open ends.
    if (own < cur) return false;
    const auto& p = paths_[static_cast<size_t>(own)];
    if (p.back() == cell || ends_[static_cast<size_t>(own)].second == cell) {
        *colour = own;
        return true;
    }
    return false;
}

// Returns true to stop the whole search, either at the node limit or at the solution cap, and not
// as a sign that a path was found.
bool PairConnectSolver::search(int cur) {
    if (++nodes_ > options_.nodeLimit) {
        result_.complete = false;
        return true;
    }
    if (cur == colours_) {
        if (empty_ != 0) return false;
        // Only the first solution's paths are kept; later ones are just counted, up to the cap.
        if (result_.solutions == 0) result_.paths = paths_;
        ++result_.solutions;
        return result_.solutions >= options_.solutionCap;
    }
    if (!feasible(cur)) return false;
    auto& path = paths_[static_cast<size_t>(cur)];
    const int head = path.back();
    const int target = ends_[static_cast<size_t>(cur)].second;
    int nb[4];
    const int nn = board_.neighbours(head, nb);
    // The target has been owned and left out of empty_ since run, so only the path changes here.
    // If this fails, the moves below are still tried, because the path may need a detour to cover
    // more cells.
    if (board_.adjacent(head, target)) {
        path.push_back(target);
        const bool stop = search(cur + 1);
        path.pop_back();
        if (stop) return true;
    }
    std::pair<int, int> moves[4];
    int mc = 0;
    for (int k = 0; k < nn; ++k) {
        const int c = nb[k];
        if (owner_[static_cast<size_t>(c)] != kEmpty) continue;
        moves[mc++] = {board_.neighboursMarked(c, owner_, kEmpty), c};
    }
    // Cells with the fewest free neighbours come first, as they are the easiest to cut off. The
    // stable sort keeps the board's order for ties, so runs are repeatable.
    std::stable_sort(moves, moves + mc, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int m = 0; m < mc; ++m) {
        const int c = moves[m].second;
        owner_[static_cast<size_t>(c)] = cur;
        path.push_back(c);
        --empty_;
        const bool stop = search(cur);
        ++empty_;
        path.pop_back();
        owner_[static_cast<size_t>(c)] = kEmpty;
        if (stop) return true;
    }
    return false;
}

// Floods each empty region and notes as bits which open colours have their head or their second
// ball on its edge.
bool PairConnectSolver::feasible(int cur) {
    const int n = board_.size();
    std::fill(region_.begin(), region_.end(), -1);
    std::vector<uint64_t> regionHeads, regionTargets;
    for (int s = 0; s < n; ++s) {
        if (owner_[static_cast<size_t>(s)] != kEmpty || region_[static_cast<size_t>(s)] >= 0) continue;
        const int r = static_cast<int>(regionHeads.size());
        uint64_t heads = 0, targets = 0;
        stack_.assign(1, s);
        region_[static_cast<size_t>(s)] = r;
        while (!stack_.empty()) {
            const int c = stack_.back();
            stack_.pop_back();
            int nb[4];
            const int nn = board_.neighbours(c, nb);
            int ways = 0;
            for (int k = 0; k < nn; ++k) {
                const int d = nb[k];
                int colour = -1;
                if (owner_[static_cast<size_t>(d)] == kEmpty) {
                    ++ways;
                    if (region_[static_cast<size_t>(d)] < 0) {
                        region_[static_cast<size_t>(d)] = r;
                        stack_.push_back(d);
                    }
                } else if (isOpenEnd(d, cur, &colour)) {
                    ++ways;
                    if (colour < 64) {
                        if (paths_[static_cast<size_t>(colour)].back() == d) heads |= uint64_t{1} << colour;
                        if (ends_[static_cast<size_t>(colour)].second == d) targets |= uint64_t{1} << colour;
                    }
                }
            }
            if (ways < 2) return false;  // a cell inside a path needs a way in and a way out
        }
        // A region can only be filled by a colour that enters and leaves it. Colours from 64 up
        // have no bit, so with more than 64 colours an empty overlap proves nothing and the test
        // is skipped.
        if ((heads & targets) == 0 && colours_ <= 64) return false;
        regionHeads.push_back(heads);
        regionTargets.push_back(targets);
    }
    // Every open colour must still be able to reach its second ball.
    for (int c = cur; c < colours_ && c < 64; ++c) {
        const int head = paths_[static_cast<size_t>(c)].back();
        const int target = ends_[static_cast<size_t>(c)].second;
        // A head beside its second ball can finish directly and needs no region.
        if (board_.adjacent(head, target)) continue;
        bool ok = false;
        for (size_t r = 0; r < regionHeads.size() && !ok; ++r)
            ok = ((regionHeads[r] & regionTargets[r]) >> c) & 1;
        if (!ok) return false;
    }
    return true;
}
