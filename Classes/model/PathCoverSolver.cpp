/*
 * Covers the board with one path per start cell, where the end of each path is left open. run
 * places the starts and any fixed beginnings, then search extends or ends one path at a time and
 * takes each step back afterwards. Before branching, feasible rejects positions whose empty
 * regions cannot be filled, with matchRegions and augment giving each region a head of its own.
 * owner_, paths_, empty_ and the active flags are shared by all these calls and must be restored
 * exactly. coverFaults and checkCover use none of this state and judge a given set of paths on
 * their own.
 */
#include "PathCoverSolver.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <utility>

#include "engine/base/Random.h"

namespace {
constexpr int kNotCell = -2;
constexpr int kEmpty = -1;
}  // namespace

PathCoverSolver::PathCoverSolver(const StageBoard& board, std::vector<int> starts, Options options)
    : board_(board), starts_(std::move(starts)), options_(std::move(options)) {}

PathCoverSolver::PathCoverSolver(const StageBoard& board, std::vector<int> starts)
    : PathCoverSolver(board, std::move(starts), Options{}) {}

PathCoverSolver::Result PathCoverSolver::run() {
    result_ = Result{};
    pathCount_ = static_cast<int>(starts_.size());
    const int n = board_.size();
    // Sets of path heads are kept as bits of one 64-bit word, hence the limit of 64.
    if (pathCount_ == 0 || pathCount_ > 64) {
        result_.outcome = SolveOutcome::Unsolvable;
        return result_;
    }
    owner_ = board_.marks(kEmpty, kNotCell);
    empty_ = board_.cellCount();
    paths_.assign(static_cast<size_t>(pathCount_), {});
    // Gives cell c to path j if it is a free board cell next to the path's last one. A path's
    // first cell has no neighbour to check.
    auto take = [&](int j, int c) {
        if (!board_.isCell(c) || owner_[static_cast<size_t>(c)] != kEmpty) return false;
        const auto& p = paths_[static_cast<size_t>(j)];
        if (!p.empty() && !board_.adjacent(p.back(), c)) return false;
        owner_[static_cast<size_t>(c)] = j;
        paths_[static_cast<size_t>(j)].push_back(c);
        --empty_;
        return true;
    };
    // All the starts are claimed before any prefix is laid, so a prefix running over another
    // path's start is refused.
    for (int j = 0; j < pathCount_; ++j) {
        if (!take(j, starts_[static_cast<size_t>(j)])) {
            result_.outcome = SolveOutcome::Unsolvable;  // start off the board or shared
            return result_;
        }
    }
    if (options_.prefixes.size() > static_cast<size_t>(pathCount_)) {
        result_.outcome = SolveOutcome::Unsolvable;
        return result_;
    }
    // A prefix holds the cells after the start. Repeating the start in it would fail, as that cell
    // is already taken. There may be fewer prefixes than paths.
    for (size_t j = 0; j < options_.prefixes.size(); ++j) {
        for (int c : options_.prefixes[j]) {
            if (!take(static_cast<int>(j), c)) {
                result_.outcome = SolveOutcome::Unsolvable;  // the fixed beginning is no path
                return result_;
            }
        }
    }
    // An active path may still grow; search clears the flag when it decides that a path ends.
    active_.assign(static_cast<size_t>(pathCount_), 1);
    activeCount_ = pathCount_;
    region_.assign(static_cast<size_t>(n), -1);
    nodes_ = 0;
    search();
    result_.nodes = nodes_;
    if (result_.solutions > 0) {
        result_.outcome = SolveOutcome::Solved;
    } else {
        result_.outcome = result_.complete ? SolveOutcome::Unsolvable : SolveOutcome::GaveUp;
    }
    return result_;
}

// Lists the free cells beside the path's head, each with the number of its own free neighbours,
// which search uses for ordering. Returns how many were written, at most 4.
int PathCoverSolver::collectMoves(int path, std::pair<int, int> moves[4]) const {
    const int head = paths_[static_cast<size_t>(path)].back();
    int nb[4];
    const int nn = board_.neighbours(head, nb);
    int mc = 0;
    for (int k = 0; k < nn; ++k) {
        const int c = nb[k];
        if (owner_[static_cast<size_t>(c)] != kEmpty) continue;
        moves[mc++] = {board_.neighboursMarked(c, owner_, kEmpty), c};
    }
    return mc;
}

// Returns true to end the whole search, at the node limit or the solution cap. False means this
// branch is used up and the caller should try its next choice.
bool PathCoverSolver::search() {
    if (++nodes_ > options_.nodeLimit) {
        result_.complete = false;
        return true;
    }
    // Length counts cells including the start, so the least useful value is 1.
    const size_t minLen = static_cast<size_t>(std::max(1, options_.minPathLength));
    // Once every cell is covered the paths end where they stand, whether or not they were marked
    // as ended. A path that is too short spoils the cover.
    if (empty_ == 0) {
        for (const auto& p : paths_)
            if (p.size() < minLen) return false;
        if (result_.solutions == 0) result_.paths = paths_;
        ++result_.solutions;
        return result_.solutions >= options_.solutionCap;
    }
    // Empty cells remain here, so with no growing path left nobody could fill them.
    if (activeCount_ == 0 || !feasible()) return false;

    // Branch on the growing path with the fewest choices: each next cell, or ending it.
    int cur = -1, curOptions = 100;
    bool curCanStop = false;
    std::pair<int, int> curMoves[4];
    int curCount = 0;
    for (int j = 0; j < pathCount_; ++j) {
        if (!active_[static_cast<size_t>(j)]) continue;
        std::pair<int, int> moves[4];
        const int mc = collectMoves(j, moves);
        // Ending the last growing path only helps when nothing is left, handled above.
        const bool canStop = paths_[static_cast<size_t>(j)].size() >= minLen && activeCount_ > 1;
        const int options = mc + (canStop ? 1 : 0);
        // This path can neither move nor end: it is too short and stuck, or it is the last one
        // growing while cells remain.
        if (options == 0) return false;
        if (options < curOptions) {
            cur = j;
            curOptions = options;
            curCanStop = canStop;
            curCount = mc;
            std::copy(moves, moves + mc, curMoves);
            // A forced step cannot be beaten, so the other paths need no look. At least one path
            // is active here and has at most 5 options, so cur is always set.
            if (options == 1) break;
        }
    }
    // Shuffling before the stable sort changes the order only among cells with equally many free
    // neighbours; the tightest cells still come first.
    if (options_.random && curCount > 1) {
        std::vector<std::pair<int, int>> v(curMoves, curMoves + curCount);
        options_.random->shuffle(v);
        std::copy(v.begin(), v.end(), curMoves);
    }
    std::stable_sort(curMoves, curMoves + curCount, [](const auto& a, const auto& b) { return a.first < b.first; });

    // The reference stays valid through the recursion because paths_ itself is never resized
    // during the search.
    std::vector<int>& path = paths_[static_cast<size_t>(cur)];
    for (int m = 0; m < curCount; ++m) {
        const int c = curMoves[m].second;
        owner_[static_cast<size_t>(c)] = cur;
        path.push_back(c);
        --empty_;
        const bool stop = search();
        ++empty_;
        path.pop_back();
        owner_[static_cast<size_t>(c)] = kEmpty;
        if (stop) return true;
    }
    // Ending the path is tried after all its moves. The choices exclude one another, since the
    // path either goes on to a given cell or has no further cell, so no cover is counted twice.
    if (curCanStop) {
        active_[static_cast<size_t>(cur)] = 0;
        --activeCount_;
        const bool stop = search();
        ++activeCount_;
        active_[static_cast<size_t>(cur)] = 1;
        if (stop) return true;
    }
    return false;
}

// Floods each empty region and tests whether the growing paths could still fill it. A false answer
// is certain; true only means that no contradiction was found.
bool PathCoverSolver::feasible() {
    const int n = board_.size();
    std::fill(region_.begin(), region_.end(), -1);
    regionHeads_.clear();
    int regions = 0;
    for (int s = 0; s < n; ++s) {
        if (owner_[static_cast<size_t>(s)] != kEmpty || region_[static_cast<size_t>(s)] >= 0) continue;
        const int r = regions++;
        uint64_t heads = 0;
        int count[2] = {0, 0};
        int deadEnds = 0;
        stack_.clear();
        stack_.push_back(s);
        region_[static_cast<size_t>(s)] = r;
        while (!stack_.empty()) {
            const int c = stack_.back();
            stack_.pop_back();
            // Neighbouring cells have opposite parity, as on a chessboard, so a path alternates
            // between the two counts.
            ++count[board_.parity(c)];
            int nb[4];
            const int nn = board_.neighbours(c, nb);
            int ways = 0;
            for (int k = 0; k < nn; ++k) {
                const int d = nb[k];
                const int own = owner_[static_cast<size_t>(d)];
                if (own == kEmpty) {
                    ++ways;
                    if (region_[static_cast<size_t>(d)] < 0) {
                        region_[static_cast<size_t>(d)] = r;
                        stack_.push_back(d);
                    }
                } else if (own >= 0 && active_[static_cast<size_t>(own)] &&
                           paths_[static_cast<size_t>(own)].back() == d) {
                    // Only the head of a growing path is a way in; the bodies of paths and the
                    // heads of ended ones are walls.
                    ++ways;
                    heads |= uint64_t{1} << own;
                }
            }
            // No way in at all means the cell can never be covered.
            if (ways == 0) return false;
            if (ways == 1) ++deadEnds;  // only a path end can sit here
        }
        if (heads == 0) return false;
        const int headCount = std::popcount(heads);
        // Each path ends once, so a region with three dead ends and two heads cannot be filled.
        if (deadEnds > headCount) return false;
        if (headCount == 1) {
            // One path must run through the whole region: its first cell has the colour
            // opposite to the head, so that colour holds as many cells or one more.
            const int h = paths_[static_cast<size_t>(std::countr_zero(heads))].back();
            const int ph = board_.parity(h);
            // With a head of parity 0, five cells run 1, 0, 1, 0, 1, which gives 3 - 2 = 1, and
            // four cells give 2 - 2 = 0. Any other difference cannot be walked by one path.
            const int diff = count[1 - ph] - count[ph];
            if (diff != 0 && diff != 1) return false;
        }
        regionHeads_.push_back(heads);
    }
    // A cheap count before the matching: more regions than growing paths can never work.
    if (regions > activeCount_) return false;
    return matchRegions(regions);
}

bool PathCoverSolver::matchRegions(int regionCount) {
    // Each path head can walk into one region only, so regions need distinct heads.
    headRegion_.assign(static_cast<size_t>(pathCount_), -1);
    std::vector<uint8_t> seen(static_cast<size_t>(pathCount_));
    for (int r = 0; r < regionCount; ++r) {
        // Cleared for each region, because seen only guards a single search for a free head.
        std::fill(seen.begin(), seen.end(), 0);
        if (!augment(r, seen)) return false;
    }
    return true;
}

// Finds a head for the region, moving earlier choices if needed. Say region 0 holds head 0 and
// could also use head 1, while region 1 touches only head 0: region 1 asks region 0 to move, it
// takes head 1, and head 0 becomes free.
bool PathCoverSolver::augment(int region, std::vector<uint8_t>& seen) {
    uint64_t heads = regionHeads_[static_cast<size_t>(region)];
    while (heads) {
        const int j = std::countr_zero(heads);
        // Drops the lowest set bit, the head just read.
        heads &= heads - 1;
        if (seen[static_cast<size_t>(j)]) continue;
        // Marked before the recursive call, so a chain of regions giving way cannot come back to
        // the same head and run forever.
        seen[static_cast<size_t>(j)] = 1;
        const int other = headRegion_[static_cast<size_t>(j)];
        if (other < 0 || augment(other, seen)) {
            headRegion_[static_cast<size_t>(j)] = region;
            return true;
        }
    }
    return false;
}

std::vector<PathCoverSolver::CoverFault> PathCoverSolver::coverFaults(const StageBoard& board,
                                                                      const std::vector<int>& starts,
                                                                      const std::vector<std::vector<int>>& paths) {
    using Kind = CoverFault::Kind;
    std::vector<CoverFault> faults;
    if (paths.size() != starts.size()) {
        // Starts and paths are paired by index, so with different counts the further checks would
        // mean nothing.
        faults.push_back({Kind::PathCount});
        return faults;
    }
    std::vector<uint8_t> seen(static_cast<size_t>(board.size()), 0);
    for (size_t j = 0; j < paths.size(); ++j) {
        const auto& p = paths[j];
        const int path = static_cast<int>(j);
        // An empty path counts as a wrong start, and testing for it first keeps front() from being
        // called on it.
        if (p.empty() || p.front() != starts[j]) faults.push_back({Kind::WrongStart, path});
        for (size_t k = 0; k < p.size(); ++k) {
            const int c = p[k], step = static_cast<int>(k);
            if (!board.isCell(c)) {
                // Such a cell must not be used as an index into seen, so its other checks are
                // skipped.
                faults.push_back({Kind::OffBoard, path, step});
                continue;
            }
            // Cells are marked across all paths, so this reports a cell met again by another path
            // or by the same one.
            if (seen[static_cast<size_t>(c)]) faults.push_back({Kind::Shared, path, step, c});
            seen[static_cast<size_t>(c)] = 1;
            // After a cell off the board there is no position to step from.
            if (k > 0 && board.isCell(p[k - 1]) && !board.adjacent(p[k - 1], c))
                faults.push_back({Kind::Jump, path, step, c});
        }
    }
    for (int c : board.cells())
        if (!seen[static_cast<size_t>(c)]) faults.push_back({Kind::Uncovered, -1, -1, c});
    return faults;
}

// Describes the first fault coverFaults lists, or returns an empty string when there is none.
// Faults come path by path and uncovered cells last, so a missing cell is named only when the
// paths themselves hold up.
std::string PathCoverSolver::checkCover(const StageBoard& board, const std::vector<int>& starts,
                                        const std::vector<std::vector<int>>& paths) {
    const auto faults = coverFaults(board, starts, paths);
    if (faults.empty()) return {};
    const CoverFault& f = faults.front();
    // Faults without a cell carry a negative index, which must not reach xOf or yOf; their
    // messages do not use x and y. Path numbers in the messages count from 1.
    const int x = f.cell >= 0 ? board.xOf(f.cell) : 0, y = f.cell >= 0 ? board.yOf(f.cell) : 0;
    char buf[160];
    switch (f.kind) {
        case CoverFault::Kind::PathCount:
            std::snprintf(buf, sizeof buf, "%zu paths for %zu start panels", paths.size(), starts.size());
            break;
        case CoverFault::Kind::WrongStart:
            std::snprintf(buf, sizeof buf, "path %d does not begin at its start panel", f.path + 1);
            break;
        case CoverFault::Kind::OffBoard: std::snprintf(buf, sizeof buf, "path %d leaves the board", f.path + 1); break;
        case CoverFault::Kind::Shared: std::snprintf(buf, sizeof buf, "cell (%d, %d) is on two paths", x, y); break;
        case CoverFault::Kind::Jump: std::snprintf(buf, sizeof buf, "path %d jumps to (%d, %d)", f.path + 1, x, y); break;
        case CoverFault::Kind::Uncovered: std::snprintf(buf, sizeof buf, "cell (%d, %d) is not covered", x, y); break;
    }
    return buf;
}

