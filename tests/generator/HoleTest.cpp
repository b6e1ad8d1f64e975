// Holes of a generated stage: the planned last panel of a one-colour stage closed off
// but for its entry, further holes kept away from the earlier ones, the shape test, and
// where start panels may go.
#include <algorithm>
#include <set>

#include "GeneratorTestSupport.h"
#include "engine/base/Random.h"

using namespace gentest;

namespace {

// Runs the hole planning over many seeds on small drawn boards and checks rules that must hold
// whichever cells come up, rather than one fixed result. gen takes its numbers from random, so a
// reseed before the calls makes a round repeatable. Drawing a board starts with initializeData, so
// the tests draw first and set counts, holes or a planned end afterwards. The planning leaves
// lastPanel, lastPanelEntry and createSpaceCells in gen, and the checks read them there.
class HoleTest : public GeneratorModelTest {
protected:
    void emptyBoard(int w, int h) { drawBoard(std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'))); }
    static bool contains(const std::vector<Vec2>& v, const Vec2& p) { return std::find(v.begin(), v.end(), p) != v.end(); }
    // Tests against the rectangle's bounds, not allTiles, so it suits full w by h boards: a corner
    // gets two points, any other border cell three. Cells planned as holes are returned too, which
    // expectClosedOff relies on.
    static std::vector<Vec2> neighboursOnBoard(const Vec2& p, int w, int h) {
        std::vector<Vec2> out;
        for (const Vec2& n : StageGenerator::neighbourPoints(p))
            if (n.x >= 0 && n.y >= 0 && n.x < w && n.y < h) out.push_back(n);
        return out;
    }
    // The last panel is a dead end: every neighbour but the entry is a hole.
    void expectClosedOff(int w, int h) {
        StageGenerator& m = gen;
        const auto around = neighboursOnBoard(m.lastPanel, w, h);
        EXPECT_TRUE(contains(around, m.lastPanelEntry));
        EXPECT_FALSE(isCorner(m.lastPanelEntry, w, h));
        for (const Vec2& n : around) {
            if (n != m.lastPanelEntry) {
                EXPECT_TRUE(contains(m.createSpaceCells, n));
            }
        }
        // Both cells must stay open, or the last path could neither enter nor end there.
        EXPECT_FALSE(contains(m.createSpaceCells, m.lastPanel));
        EXPECT_FALSE(contains(m.createSpaceCells, m.lastPanelEntry));
    }
};

TEST_F(HoleTest, OneHoleOnOneColourPlansACornerAndClosesItsOtherNeighbour) {
    std::set<std::pair<int, int>> corners;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        random.reseed(seed);
        emptyBoard(6, 8);
        gen.useSpaceCount = 1;
        gen.decideSpacePanel(1);
        const Vec2 last = gen.lastPanel;
        ASSERT_TRUE(isCorner(last, 6, 8)) << last.x << "," << last.y;
        corners.insert({static_cast<int>(last.x), static_cast<int>(last.y)});
        // A corner has two neighbours, so with one as the entry a single hole closes it: for (0,
        // 0) with entry (1, 0) that hole is (0, 1). This uses up the one hole asked for.
        ASSERT_EQ(gen.createSpaceCells.size(), 1u) << "no further holes";
        expectClosedOff(6, 8);
    }
    // Over the 200 seeds each of the four corners has to come up, so a draw stuck on some of them
    // fails here.
    EXPECT_EQ(corners.size(), 4u);
    EXPECT_TRUE(logHas("最後のパネル: ("));
}

TEST_F(HoleTest, NoHolesAskedStillClosesOffABorderPanel) {
    bool sawEdge = false, sawCorner = false;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        random.reseed(seed);
        emptyBoard(5, 7);
        gen.useSpaceCount = 0;
        gen.decideSpacePanel(0);
        const Vec2 last = gen.lastPanel;
        ASSERT_TRUE(last.x == 0 || last.y == 0 || last.x == 4 || last.y == 6) << "on the border";
        expectClosedOff(5, 7);
        // One hole per neighbour other than the entry: 2 - 1 at a corner, 3 - 1 elsewhere on the
        // border.
        const size_t expected = isCorner(last, 5, 7) ? 1u : 2u;  // more holes than asked for
        EXPECT_EQ(gen.createSpaceCells.size(), expected);
        (isCorner(last, 5, 7) ? sawCorner : sawEdge) = true;
    }
    EXPECT_TRUE(sawEdge);
    EXPECT_TRUE(sawCorner);
}

TEST_F(HoleTest, TheEntryIsNeverACornerAndTheRestComesFromAddSpace) {
    // Beside a corner two of the three neighbours qualify; the corner is drawn again.
    int besideCorner = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        random.reseed(seed);
        emptyBoard(5, 5);
        gen.useSpaceCount = 4;
        gen.decideSpacePanel(4);
        expectClosedOff(5, 5);
        const Vec2 last = gen.lastPanel;
        const auto around = neighboursOnBoard(last, 5, 5);
        // Counts the rounds that reach the special case, such as last panel (1, 0): its neighbour
        // (0, 0) is a corner and must become a hole, leaving (2, 0) or (1, 1) as entry.
        besideCorner += std::any_of(around.begin(), around.end(), [](const Vec2& p) { return isCorner(p, 5, 5); });
        // Closing off the last panel gave 1 or 2 holes; addSpace made it 4, away from them.
        const auto& holes = gen.createSpaceCells;
        EXPECT_EQ(holes.size(), 4u);
        // The closing holes come first in createSpaceCells, so this count is also the index of the
        // first hole from addSpace. The distance check below depends on that order.
        const size_t first = around.size() - 1;
        for (size_t i = first; i < holes.size(); ++i)
            for (size_t j = 0; j < first; ++j)
                EXPECT_FALSE(std::abs(holes[i].x - holes[j].x) <= 1 && std::abs(holes[i].y - holes[j].y) <= 1);
    }
    // Guards against a test that passes without having met the corner case often enough.
    EXPECT_GT(besideCorner, 20);
}

TEST_F(HoleTest, AddSpaceKeepsAwayFromEarlierHolesButNewOnesMayTouch) {
    bool touching = false;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        random.reseed(seed);
        emptyBoard(7, 9);
        StageGenerator& m = gen;
        m.createSpaceCells = {pt(3, 4)};
        m.addSpace(6);
        const auto& holes = m.createSpaceCells;
        ASSERT_EQ(holes.size(), 7u);
        std::set<std::pair<float, float>> distinct;
        for (const Vec2& h : holes) distinct.insert({h.x, h.y});
        EXPECT_EQ(distinct.size(), 7u) << "no hole twice";
        // Index 0 is the earlier hole (3, 4), set by hand; the new ones start at 1. They must lie
        // outside the 3 by 3 block around it, diagonals included.
        for (size_t i = 1; i < holes.size(); ++i) {
            EXPECT_GE(m.findTile(holes[i]), 0) << "a board cell";
            EXPECT_FALSE(std::abs(holes[i].x - 3) <= 1 && std::abs(holes[i].y - 4) <= 1);
            // A distance sum of 1 means two new holes share a side. One such pair in any round is
            // enough.
            for (size_t j = 1; j < i; ++j)
                touching = touching || (std::abs(holes[i].x - holes[j].x) + std::abs(holes[i].y - holes[j].y) == 1);
        }
    }
    EXPECT_TRUE(touching) << "the candidates are listed once, before any new hole";
}

TEST_F(HoleTest, AddSpaceTakesWhatThereIsWhenAskedForTooMany) {
    emptyBoard(5, 5);
    StageGenerator& m = gen;
    m.createSpaceCells = {pt(2, 2)};
    m.addSpace(20);  // 25 cells, 9 of them next to (2, 2): 16 candidates
    // The hole set by hand plus the 16 candidates.
    EXPECT_EQ(m.createSpaceCells.size(), 17u);
    EXPECT_TRUE(logHas("20 more holes asked for, but only 16 cells can take one")) << engine::Log::captured();

    // Starts from an empty list, so any hole added for a count of zero or below would show.
    m.createSpaceCells.clear();
    m.addSpace(0);
    m.addSpace(-3);
    EXPECT_TRUE(m.createSpaceCells.empty());
}

TEST_F(HoleTest, TwoOrThreeColoursTakeAnyCellsAsHoles) {
    emptyBoard(6, 7);
    gen.createSpaceCells = {pt(0, 0)};  // cleared first
    gen.useSpaceCount = 3;
    gen.decideMutipleSpace();
    EXPECT_EQ(gen.createSpaceCells.size(), 3u);
    // No end is planned here, so both points keep their unset value.
    EXPECT_EQ(gen.lastPanel, Common::initiaclizeVec);
    EXPECT_EQ(gen.lastPanelEntry, Common::initiaclizeVec);
}

TEST_F(HoleTest, RemovingHolesTakesThemOffTheBoard) {
    emptyBoard(5, 5);
    StageGenerator& m = gen;
    m.createSpaceCells = {pt(1, 1), pt(4, 0)};
    m.removeSpacePanel();
    // 25 cells less the two holes. Listing a hole leaves its tile in allTiles; this call is what
    // takes it out.
    EXPECT_EQ(m.allTiles.size(), 23u);
    EXPECT_LT(m.findTile(pt(1, 1)), 0);
    EXPECT_LT(m.findTile(pt(4, 0)), 0);
}

TEST_F(HoleTest, ShapeTestAllowsOneDeadEndAtMost) {
    // A dead end is a cell with one neighbour, like the top cell of "x.x". In the cut-off board
    // (0, 0) has none, while (0, 2) is the single permitted dead end, so the isolated cell alone
    // must fail the board.
    const struct {
        const char* name;
        std::vector<std::string> board;
        bool passes;
    } cases[] = {
        {"a full rectangle", {"....", "....", "...."}, true},
        {"one dead end", {"x.x", "...", "..."}, true},
        {"two dead ends", {"x.x.x", ".....", "....."}, false},
        {"a cell cut off", {".x..", "x...", "...."}, false},
        {"a lone cell", {"."}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawBoard(c.board);
        EXPECT_EQ(gen.isCheckAlonePanel(), c.passes);
    }
}

TEST_F(HoleTest, StartPanelsAvoidThePlannedEndAndOtherPaths) {
    drawBoard({"...",
               "###"});
    StageGenerator& m = gen;
    gen.useColorCount = 1;
    m.lastPanel = pt(0, 0);
    m.lastPanelEntry = pt(1, 0);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        random.reseed(seed);
        // The painted row is excluded, and so are the planned end (0, 0) and its entry (1, 0),
        // which leaves one cell for every seed.
        EXPECT_EQ(m.randomFirstPoint(), pt(2, 0));
    }
    gen.useColorCount = 2;  // the planned end means nothing now
    std::set<float> xs;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        random.reseed(seed);
        xs.insert(m.randomFirstPoint().x);
    }
    EXPECT_EQ(xs, std::set<float>({0.f, 1.f, 2.f}));

    drawBoard({"H..#"});
    layPath(Enums::Aqua, {pt(1, 0)});
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        random.reseed(seed);
        // The head, the aqua path cell and the pink cell are all taken, so only (2, 0) remains.
        EXPECT_EQ(m.randomFirstPoint(), pt(2, 0));
    }
    drawBoard({"H#"});
    // With no free cell the result is the unset point, which a caller has to tell apart from a
    // board cell.
    EXPECT_EQ(m.randomFirstPoint(), Common::initiaclizeVec);
    EXPECT_TRUE(logHas("no cell is left for a start panel"));
}

}  // namespace
