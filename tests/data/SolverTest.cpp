// The solvers that prove the shipped puzzles, on boards small enough to know the answer.
#include <gtest/gtest.h>

#include "PairConnectSolver.h"
#include "PathCoverSolver.h"
#include "PieceCatalogue.h"
#include "PieceTilingSolver.h"

namespace {

// Board from rows of '#' (cell) and '.' (no cell); digits 1..9 are start panels,
// numbered in reading order of their digits.
struct Parsed {
    StageBoard board;
    std::vector<int> marks;  // cell of digit 1, 2, ...
};

Parsed parse(const std::vector<std::string>& rows) {
    Parsed p;
    p.board = StageBoard(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    std::vector<std::pair<char, int>> digits;
    for (int y = 0; y < p.board.height(); ++y) {
        for (int x = 0; x < p.board.width(); ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == '.') continue;
            p.board.setCell(x, y, true);
            if (c >= '1' && c <= '9') digits.emplace_back(c, p.board.index(x, y));
        }
    }
    std::sort(digits.begin(), digits.end());
    for (auto& d : digits) p.marks.push_back(d.second);
    return p;
}

struct CoverCase {
    const char* name;
    std::vector<std::string> rows;
    int minPathLength;
    SolveOutcome expected;
};

}  // namespace

TEST(PathCoverSolver, DecidesSmallBoards) {
    const std::vector<CoverCase> cases = {
        {"corner of 2x2", {"1#", "##"}, 1, SolveOutcome::Solved},
        {"3x3 from an edge middle breaks parity", {"#1#", "###", "###"}, 1, SolveOutcome::Unsolvable},
        {"3x3 from the centre", {"###", "#1#", "###"}, 1, SolveOutcome::Solved},
        {"two starts share a strip", {"1##2"}, 1, SolveOutcome::Solved},
        {"paths too long for the strip", {"1##2"}, 3, SolveOutcome::Unsolvable},
        {"unreachable piece", {"1#.#"}, 1, SolveOutcome::Unsolvable},
        {"T needs two ends", {"#1#", ".#."}, 1, SolveOutcome::Unsolvable},
        {"T with two colours", {"1#2", ".#."}, 1, SolveOutcome::Solved},
        {"full 7x9 from a corner",
         {"1######", "#######", "#######", "#######", "#######", "#######", "#######", "#######", "#######"}, 1,
         SolveOutcome::Solved},
        {"five colours on 7x9 with holes",
         {"1######", "###.###", "####2##", "#######", "##3##.#", "#######", "#.####4", "#######", "5######"}, 4,
         SolveOutcome::Solved},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.rows);
        PathCoverSolver::Options opt;
        opt.minPathLength = c.minPathLength;
        const auto r = PathCoverSolver(p.board, p.marks, opt).run();
        EXPECT_EQ(r.outcome, c.expected) << c.name;
        if (r.outcome == SolveOutcome::Solved) {
            EXPECT_EQ(PathCoverSolver::checkCover(p.board, p.marks, r.paths), "") << c.name;
            for (const auto& path : r.paths) EXPECT_GE(static_cast<int>(path.size()), c.minPathLength) << c.name;
        }
    }
}

TEST(PathCoverSolver, CountsEveryCoverOnce) {
    // From a corner of 2x2 there are two ways round; a 1x3 strip from the middle has
    // none with one colour and, with colours at both ends, three splits of the middle.
    const Parsed square = parse({"1#", "##"});
    PathCoverSolver::Options all;
    all.solutionCap = 100;
    EXPECT_EQ(PathCoverSolver(square.board, square.marks, all).run().solutions, 2u);
    const Parsed strip = parse({"1##2"});
    EXPECT_EQ(PathCoverSolver(strip.board, strip.marks, all).run().solutions, 3u);
    const Parsed big = parse({"1###", "####", "####"});
    const auto r = PathCoverSolver(big.board, big.marks, all).run();
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.solutions, 17u);  // Hamiltonian paths of a 4x3 grid from a corner
}

TEST(PathCoverSolver, HonoursAFixedBeginning) {
    const Parsed p = parse({"1##", "###", "###"});
    PathCoverSolver::Options opt;
    opt.prefixes = {{p.board.index(1, 0), p.board.index(1, 1)}};  // right, then down into the centre
    const auto r = PathCoverSolver(p.board, p.marks, opt).run();
    ASSERT_EQ(r.outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.paths[0][1], p.board.index(1, 0));
    EXPECT_EQ(r.paths[0][2], p.board.index(1, 1));
    // Into the centre first and then to the far corner leaves no way through.
    opt.prefixes = {{p.board.index(1, 0), p.board.index(1, 1), p.board.index(2, 1), p.board.index(2, 2)}};
    EXPECT_EQ(PathCoverSolver(p.board, p.marks, opt).run().outcome, SolveOutcome::Unsolvable);
    // A beginning that jumps is no path at all.
    opt.prefixes = {{p.board.index(2, 2)}};
    EXPECT_EQ(PathCoverSolver(p.board, p.marks, opt).run().outcome, SolveOutcome::Unsolvable);
}

TEST(PathCoverSolver, GivesUpAtTheBudgetInsteadOfGuessing) {
    // A board that needs far more nodes than allowed: the search must say it gave
    // up, neither claim a solution nor call the board unsolvable.
    const Parsed p = parse({"1#####", "######", "##..##", "######", "######", "######"});
    PathCoverSolver::Options tiny;
    tiny.nodeLimit = 3;
    const auto r = PathCoverSolver(p.board, p.marks, tiny).run();
    EXPECT_EQ(r.outcome, SolveOutcome::GaveUp);
    EXPECT_FALSE(r.complete);
}

TEST(PathCoverSolver, CheckCoverNamesTheFault) {
    const Parsed p = parse({"1##"});
    EXPECT_EQ(PathCoverSolver::checkCover(p.board, p.marks, {{0, 1, 2}}), "");
    EXPECT_NE(PathCoverSolver::checkCover(p.board, p.marks, {{0, 2, 1}}).find("jumps"), std::string::npos);
    EXPECT_NE(PathCoverSolver::checkCover(p.board, p.marks, {{0, 1}}).find("not covered"), std::string::npos);
    EXPECT_NE(PathCoverSolver::checkCover(p.board, p.marks, {{1, 0, 2}}).find("start panel"), std::string::npos);
}

TEST(PairConnectSolver, JoinsPairsOnlyWhenThePathsCanCoverTheBoard) {
    const Parsed snake = parse({"1##", "###", "##2"});  // one pair, opposite corners, 9 cells
    const auto r = PairConnectSolver(snake.board, {{snake.marks[0], snake.marks[1]}}).run();
    ASSERT_EQ(r.outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.paths[0].size(), 9u);
    EXPECT_EQ(r.paths[0].back(), snake.marks[1]);
    const Parsed crossed = parse({"13", "42"});  // pairs 1-2 and 3-4 must cross
    EXPECT_EQ(PairConnectSolver(crossed.board, {{crossed.marks[0], crossed.marks[1]}, {crossed.marks[2], crossed.marks[3]}})
                  .run()
                  .outcome,
              SolveOutcome::Unsolvable);
    const Parsed side = parse({"12", "34"});
    PairConnectSolver::Options all;
    all.solutionCap = 10;
    const auto two = PairConnectSolver(side.board, {{side.marks[0], side.marks[1]}, {side.marks[2], side.marks[3]}}, all).run();
    EXPECT_EQ(two.outcome, SolveOutcome::Solved);
    EXPECT_EQ(two.solutions, 1u);
    // Adjacent corners joined directly leave the other two cells uncoverable.
    const Parsed gap = parse({"12", "##"});
    EXPECT_EQ(PairConnectSolver(gap.board, {{gap.marks[0], gap.marks[1]}}).run().outcome, SolveOutcome::Solved);
    const Parsed hole = parse({"1#2", "###"});
    EXPECT_EQ(PairConnectSolver(hole.board, {{hole.marks[0], hole.marks[1]}}).run().outcome, SolveOutcome::Unsolvable);
}

TEST(PieceCatalogue, MatchesTheGamesShapesAndRotations) {
    struct Expect {
        int type, w, h, cells;
    };
    const Expect table[] = {{0, 1, 1, 1},  {2, 2, 2, 3},  {4, 3, 1, 3},  {9, 3, 3, 6},   {11, 3, 3, 7},
                            {13, 3, 3, 9}, {14, 4, 1, 4}, {21, 3, 4, 8}, {23, 4, 3, 10}, {29, 4, 4, 10},
                            {30, 3, 4, 6}};
    for (const auto& e : table) {
        EXPECT_EQ(PieceCatalogue::size(e.type), std::make_pair(e.w, e.h)) << "type " << e.type;
        EXPECT_EQ(static_cast<int>(PieceCatalogue::baseCells(e.type).size()), e.cells) << "type " << e.type;
    }
    // Type 2 at 90 degrees: rotated list (0,-1) (1,-1) (1,-2), anchor (0,-1); on the
    // board it takes the anchor's cell, the one to its right and the one below that.
    using C = std::pair<int, int>;
    EXPECT_EQ(PieceCatalogue::rotatedCells(2, 90), (std::vector<C>{{0, -1}, {1, -1}, {1, -2}}));
    EXPECT_EQ(PieceCatalogue::boardOffsets(2, 90), (std::vector<C>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(PieceCatalogue::rotatedCells(3, 180), (std::vector<C>{{-1, -1}, {-1, -2}}));
    EXPECT_EQ(PieceCatalogue::rotatedCells(3, 270), (std::vector<C>{{-1, 0}, {-2, 0}}));
    for (int type = 0; type < PieceCatalogue::typeCount; ++type)
        for (int rot : {0, 90, 180, 270})
            EXPECT_EQ(PieceCatalogue::boardOffsets(type, rot).size(), PieceCatalogue::baseCells(type).size());
}

TEST(PieceTilingSolver, FindsExactCoversOnly) {
    const StageBoard square(2, 2, true);
    const auto domino = PieceCatalogue::boardOffsets(3, 0);
    const auto flat = PieceCatalogue::boardOffsets(3, 90);
    EXPECT_EQ(PieceTilingSolver(square, {domino, domino}).run().outcome, SolveOutcome::Solved);
    EXPECT_EQ(PieceTilingSolver(square, {flat, flat}).run().outcome, SolveOutcome::Solved);
    EXPECT_EQ(PieceTilingSolver(square, {PieceCatalogue::boardOffsets(5, 0)}).run().outcome, SolveOutcome::Solved);
    // Right area, wrong shapes: an L of three and a single cannot fill a 1x4 strip.
    const StageBoard strip(4, 1, true);
    EXPECT_EQ(PieceTilingSolver(strip, {PieceCatalogue::boardOffsets(2, 0), PieceCatalogue::boardOffsets(1, 0)})
                  .run()
                  .outcome,
              SolveOutcome::Unsolvable);
    // Wrong area.
    EXPECT_EQ(PieceTilingSolver(square, {domino}).run().outcome, SolveOutcome::Unsolvable);
    // Identical pieces are not counted as different tilings.
    PieceTilingSolver::Options all;
    all.solutionCap = 10;
    EXPECT_EQ(PieceTilingSolver(strip, {flat, flat}, all).run().solutions, 1u);
    const auto r = PieceTilingSolver(square, {flat, flat}).run();
    ASSERT_EQ(r.placements.size(), 2u);
    EXPECT_NE(r.placements[0].row, r.placements[1].row);
}
