// The generator's greedy step: fewest open neighbours first, ties away from the planned
// end (whole-number distance, then left, right, up, down), the planned end and its entry
// kept free until two cells are left, stored evaluates rather than live ones.
#include <optional>
#include <set>

#include "GeneratorTestSupport.h"
#include "StageFileCheck.h"

using namespace gentest;

namespace {

// One drawn board, the planned end set for it and the outcome of a single step. Leaving entry and
// last at their default stands for having no planned end, and an empty chosen means that the step
// must return false.
struct StepCase {
    const char* name;
    std::vector<std::string> board;
    Vec2 entry = Common::initiaclizeVec;  // lastPanelEntry
    Vec2 last = Common::initiaclizeVec;   // lastPanel
    std::optional<Vec2> chosen;           // none: the step fails
    bool logsDeadEnd = false;             // "これ以上配置してもクリアは不可"
};

class StepRuleTest : public GeneratorModelTest {};

// Where the entry or the last panel has the lowest evaluate, the step fails; it does not fall back
// to the other neighbour. Digits and dots together give the number of empty cells: "#1H2#" with
// one dot elsewhere has three, "#1H##" with one dot has two, and only in the second may the entry
// be taken.
TEST_F(StepRuleTest, TakesTheCellTheRuleNames) {
    // In the drawings the first row is y = 0 and y grows downwards. H is the head of the aqua
    // path, a digit an empty cell with that stored evaluate, a dot an empty cell and # one that is
    // not empty. The case with 2.0 and 2.83 measures from the entry (0, 0): (2, 0) is 2 away, (2,
    // 2) is the root of 8, cut to 2 as well, so the order of directions decides.
    const std::vector<StepCase> cases = {
        {"fewest open neighbours first",
         {"#####",
          "##3##",
          "#2H1#",
          "##2##",
          "....."},
         {0, 4}, {0, 4}, pt(3, 2)},
        {"a tie goes to the cell farther from the entry",
         {"#####",
          "##2##",
          "#2H2#",
          "##2##",
          "....."},
         {0, 2}, {0, 4}, pt(3, 2)},
        {"distance is truncated: 2.0 and 2.83 tie, and up comes before down",
         {"..2..",
          "##H##",
          "##2##",
          "#####",
          "....."},
         {0, 0}, {4, 4}, pt(2, 0)},
        {"left comes first on a real tie",
         {"#####",
          "#1H1#",
          "#####",
          ".....",
          "....."},
         {2, 4}, {1, 4}, pt(1, 1)},
        {"the entry is kept free while more than two cells are empty, even if the alternative is worse",
         {"##1##",
          "##H##",
          "##3##",
          "#...#",
          "....."},
         {2, 0}, {4, 4}, std::nullopt, true},
        {"the planned last panel likewise",
         {"#####",
          "#1H3#",
          "#####",
          ".....",
          "....."},
         {4, 4}, {1, 1}, std::nullopt, true},
        {"with three empty cells the entry is still kept free",
         {"#####",
          "#1H2#",
          "#####",
          "#####",
          "####."},
         {1, 1}, {4, 4}, std::nullopt, true},
        {"with two empty cells the entry may be taken",
         {"#####",
          "#1H##",
          "#####",
          "#####",
          "####."},
         {1, 1}, {4, 4}, pt(1, 1)},
        {"a head with no empty neighbour fails without a word",
         {"#####",
          "##H##",
          "#####",
          ".....",
          "....."},
         {0, 4}, {1, 4}, std::nullopt, false},
        {"no planned end (two or three colours): ties run to the right",
         {"#####",
          "#2H2#",
          "#####",
          ".....",
          "....."},
         Common::initiaclizeVec, Common::initiaclizeVec, pt(3, 1)},
        {"no planned end: down beats up",
         {"##2##",
          "##H##",
          "##2##",
          ".....",
          "....."},
         Common::initiaclizeVec, Common::initiaclizeVec, pt(2, 2)},
        {"no planned end: right and down tie on the truncated distance, right comes first",
         {".....",
          "#####",
          "##H2#",
          "##2##",
          "....."},
         Common::initiaclizeVec, Common::initiaclizeVec, pt(3, 2)},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawBoard(c.board);
        StageGenerator& m = gen;
        m.lastPanelEntry = c.entry;
        m.lastPanel = c.last;
        // Copied before the step, to show afterwards that a failed step leaves the path where it
        // was.
        const Vec2 head = m.getPath(Enums::Aqua).back().point;
        int posted = 0;
        // The callback holds a reference to this pass's counter, so each pass installs a new one
        // before stepping. Its own c is the reported colour and hides the case c of the loop.
        m.stepCallback = [&posted, &m](const Vec2& p, Enums::ColorType c) {
            ++posted;
            EXPECT_EQ(m.getColorTile(p), c) << "reported once the cell is on the path";
        };
        // Only what this step logs may count for the case.
        engine::Log::clearCaptured();

        const bool ok = m.setNewNextPanel();

        EXPECT_EQ(ok, c.chosen.has_value());
        // Tells the two failures apart: a neighbour that must be kept free is logged, a head with
        // no empty neighbour is not.
        EXPECT_EQ(logHas("これ以上配置してもクリアは不可"), c.logsDeadEnd) << engine::Log::captured();
        const auto& path = m.getPath(Enums::Aqua);
        if (c.chosen) {
            // The head drawn on the board plus the one cell the step added.
            ASSERT_EQ(path.size(), 2u);
            EXPECT_EQ(path.back().point, *c.chosen) << path.back().point.x << "," << path.back().point.y;
            EXPECT_EQ(m.getColorTile(*c.chosen), Enums::Aqua);
            EXPECT_EQ(posted, 1);
        } else {
            ASSERT_EQ(path.size(), 1u);
            EXPECT_EQ(path.back().point, head);
            EXPECT_EQ(posted, 0);
        }
    }
}

TEST_F(StepRuleTest, ReadsTheStoredEvaluatesNotTheBoardAsItIsNow) {
    // Live counts would make (3, 1) the dead end to take; the stored ones say left.
    drawBoard({"#####",
               "#1H3#",
               "#.###",
               "#####"});
    // Replaces the drawn digits by real counts: (1, 1) has one empty neighbour, while (3, 1) has
    // none, as the head beside it is painted.
    gen.calculatePanelEvaluate();
    EXPECT_EQ(gen.getPanelEvaluate(pt(1, 1)), 1);  // (1, 2) below it
    EXPECT_EQ(gen.getPanelEvaluate(pt(3, 1)), 0);
    // Drawing again brings the digits back in place of the counts, so stored values and board now
    // disagree about (3, 1).
    drawBoard({"#####",
               "#1H3#",
               "#.###",
               "#####"});
    EXPECT_TRUE(gen.setNewNextPanel());
    EXPECT_EQ(gen.getPath(Enums::Aqua).back().point, pt(1, 1));
}

TEST_F(StepRuleTest, EvaluateCountsEmptyBoardNeighbours) {
    // Worked example: (3, 1) has empty cells above, below and to the left and gives 3; (0, 1) has
    // a hole on its right and the head below, so only the cell above counts and it gives 1. A
    // cell's own colour makes no difference: the # at (2, 0) still gets 3.
    drawBoard({"..#.",
               ".x..",
               "H..."});
    StageGenerator& m = gen;
    m.calculatePanelEvaluate();
    const struct {
        Vec2 p;
        int e;
    } expected[] = {{pt(0, 0), 2}, {pt(1, 0), 1}, {pt(3, 0), 1}, {pt(0, 1), 1}, {pt(2, 1), 2}, {pt(3, 1), 3},
                    {pt(1, 2), 1}, {pt(3, 2), 2},
                    // painted cells are counted too
                    {pt(0, 2), 2}, {pt(2, 0), 3}};
    for (const auto& x : expected) EXPECT_EQ(m.getPanelEvaluate(x.p), x.e) << x.p.x << "," << x.p.y;
    EXPECT_EQ(m.getPanelEvaluate(pt(1, 1)), 0) << "a hole has none";
    EXPECT_EQ(m.getPanelEvaluate(pt(9, 9)), 0) << "nor has a point off the board";
}

TEST_F(StepRuleTest, EachColourStepsItsOwnPath) {
    drawBoard({"H....",
               ".....",
               "....."});
    StageGenerator& m = gen;
    const Structs::BlockStructure pink = StageGenerator::createBlockStructure(pt(4, 2), Enums::Pink);
    // The second start panel is entered by hand in three places: the tile's colour, the colour's
    // path and colorOrder. findTile's result goes straight in as an index, so the point has to be
    // on the board; (4, 2) is the last cell of this 5 x 3 one.
    m.allTiles[static_cast<size_t>(m.findTile(pt(4, 2)))].color = Enums::Pink;
    m.addColorTile(pink);
    m.colorOrder.push_back(Enums::Pink);
    // The steps read stored evaluates, so these are computed after both start panels are painted.
    m.calculatePanelEvaluate();

    // Pink moves first although it comes second in colorOrder, and the aqua path must stay at its
    // start panel.
    EXPECT_TRUE(m.setNewNextMultiPanel(Enums::Pink));
    EXPECT_EQ(m.getPath(Enums::Pink).size(), 2u);
    EXPECT_EQ(m.getPath(Enums::Aqua).size(), 1u);
    EXPECT_TRUE(m.setNewNextPanel()) << "the first colour of colorOrder";
    EXPECT_EQ(m.getPath(Enums::Aqua).size(), 2u);
    EXPECT_FALSE(m.setNewNextMultiPanel(Enums::Green)) << "a colour without a path";
}

TEST_F(StepRuleTest, FullBoardAndPathLengths) {
    drawBoard({"H....",
               "....."});
    StageGenerator& m = gen;
    // Only the start panel is painted, so the board is not full yet.
    EXPECT_FALSE(m.isTestCleaarCheck());
    // Five yellow cells and five aqua ones fill the 5 x 2 board, and five is just enough for a
    // path.
    layPath(Enums::Yellow, {pt(0, 1), pt(1, 1), pt(2, 1), pt(3, 1), pt(4, 1)});
    layPath(Enums::Aqua, {pt(1, 0), pt(2, 0), pt(3, 0), pt(4, 0)});  // after the start panel: 5 cells
    EXPECT_TRUE(m.isTestCleaarCheck());
    EXPECT_TRUE(m.isClearPanelCount());

    drawBoard({"H...",
               "....",
               "...."});
    layPath(Enums::Aqua, {pt(1, 0), pt(2, 0), pt(3, 0)});  // 4 cells
    // Eight cells: with the four aqua ones the 4 x 3 board is full, so the two checks must differ,
    // one seeing a full board and the other a path that is too short.
    layPath(Enums::Yellow, {pt(0, 1), pt(1, 1), pt(2, 1), pt(3, 1), pt(3, 2), pt(2, 2), pt(1, 2), pt(0, 2)});
    EXPECT_TRUE(m.isTestCleaarCheck());
    engine::Log::clearCaptured();
    EXPECT_FALSE(m.isClearPanelCount());
    EXPECT_TRUE(logHas("checkt :  color:2 size:4"));
    EXPECT_FALSE(logHas("checkt :  color:3 ")) << "it stops at the first short path";
}

}  // namespace

namespace {

// Whole attempts straight through, as the tools run them: a finished board is a good
// stage file of its rectangle, each step was reported, and a seed replays the board.
class GeneratorRunTest : public GeneratorModelTest {
protected:
    // Attempts on a w x h rectangle until one finishes; the tries it took.
    int finish(int w, int h, int colours, int holes) {
        // Rectangle and counts are set anew for each try, and steps goes back to 0 so that it ends
        // up counting the finished attempt alone. Nothing is reseeded between tries, as the same
        // seed would only repeat the attempt that failed. After 200 tries the result is 0, which
        // the caller takes as failure.
        for (int tries = 1; tries <= 200; ++tries) {
            gen.setRectangle(w, h);
            gen.useColorCount = colours;
            gen.useSpaceCount = holes;
            steps = 0;
            if (gen.runAttempt() == StageGenerator::Pass::Finished) return tries;
        }
        return 0;
    }
    // Counts reported steps, provided the test has installed a stepCallback that raises it.
    int steps = 0;
};

TEST_F(GeneratorRunTest, AFinishedBoardIsAGoodStageAndReplaysFromItsSeed) {
    gen.stepCallback = [this](const Vec2&, Enums::ColorType) { ++steps; };
    const struct {
        int w, h, colours, holes;
    } cases[] = {{5, 5, 1, 2}, {5, 6, 1, 1}, {6, 7, 2, 2}, {7, 9, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " colours " + std::to_string(c.colours));
        // A fixed seed makes the whole series of tries repeatable, failed ones included, which the
        // second run below relies on.
        random.reseed(40);
        ASSERT_GT(finish(c.w, c.h, c.colours, c.holes), 0);
        const engine::ValueMap file = gen.stagePlist();
        // The full rectangle, because check wants the holes on the base map too.
        std::set<StageFileCheck::Cell> board;
        for (int x = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y) board.insert({x, y});
        const auto problems = StageFileCheck::check(file, board);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(file.at("allColorCount").asInt(), c.colours);
        // Start panels are placed without a report, one per colour: with three colours, three
        // tiles are not among the steps.
        EXPECT_EQ(static_cast<size_t>(steps + c.colours), gen.allTiles.size()) << "one report per step";

        random.reseed(40);
        ASSERT_GT(finish(c.w, c.h, c.colours, c.holes), 0);
        EXPECT_EQ(gen.stagePlist(), file);
    }
}

}  // namespace

namespace {

TEST(StageBoardKey, MirrorImagesAreOneBoardAndOtherStartsAnother) {
    // A 3 x 2 board: one hole, one path; its mirror images share the key, a board with
    // the start panel elsewhere does not.
    auto file = [](std::pair<int, int> hole, std::vector<std::pair<int, int>> path) {
        // A stage file of one group and one hole, built in memory; the first entry of path is the
        // start panel.
        engine::ValueMap root;
        auto cell = [](std::pair<int, int> c) {
            engine::ValueMap m;
            m["x"] = engine::Value(c.first);
            m["y"] = engine::Value(c.second);
            return engine::Value(std::move(m));
        };
        root["allColorCount"] = engine::Value(1);
        root["colorCount_1"] = engine::Value(static_cast<int>(path.size()));
        for (size_t k = 0; k < path.size(); ++k) root["color_1_" + std::to_string(k + 1)] = cell(path[k]);
        root["spaceCount"] = engine::Value(1);
        root["space_1"] = cell(hole);
        return root;
    };
    // Start (0, 0) and hole (2, 0) are the reference. Mirrored in x, as 2 - x, they become (2, 0)
    // and (0, 0); mirrored in y, as 1 - y, they become (0, 1) and (2, 1).
    const std::string key = StageGenerator::boardKey(file({2, 0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 1}}));
    // If these files gave an empty key, the equalities below would hold without proving anything.
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(StageGenerator::boardKey(file({0, 0}, {{2, 0}, {1, 0}, {1, 1}, {2, 1}, {0, 1}})), key) << "left to right";
    EXPECT_EQ(StageGenerator::boardKey(file({2, 1}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {2, 0}})), key) << "top to bottom";
    EXPECT_EQ(StageGenerator::boardKey(file({2, 0}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 1}})), key)
        << "another solution from the same start is the same board";
    // With the hole still at (2, 0), a start at (0, 1) lies on the other row, which no mirroring
    // of the first board gives.
    EXPECT_NE(StageGenerator::boardKey(file({2, 0}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {2, 1}})), key) << "another start";
    EXPECT_TRUE(StageGenerator::boardKey(engine::ValueMap()).empty());
}

}  // namespace
