/*
 * Builds puzzle stages by drawing random candidates and keeping those a solver confirms, and lays
 * out ball-game tiles by seeded chance alone. Each maker seeds its own generator from a stage
 * name, so a stage comes out the same whichever stages were made before it; adding, dropping or
 * reordering a random call changes what is drawn after it. The puzzle makers share one loop: draw,
 * reject, solve, then keep the candidate with the fewest solutions found. Block-fit adds two steps
 * of its own, a backtracking cover of the free cells and an ordering of the pieces for the tray.
 * Separate functions turn a finished stage into TMX text or a property-list value, and writing
 * files is left to the caller.
 */
#include "stagedata/TrialStageMaker.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "stagedata/BoardShapeMaker.h"
#include "stagedata/HandMadeStageMaker.h"
#include "PairConnectSolver.h"
#include "PathCoverSolver.h"
#include "PieceCatalogue.h"
#include "PieceTilingSolver.h"
#include "engine/base/Random.h"
#include "stagedata/StageTileset.h"
#include "stagedata/TmxWriter.h"

namespace stagedata {

namespace {

// Map size and cell count of one-stroke stages 2..11: boards grow, width stays at most
// six cells so the 92-point cells fit the 640-point screen.
struct OneStrokeSize {
    int width, height, cells;
};
// Indexed by stage number - 2. Stage 2 takes {4, 4, 14}, which asks for 14 of the 16 squares of a
// 4 x 4 map; stage 11 asks for 33 of 36.
const OneStrokeSize kOneStroke[10] = {{4, 4, 14}, {4, 5, 17}, {5, 5, 20}, {5, 5, 22}, {5, 6, 24},
                                      {5, 6, 26}, {6, 6, 28}, {6, 6, 30}, {6, 6, 32}, {6, 6, 33}};

// Colour-connect colours per stage 1..10.
const int kConnectColours[10] = {3, 3, 4, 4, 4, 5, 5, 5, 6, 6};

// Block-fit pre-filled cells per stage 1..10.
const int kBlockBlanks[10] = {4, 3, 5, 2, 4, 6, 3, 5, 4, 6};

// The game's tray: slots filled in this order on a 5 x 3 grid, 130 points apart across the
// 640-point screen and 120 up, from 60 points in; a 6 x 6 board draws tray cells 48 points wide.
constexpr int kTraySlots = 15;
// Column and row are read together by slot: slot 0 is column 1, row 0, and slot 5 is column 0, row
// 1. The two outer columns belong to slots 5 to 10, so a stage with five pieces or fewer never
// uses them.
constexpr int kTrayColumn[kTraySlots] = {1, 3, 1, 3, 2, 0, 4, 0, 4, 4, 0, 2, 2, 1, 3};
constexpr int kTrayRow[kTraySlots] = {0, 0, 2, 2, 1, 1, 1, 0, 2, 0, 2, 0, 2, 1, 1};
constexpr double kTrayDx = 130, kTrayDy = 120, kTrayLeft = 60, kTrayCell = 48, kScreenWidth = 640;
// The game centres a piece on its slot only to a few points; keep this much clear.
constexpr double kTrayGap = 6;

// Size of a piece's bounding box as drawn in the tray. The tray checks work on whole boxes, so the
// notch of an L-shaped piece counts as occupied.
struct TrayBox {
    double w, h;  // points
};

// Measures the rotated piece by its extreme cell offsets. Offsets from -1 to 1 span 1 - (-1) + 1 =
// 3 cells, or 144 points. The huge starting bounds are replaced by the first cell, so the shape
// must have at least one.
TrayBox trayBox(const TrialStageMaker::BlockFitPiece& p) {
    const auto cells = PieceCatalogue::boardOffsets(p.type, p.rotation);
    int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
    for (const auto& c : cells) {
        x0 = std::min(x0, c.first), x1 = std::max(x1, c.first);
        y0 = std::min(y0, c.second), y1 = std::max(y1, c.second);
    }
    return {(x1 - x0 + 1) * kTrayCell, (y1 - y0 + 1) * kTrayCell};
}

// Whether piece boxes a and b on slots i and j stay apart, and a box on slot i stays on screen.
bool trayApart(const TrayBox& a, int i, const TrayBox& b, int j) {
    // Being clear along one axis is enough. In neighbouring columns the centres are 130 points
    // apart: a three-cell and a two-cell width need (144 + 96) / 2 + 6 = 126 and pass, while two
    // three-cell widths need 150 and must be clear vertically instead.
    const double dx = std::abs(kTrayColumn[i] - kTrayColumn[j]) * kTrayDx;
    const double dy = std::abs(kTrayRow[i] - kTrayRow[j]) * kTrayDy;
    return dx >= (a.w + b.w) / 2 + kTrayGap || dy >= (a.h + b.h) / 2 + kTrayGap;
}
bool trayOnScreen(const TrayBox& a, int i) {
    // Half the gap is kept at each screen edge. In column 0 the centre is at 60, so a two-cell
    // piece starts at 60 - 48 = 12 and fits, but a three-cell piece would start at -12. The outer
    // columns therefore take pieces at most two cells wide.
    const double x = kTrayLeft + kTrayColumn[i] * kTrayDx;
    return x - a.w / 2 >= kTrayGap / 2 && x + a.w / 2 <= kScreenWidth - kTrayGap / 2;
}

// Orders the pieces so that, put into the tray slots in turn, each lies wholly on the screen
// and clear of every other; false when no order does.
bool arrangeTray(std::vector<TrialStageMaker::BlockFitPiece>& pieces) {
    // Backtracking search over the first n slots, with pieces tried in their given order, so the
    // caller's shuffle influences the result. The vector is replaced only on success; on failure
    // it is left as it was.
    const size_t n = pieces.size();
    if (n > static_cast<size_t>(kTraySlots)) return false;
    std::vector<TrayBox> box;
    for (const auto& p : pieces) box.push_back(trayBox(p));
    std::vector<int> slotOf(n, -1);     // piece -> slot
    std::vector<int> pieceAt(n, -1);    // slot -> piece
    // Each try of an unplaced piece costs one unit. Once the budget is spent every further try is
    // skipped, the recursion unwinds and the result is false, even if an untried order would have
    // worked.
    long budget = 200'000;
    std::function<bool(size_t)> fill = [&](size_t slot) -> bool {
        if (slot == n) return true;
        for (size_t k = 0; k < n; ++k) {
            if (slotOf[k] >= 0 || --budget < 0) continue;
            const int i = static_cast<int>(slot);
            bool ok = trayOnScreen(box[k], i);
            // Comparing with the earlier slots is enough, because each pair is checked when the
            // later of its two slots is filled.
            for (size_t s = 0; s < slot && ok; ++s)
                ok = trayApart(box[k], i, box[static_cast<size_t>(pieceAt[s])], static_cast<int>(s));
            if (!ok) continue;
            slotOf[k] = i;
            pieceAt[slot] = static_cast<int>(k);
            if (fill(slot + 1)) return true;
            // Only slotOf needs undoing: it marks the piece as used, while pieceAt[slot] is
            // overwritten by the next try and is never read beyond the slots already filled.
            slotOf[k] = -1;
        }
        return false;
    };
    if (!fill(0)) return false;
    std::vector<TrialStageMaker::BlockFitPiece> ordered;
    for (size_t s = 0; s < n; ++s) ordered.push_back(pieces[static_cast<size_t>(pieceAt[s])]);
    pieces = std::move(ordered);
    return true;
}

// A map whose single layer holds the same tile everywhere. The stage's own content goes into its
// property list, so all stages of a game can share this map.
std::string fullRectangleTmx(int w, int h, int gid) {
    TmxWriter::Layer map{"map", std::vector<int>(static_cast<size_t>(w * h), gid)};
    return TmxWriter::write(w, h, {map});
}

// One piece in one rotation, with the facts the cover search needs worked out beforehand. The
// cells in shape are offsets from the piece's anchor.
struct PieceKind {
    int type;
    int rotation;
    PieceTilingSolver::Shape shape;
    int firstCell;  // index of the top-left cell in the shape
    bool wide;      // more than three cells across or down
};

// Lists the usable rotations of the catalogue types from 2 up, leaving out shapes of more than
// seven cells and rotations that repeat the cells of an earlier one.
std::vector<PieceKind> blockFitKinds() {
    std::vector<PieceKind> kinds;
    for (int type = 2; type < PieceCatalogue::typeCount; ++type) {
        for (int rot : {0, 90, 180, 270}) {
            const auto shape = PieceCatalogue::boardOffsets(type, rot);
            if (shape.size() > 7) continue;  // big pieces crowd the tray
            // The bounds start at the anchor's own offset (0, 0). The first cell is the one with
            // the lowest row and, within that row, the lowest column, which matches the order in
            // which the cover search looks for its next target.
            int minX = 0, maxX = 0, minY = 0, maxY = 0, first = 0;
            for (size_t k = 0; k < shape.size(); ++k) {
                const auto& c = shape[k];
                minX = std::min(minX, c.first), maxX = std::max(maxX, c.first);
                minY = std::min(minY, c.second), maxY = std::max(maxY, c.second);
                const auto& f = shape[static_cast<size_t>(first)];
                if (c.second < f.second || (c.second == f.second && c.first < f.first)) first = static_cast<int>(k);
            }
            // Rotations that give the same cells (the square) are one kind.
            bool dup = false;
            for (const auto& k : kinds) {
                if (k.type != type || k.shape.size() != shape.size()) continue;
                // Moves a shape so that its smallest column and row are 0, then sorts the cells,
                // which makes equal outlines compare equal wherever their anchor lies. For example
                // {(0,0), (1,0)} and {(0,0), (-1,0)} both become {(0,0), (1,0)}.
                auto norm = [](PieceTilingSolver::Shape s) {
                    int mx = 1 << 20, my = 1 << 20;
                    for (auto& c : s) mx = std::min(mx, c.first), my = std::min(my, c.second);
                    for (auto& c : s) c.first -= mx, c.second -= my;
                    std::sort(s.begin(), s.end());
                    return s;
                };
                if (norm(k.shape) == norm(shape)) dup = true;
            }
            if (dup) continue;
            // A span of 3 between the extreme offsets means four cells, hence the test against 3
            // for a piece wider than three cells.
            kinds.push_back({type, rot, shape, first, maxX - minX >= 3 || maxY - minY >= 3});
        }
    }
    return kinds;
}

// Random exact cover of the free cells by catalogue pieces, filling the first free
// cell in reading order each time.
class BlockFitDraw {
public:
    // The board is held by reference and must outlive this object. left_ starts at the number of
    // free cells and has to stay in step with filled_, since step() relies on it to know that a
    // target still exists.
    BlockFitDraw(const StageBoard& free, engine::Random& rng, int maxPieces, int maxWide)
        : free_(free), rng_(rng), maxPieces_(maxPieces), maxWide_(maxWide), kinds_(blockFitKinds()),
          filled_(static_cast<size_t>(free.size()), 0), left_(free.cellCount()) {}

    // Meant for one call per object, because the node count and the placed pieces are not reset.
    // After true, pieces() holds the full cover; false means that this random search found none,
    // not that none exists.
    bool run() { return step(); }
    const std::vector<TrialStageMaker::BlockFitPiece>& pieces() const { return placed_; }

private:
    // Flood-fills every unfilled region and reports whether one has a single cell, so that step()
    // can drop a placement at once instead of searching on below it.
    bool smallPocket() const {
        // A free region of one cell can never be covered by the pieces in use.
        std::vector<uint8_t> seen(filled_.size(), 0);
        for (int s = 0; s < free_.size(); ++s) {
            if (!free_.isCell(s) || filled_[static_cast<size_t>(s)] || seen[static_cast<size_t>(s)]) continue;
            int size = 0;
            std::vector<int> st{s};
            // Cells are marked when pushed, not when popped; otherwise a cell reached from two
            // sides would be counted twice and a region's size would come out too large.
            seen[static_cast<size_t>(s)] = 1;
            while (!st.empty()) {
                const int c = st.back();
                st.pop_back();
                ++size;
                int nb[4];
                const int n = free_.neighbours(c, nb);
                for (int k = 0; k < n; ++k) {
                    const auto d = static_cast<size_t>(nb[k]);
                    if (!filled_[d] && !seen[d]) {
                        seen[d] = 1;
                        st.push_back(nb[k]);
                    }
                }
            }
            if (size < 2) return true;
        }
        return false;
    }

    bool step() {
        // The node count covers the whole search, not one branch, so it bounds the total work of a
        // draw.
        if (++nodes_ > 200'000) return false;
        if (left_ == 0) return true;
        if (static_cast<int>(placed_.size()) >= maxPieces_) return false;
        // left_ is above zero here, so an unfilled cell exists and the scan needs no bound. All
        // cells before the target in reading order are taken, so whichever piece covers the target
        // must do so with its own first cell. That leaves one position to try per kind.
        int target = 0;
        while (!free_.isCell(target) || filled_[static_cast<size_t>(target)]) ++target;
        const int tx = free_.xOf(target), ty = free_.yOf(target);
        std::vector<size_t> order(kinds_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        rng_.shuffle(order);
        for (size_t idx : order) {
            const PieceKind& k = kinds_[idx];
            if (k.wide && wide_ >= maxWide_) continue;
            // The skip is rolled afresh at each node, so a domino passed over here may still be
            // used deeper in the search.
            if (k.shape.size() == 2 && rng_.chance(0.7)) continue;  // dominoes only now and then
            // No piece kind more than twice, so the tray stays varied.
            int same = 0;
            for (const auto& p : placed_) same += p.type == k.type && p.rotation == k.rotation;
            if (same >= 2) continue;
            // Puts the piece's first cell on the target. With a first cell at offset (1, -1) and
            // the target at (2, 3), the anchor lands on (1, 4).
            const auto& f = k.shape[static_cast<size_t>(k.firstCell)];
            const int ax = tx - f.first, ay = ty - f.second;
            bool fits = true;
            for (const auto& c : k.shape) {
                const int x = ax + c.first, y = ay + c.second;
                if (!free_.isCell(x, y) || filled_[static_cast<size_t>(free_.index(x, y))]) {
                    fits = false;
                    break;
                }
            }
            if (!fits) continue;
            // Filled cells, left_, wide_ and placed_ change together and are undone together
            // below. When the search succeeds nothing is undone, so placed_ keeps the solution.
            for (const auto& c : k.shape) filled_[static_cast<size_t>(free_.index(ax + c.first, ay + c.second))] = 1;
            left_ -= static_cast<int>(k.shape.size());
            wide_ += k.wide;
            placed_.push_back({k.type, k.rotation, ax, ay});
            if (!smallPocket() && step()) return true;
            placed_.pop_back();
            wide_ -= k.wide;
            left_ += static_cast<int>(k.shape.size());
            for (const auto& c : k.shape) filled_[static_cast<size_t>(free_.index(ax + c.first, ay + c.second))] = 0;
            // Checked after the undo, so the state is consistent on return; it also stops the
            // remaining kinds from being tried at every level once the limit is passed.
            if (nodes_ > 200'000) return false;
        }
        return false;
    }

    const StageBoard& free_;
    engine::Random& rng_;
    int maxPieces_;
    int maxWide_;
    std::vector<PieceKind> kinds_;
    std::vector<uint8_t> filled_;
    int left_;
    int wide_ = 0;
    uint64_t nodes_ = 0;
    std::vector<TrialStageMaker::BlockFitPiece> placed_;
};

// The game's cell record in a stage file: {"x": x, "y": y}.
engine::Value point(int x, int y) { return engine::ValueMap{{"x", x}, {"y", y}}; }

}  // namespace

// ---- one-stroke ----

std::optional<TrialStageMaker::OneStrokeStage> TrialStageMaker::makeOneStroke(int number, std::string& error) {
    // The range check also guards the table lookup below, where number - 2 must lie in 0..9.
    if (number < 2 || number > 11) {
        error = "one-stroke stages are 2..11";
        return std::nullopt;
    }
    const OneStrokeSize sz = kOneStroke[number - 2];
    engine::Random rng(engine::Random::seedFrom("OneStroke_stage_1_" + std::to_string(number)));
    std::optional<OneStrokeStage> best;
    uint64_t bestCount = 0;
    int made = 0;
    // Stops after six boards that passed the solver, or after 300 tries. Failed draws count as
    // tries only.
    for (int attempt = 0; attempt < 300 && made < 6; ++attempt) {
        auto board = BoardShapeMaker::make(rng, sz.width, sz.height, sz.cells);
        if (!board) continue;
        auto path = HandMadeStageMaker::drawFullPath(*board, rng);
        if (!path) continue;
        // The first run must prove that the board can be covered from the path's first cell. The
        // second only counts covers, up to 500 and within a node limit, so its number serves to
        // rank boards and may fall short of the true count.
        if (PathCoverSolver(*board, {path->front()}).run().outcome != SolveOutcome::Solved) continue;
        PathCoverSolver::Options count;
        count.solutionCap = 500;
        count.nodeLimit = 300'000;
        const uint64_t n = PathCoverSolver(*board, {path->front()}, count).run().solutions;
        ++made;
        // Fewer covers found wins, and on a tie the earlier board stays.
        if (!best || n < bestCount) {
            best = OneStrokeStage{number, *board, *path};
            bestCount = n;
        }
    }
    if (!best) error = "no proven one-stroke board";
    return best;
}

// Layers are filled from general to particular: everything outside, then the board cells, then the
// start. The start is itself a board cell, so setting it before the loop would lose it. The path
// must not be empty.
std::string TrialStageMaker::oneStrokeTmx(const OneStrokeStage& s) {
    const int n = s.board.size();
    TmxWriter::Layer map{"map", std::vector<int>(static_cast<size_t>(n), StageTileset::voidGid())};
    TmxWriter::Layer hint{"Hint1", std::vector<int>(static_cast<size_t>(n), 0)};
    for (int c : s.board.cells()) map.gids[static_cast<size_t>(c)] = StageTileset::emptyGid();
    map.gids[static_cast<size_t>(s.path.front())] = StageTileset::startGid(4);
    // The game drops this layer; it keeps the way in for anyone editing the map.
    for (size_t k = 1; k < s.path.size() && k <= 10; ++k)
        hint.gids[static_cast<size_t>(s.path[k])] = StageTileset::hintGid(k <= 5 ? 1 : 2, 4);
    return TmxWriter::write(s.board.width(), s.board.height(), {map, hint});
}

// ---- colour-connect ----

StageBoard TrialStageMaker::colourConnectBoard() {
    return StageBoard(colourConnectSize, colourConnectSize, true);
}

std::string TrialStageMaker::colourConnectTmx() {
    return fullRectangleTmx(colourConnectSize, colourConnectSize, StageTileset::emptyGid());
}

std::optional<TrialStageMaker::ColourConnectStage> TrialStageMaker::makeColourConnect(int number,
                                                                                      std::string& error) {
    // Keeps number - 1 within the ten entries of the colour table.
    if (number < 1 || number > 10) {
        error = "colour-connect stages are 1..10";
        return std::nullopt;
    }
    const StageBoard board = colourConnectBoard();
    const int colours = kConnectColours[number - 1];
    engine::Random rng(engine::Random::seedFrom("GlimConnect_stage_1_" + std::to_string(number)));
    std::optional<ColourConnectStage> best;
    for (int attempt = 0; attempt < 400; ++attempt) {
        // One path over the board is cut into a piece per colour, so the pieces together already
        // form an answer. The solver gets only the two ends of each piece and has to find paths by
        // itself.
        auto full = HandMadeStageMaker::drawFullPath(board, rng);
        if (!full) continue;
        auto pieces = HandMadeStageMaker::cutPath(*full, colours, 3, rng);
        if (static_cast<int>(pieces.size()) != colours) continue;
        std::vector<std::pair<int, int>> ends;
        for (const auto& p : pieces) ends.emplace_back(p.front(), p.back());
        PairConnectSolver::Options opt;
        // Two answers are enough to tell a unique stage from an ambiguous one, so the count stops
        // there. The run must also report itself complete before its count is used.
        opt.solutionCap = 2;
        const auto r = PairConnectSolver(board, ends, opt).run();
        if (r.outcome != SolveOutcome::Solved || !r.complete) continue;
        // The count is 1 or 2 here, so the first accepted draw is replaced only by a unique one.
        // Without a unique draw all 400 attempts are used and the first accepted draw is returned.
        if (!best || r.solutions < best->solutions) best = ColourConnectStage{number, pieces, r.solutions};
        if (best->solutions == 1) break;  // a unique answer: keep it
    }
    if (!best) error = "no proven colour-connect stage";
    return best;
}

// Colours and steps are numbered from 1 in the keys. On the five-wide board cell 13 becomes x = 13
// % 5 = 3 and y = 13 / 5 = 2; as the first cell of the second colour it is stored under
// "color_2_1".
engine::ValueMap TrialStageMaker::colourConnectPlist(const ColourConnectStage& s) {
    engine::ValueMap d;
    const int w = colourConnectSize;
    d["allColorCount"] = static_cast<int>(s.paths.size());
    for (size_t c = 0; c < s.paths.size(); ++c) {
        const int ci = static_cast<int>(c) + 1;
        d["colorCount_" + std::to_string(ci)] = static_cast<int>(s.paths[c].size());
        for (size_t k = 0; k < s.paths[c].size(); ++k) {
            const int cell = s.paths[c][k];
            d["color_" + std::to_string(ci) + "_" + std::to_string(k + 1)] = point(cell % w, cell / w);
        }
    }
    return d;
}

// ---- block-fit ----

StageBoard TrialStageMaker::blockFitBoard() { return StageBoard(blockFitSize, blockFitSize, true); }

std::string TrialStageMaker::blockFitTmx() {
    return fullRectangleTmx(blockFitSize, blockFitSize, StageTileset::blockCellGid());
}

std::optional<TrialStageMaker::BlockFitStage> TrialStageMaker::makeBlockFit(int number, std::string& error) {
    if (number < 1 || number > 10) {
        error = "block-fit stages are 1..10";
        return std::nullopt;
    }
    const StageBoard board = blockFitBoard();
    engine::Random rng(engine::Random::seedFrom("PutInBlock_stage_2_" + std::to_string(number)));
    const int blanks = kBlockBlanks[number - 1];
    // Limits grow with the stage number: stage 1 allows 6 pieces and stage 10 allows 6 + 5 = 11,
    // within the tray's 15 slots. Stages 1 to 3 get no wide piece, 4 to 7 at most one, later ones
    // at most two. The number of candidates compared rises from 2 to 7.
    const int maxPieces = std::min(15, 6 + number / 2);
    const int maxWide = number <= 3 ? 0 : (number <= 7 ? 1 : 2);
    const int candidates = 2 + number / 2;
    std::optional<BlockFitStage> best;
    uint64_t bestCount = 0;
    int made = 0;
    for (int attempt = 0; attempt < 300 && made < candidates; ++attempt) {
        std::vector<int> cells = board.cells();
        rng.shuffle(cells);
        // The first cells of a shuffled list are a random choice without repeats. Sorting them
        // afterwards fixes the order in which they are stored.
        std::vector<int> chosen(cells.begin(), cells.begin() + blanks);
        std::sort(chosen.begin(), chosen.end());
        StageBoard free = board;
        // A blank is taken off the board copy, so the draw and the solver both treat it as a place
        // no piece may cover.
        for (int c : chosen) free.setCell(c, false);
        BlockFitDraw draw(free, rng, maxPieces, maxWide);
        if (!draw.run()) continue;
        BlockFitStage s{number, chosen, draw.pieces()};
        // The shuffle has to come before arrangeTray, which settles the final order; shuffling
        // afterwards could push pieces off the screen or over each other.
        rng.shuffle(s.pieces);  // the tray must not give the order away
        if (!arrangeTray(s.pieces)) continue;
        std::vector<PieceTilingSolver::Shape> shapes;
        for (const auto& p : s.pieces) shapes.push_back(PieceCatalogue::boardOffsets(p.type, p.rotation));
        PieceTilingSolver::Options opt;
        opt.solutionCap = 100;
        opt.nodeLimit = 500'000;
        // The solver gets the shapes without their drawn positions. Its count, capped at 100,
        // ranks the candidates, and the fewest solutions win.
        const auto r = PieceTilingSolver(free, shapes, opt).run();
        if (r.outcome != SolveOutcome::Solved) continue;
        ++made;
        if (!best || r.solutions < bestCount) {
            best = s;
            bestCount = r.solutions;
        }
    }
    if (!best) error = "no proven block-fit stage";
    return best;
}

// Blocks and blanks are numbered from 0, unlike the colour and ball keys, which start at 1. A
// block's x and y are its anchor in the stored solution; blank cell 20 on the six-wide board
// becomes (2, 3).
engine::ValueMap TrialStageMaker::blockFitPlist(const BlockFitStage& s) {
    engine::ValueMap d;
    d["BlockCount"] = static_cast<int>(s.pieces.size());
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        const auto& p = s.pieces[i];
        d["Block" + std::to_string(i)] =
            engine::ValueMap{{"BlockNumber", p.type}, {"Rotation", p.rotation}, {"x", p.column}, {"y", p.row}};
    }
    d["BlankCount"] = static_cast<int>(s.blanks.size());
    for (size_t i = 0; i < s.blanks.size(); ++i)
        d["Blank" + std::to_string(i)] = point(s.blanks[i] % blockFitSize, s.blanks[i] / blockFitSize);
    return d;
}

// ---- ball games ----

std::vector<TrialStageMaker::BallTile> TrialStageMaker::makeKurvo(int number) {
    // Item tiles have a count of 0, so only the numbered tiles add to the sum.
    auto hits = [](const std::vector<BallTile>& tiles) {
        int sum = 0;
        for (const BallTile& t : tiles) sum += t.count;
        return sum;
    };
    // The stages must not get easier: a draw with fewer hits than the stage before is
    // drawn again (a few draws at most; the odds rise with the stage number).
    const int least = number > 1 ? hits(makeKurvo(number - 1)) : 0;
    // The generator is created once, outside the loop, so that each redraw continues the stream
    // and gives a new layout. The recursion for the stage before uses generators of its own and
    // does not disturb this one.
    engine::Random rng(engine::Random::seedFrom("Kurvo_stage_1_" + std::to_string(number)));
    std::vector<BallTile> out = drawKurvo(number, rng);
    for (int attempt = 1; attempt < 100 && hits(out) < least; ++attempt) out = drawKurvo(number, rng);
    return out;
}

std::vector<TrialStageMaker::BallTile> TrialStageMaker::drawKurvo(int number, engine::Random& rng) {
    // Rows 0..3 only: a fourth row already starts close to the warning line.
    const int rows = number <= 3 ? 2 : (number <= 6 ? 3 : 4);
    // The chance that a cell holds a tile runs from 0.53 at stage 1 to 0.80 at stage 10.
    const double fill = 0.5 + 0.03 * number;
    std::vector<BallTile> out;
    std::vector<std::pair<int, int>> open;
    for (int r = 0; r < rows; ++r) {
        // Upper rows reach the line last, so they may hold more hits.
        const int hi = 2 + number + (rows - 1 - r) * (1 + number / 3);
        // At stage 6 with three rows, the top row has hi = 2 + 6 + 2 * (1 + 2) = 14 and lo = 14 /
        // 3 = 4, while the bottom row has hi = 8 and lo = 2.
        const int lo = std::max(1, hi / 3);
        // Only the left half and the middle are drawn; each result is copied to column 6 - c,
        // which makes the layout symmetric. Column 3 is its own mirror and must be added once
        // only.
        for (int c = 0; c <= 3; ++c) {
            const int mirror = 6 - c;
            if (rng.chance(fill)) {
                const int count = rng.uniform(lo, hi);
                out.push_back({c, r, count, 0});
                if (mirror != c) out.push_back({mirror, r, count, 0});
            } else {
                open.emplace_back(c, r);
                if (mirror != c) open.emplace_back(mirror, r);
            }
        }
    }
    if (out.size() < 4) {
        // Too sparse a draw: fill the top row.
        out.clear();
        // The list of open cells has to be rebuilt with the tiles, or items could land on the
        // newly filled top row.
        open.clear();
        for (int c = 0; c < 7; ++c) out.push_back({c, 0, 1 + number, 0});
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < 7; ++c) open.emplace_back(c, r);
    }
    rng.shuffle(open);
    // Stage 1 gets 1 extra ball, stage 4 gets 2 and stage 8 gets 3. Items go to shuffled open
    // cells, so they need not be symmetric, and any beyond the number of open cells are dropped.
    std::vector<int> items(static_cast<size_t>(1 + number / 4), 1);  // extra balls
    if (number >= 3) items.push_back(rng.uniform(3, 6));              // freeze, diffuse, fire or big
    if (number >= 7) items.push_back(rng.uniform(3, 6));
    for (size_t i = 0; i < items.size() && i < open.size(); ++i)
        out.push_back({open[i].first, open[i].second, 0, items[i]});
    // No two tiles share a cell, so row and then column settle the order completely.
    std::sort(out.begin(), out.end(), [](const BallTile& a, const BallTile& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
}

std::vector<TrialStageMaker::BallTile> TrialStageMaker::makeTibbo() {
    engine::Random rng(engine::Random::seedFrom("Tibbo_stage_1_1"));
    std::vector<BallTile> out;
    // Row value 1 is on the board at the start; each turn shows the next lower value.
    for (int turn = 0; turn < 14; ++turn) {
        // Row values run from 1 down to -12 over the 14 turns. The shuffled columns are taken one
        // after another, so tiles of a row never overlap, and with at most four tiles a column is
        // always left for the ring.
        const int y = 1 - turn;
        std::vector<int> cols{0, 1, 2, 3, 4, 5, 6};
        rng.shuffle(cols);
        // Hits grow with the turn: 1 to 2 on turn 0 and 14 to 28 on turn 13.
        const int tiles = turn < 3 ? rng.uniform(2, 3) : rng.uniform(2, 4);
        size_t at = 0;
        for (int k = 0; k < tiles; ++k, ++at)
            out.push_back({cols[at], y, rng.uniform(turn + 1, 2 * turn + 2), 0});
        if (turn < 13 && rng.chance(0.85)) out.push_back({cols[at], y, 0, 1});  // a ring: one more ball
    }
    return out;
}

engine::ValueMap TrialStageMaker::ballPlist(const std::vector<BallTile>& tiles) {
    engine::ValueMap d;
    // The total includes item tiles, which are numbered from 1 in the same series as the others.
    d["allBlockCount"] = static_cast<int>(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        d["block_" + std::to_string(i + 1)] = engine::ValueMap{
            {"x", tiles[i].x}, {"y", tiles[i].y}, {"count", tiles[i].count}, {"tileType", tiles[i].tileType}};
    }
    return d;
}

}  // namespace stagedata
