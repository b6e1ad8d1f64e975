// The stage catalogue: table reader, data numbers, size and draws, stage files,
// global index and the release watch.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "PuzzleTestSupport.h"
#include "Stage.h"
#include "UDManager.h"

using namespace puzzletest;
using engine::Vec2;

namespace {

class StageCatalogueTest : public PuzzleTest {
protected:
    // Plain substring search over everything logged since the last clearCaptured(). A test that
    // repeats an action has to clear the log first, or an old line satisfies the check.
    bool logHas(const std::string& text) { return engine::Log::captured().find(text) != std::string::npos; }
    // The lookup uses operator[], so a misspelt or absent column name is inserted as an empty
    // column and changes the size of the table.
    const std::vector<int32_t>& column(const char* name) { return model()->stageParameterTable[name]; }
};

// Each character of the separator string splits on its own, and n hits give n + 1 pieces, so a
// lone "," yields two empty strings. Empty text still gives one empty piece, and an empty
// separator string returns the text whole. Splitting on "\n" leaves the "\r" in the piece before
// it.
TEST(StageManagerSplit, PiecesBetweenSeparators) {
    struct Case {
        std::string text, separators;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a,b", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",", ",", {"", ""}},
        {"", ",", {""}},
        {"abc", "", {"abc"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"x\r\ny", "\n", {"x\r", "y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StageManager::split(c.text, c.separators), c.pieces) << c.text;
}

// Leading blanks and one sign are accepted, then digits up to the first other character, so "5x"
// is 5 and "3\r" is 3. Without a digit right after the sign the result is 0, as in " - 2". Numbers
// too large for 32 bits stop at the nearest limit instead of wrapping.
TEST(StageManagerIntegers, LeadingNumberOfAField) {
    struct Case {
        std::string field;
        int32_t value;
    };
    for (const Case& c : {Case{"12", 12}, Case{"  7", 7}, Case{"\t8", 8}, Case{"-3", -3}, Case{"+4", 4},
                          Case{"5x", 5}, Case{"3\r", 3}, Case{"x5", 0}, Case{"", 0}, Case{"-", 0}, Case{" - 2", 0},
                          Case{"99999999999", INT32_MAX}, Case{"-99999999999", INT32_MIN}})
        EXPECT_EQ(StageManager::parseTableInt(c.field), c.value) << "\"" << c.field << "\"";
}

// Columns are found by header name, not by position. The one-field line takes no row number, so
// "second" is data row 1 and each column has three values.
TEST_F(StageCatalogueTest, TableReaderKeepsRowsInOrderAndSkipsShortLines) {
    // Columns in another order, one extra column, a one-field line, a trailing empty line.
    writeFixture("Tessra_stage.csv",
                 "note,heightCount,widthCount,spaceCount_mini,spaceCount_max,useColorCount_1,useColorCount_2,"
                 "useColorCount_3\n"
                 "first,5,5,0,1,6,4,0\n"
                 "lonely\n"
                 "second,8,6, 2,4,0,5,5\n"
                 "third,9,7,-1,x,0,1,9\n");
    model()->loadStageCSV();
    EXPECT_EQ(column("widthCount"), std::vector<int32_t>({5, 6, 7}));
    EXPECT_EQ(column("heightCount"), std::vector<int32_t>({5, 8, 9}));
    // The row "second" has a blank before its 2, and "third" holds a negative count; both are read
    // as written, with no range check at this stage.
    EXPECT_EQ(column("spaceCount_mini"), std::vector<int32_t>({0, 2, -1}));
    // The last row has "x" in this column, which parses to 0.
    EXPECT_EQ(column("spaceCount_max"), std::vector<int32_t>({1, 4, 0}));
    EXPECT_EQ(column("useColorCount_3"), std::vector<int32_t>({0, 5, 9}));
    // Only the seven known columns are stored; the extra "note" column is dropped. It is looked up
    // with count(), since column() would insert it.
    EXPECT_EQ(model()->stageParameterTable.size(), 7u);
    EXPECT_EQ(model()->stageParameterTable.count("note"), 0u);
}

// A row of the wrong length is logged but still stored, because stages refer to rows by number and
// a dropped row would shift the ones after it.
TEST_F(StageCatalogueTest, TableReaderReportsBadRowsAndKeepsTheirPlace) {
    writeFixture("Tessra_stage.csv",
                 "widthCount,heightCount,spaceCount_mini,spaceCount_max,useColorCount_1,useColorCount_2,"
                 "useColorCount_3\n"
                 "5,5,0,1,6,4,0,99\n"  // longer than the header
                 "6,7\n"                // short
                 "7,9,3,5,0,3,7\n");
    model()->loadStageCSV();
    EXPECT_TRUE(logHas("Tessra_stage.csv: line 2 (data row 0) has 8 fields, the header 7")) << engine::Log::captured();
    EXPECT_TRUE(logHas("Tessra_stage.csv: line 3 (data row 1) has 2 fields, 7 are needed"));
    EXPECT_EQ(column("widthCount"), std::vector<int32_t>({5, 6, 7}));
    // The short row "6,7" fills its absent fields with 0 and stays at index 1, so the 5 of the
    // last row is still found at index 2.
    EXPECT_EQ(column("spaceCount_max"), std::vector<int32_t>({1, 0, 5}));
}

TEST_F(StageCatalogueTest, MissingTableOrColumnIsReported) {
    writeFixture("Tessra_stage.csv", "widthCount,heightCount\r\n5,5\r\n");
    model()->loadStageCSV();
    // The carriage return is part of the last header field, so heightCount is missing too.
    EXPECT_TRUE(logHas("column \"heightCount\" is missing"));
    EXPECT_TRUE(logHas("column \"useColorCount_3\" is missing"));
    // A column that is not in the header still gets one 0 per data row, so all columns keep the
    // same length and can share a row index.
    EXPECT_EQ(column("widthCount"), std::vector<int32_t>({5}));
    EXPECT_EQ(column("heightCount"), std::vector<int32_t>({0}));

    std::filesystem::remove(files + "/Tessra_stage.csv");
    // Narrowing the search to the test folder ensures that no other copy of the table can stand in
    // for the deleted one.
    engine::FileUtils::getInstance()->setSearchPaths({files});
    engine::FileUtils::getInstance()->purgeCachedEntries();
    model()->loadStageCSV();
    EXPECT_TRUE(logHas("Tessra_stage.csv: missing or empty"));
    // The seven columns exist even without a table, each of them empty, so later lookups by name
    // still work.
    EXPECT_EQ(model()->stageParameterTable.size(), 7u);
    for (const auto& [name, values] : model()->stageParameterTable) EXPECT_TRUE(values.empty()) << name;

    // A board that needs a row of the empty table changes nothing and says why.
    GameManager::getInstance()->stageSizeType = 3;
    model()->loadStageLengthCSVData(0);
    model()->loadStageBlockPuzzleCSVData(0);
    // The 3 set above differs from the start value 1, so a fallback to a default would show here.
    EXPECT_EQ(GameManager::getInstance()->stageSizeType, 3);
    EXPECT_EQ(GameManager::getInstance()->useSpaceCount, 0);
    EXPECT_TRUE(logHas("no data row 0"));
}

// The last hand-made stage depends on the mode: the cases put the edge at 72 for Easy, 135 for
// Hard and 134 for God. Ultimate has none, not even stage 1, and modes outside 1 to 7 count as not
// hand-made.
TEST_F(StageCatalogueTest, HandMadeStages) {
    struct Case {
        int mode, stage;
        bool handMade;
    };
    for (const Case& c : {Case{Enums::Easy, 1, true}, Case{Enums::Easy, 72, true}, Case{Enums::Easy, 73, false},
                          Case{Enums::Normal, 72, true}, Case{Enums::Hard, 135, true}, Case{Enums::Hard, 136, false},
                          Case{Enums::Special, 135, true}, Case{Enums::God, 134, true}, Case{Enums::God, 135, false},
                          Case{Enums::Ultimate, 1, false}, Case{0, 1, false}, Case{8, 1, false}}) {
        setStage(c.mode, c.stage);
        EXPECT_EQ(model()->isOldStage(), c.handMade) << c.mode << ":" << c.stage;
    }
}

// Each mode owns four consecutive rows of the table, so the number is (mode - 1) * 4 plus a tier
// from 0 to 3. Hard stage 150 is in tier 1: (3 - 1) * 4 + 1 = 9. The tier edges differ by mode:
// Easy steps at 100, 150 and 200, Hard at 150, 170 and 200, Ultimate at 5, 100 and 200. An unknown
// mode gives row 0.
TEST_F(StageCatalogueTest, DataNumbersAtTheTierEdges) {
    struct Case {
        int mode, stage, number;
    };
    const std::vector<Case> cases = {
        {Enums::Easy, 73, 0},      {Enums::Easy, 99, 0},      {Enums::Easy, 100, 1},    {Enums::Easy, 149, 1},
        {Enums::Easy, 150, 2},     {Enums::Easy, 199, 2},     {Enums::Easy, 200, 3},    {Enums::Easy, 680, 3},
        {Enums::Normal, 73, 4},    {Enums::Normal, 200, 7},   {Enums::Hard, 135, 11},   {Enums::Hard, 136, 8},
        {Enums::Hard, 149, 8},     {Enums::Hard, 150, 9},     {Enums::Hard, 169, 9},    {Enums::Hard, 170, 10},
        {Enums::Hard, 199, 10},    {Enums::Hard, 200, 11},    {Enums::Super, 136, 12},  {Enums::Special, 135, 16},
        {Enums::Special, 170, 18}, {Enums::God, 135, 23},     {Enums::God, 136, 20},    {Enums::Ultimate, 1, 24},
        {Enums::Ultimate, 4, 24},  {Enums::Ultimate, 5, 25},  {Enums::Ultimate, 99, 25}, {Enums::Ultimate, 100, 26},
        {Enums::Ultimate, 199, 26}, {Enums::Ultimate, 200, 27}, {Enums::Ultimate, 679, 27}, {0, 500, 0},
        {9, 5, 0},
    };
    for (const auto& c : cases) {
        setStage(c.mode, c.stage);
        EXPECT_EQ(model()->getStageDataNumber(), c.number) << c.mode << ":" << c.stage;
    }
    setStage(Enums::Normal, 73);
    // The loop above already asked for Normal stage 73 and logged the same text, so without this
    // the check below would prove nothing.
    engine::Log::clearCaptured();
    model()->getStageDataNumber();
    EXPECT_TRUE(logHas("Stage:73 4番目を使います"));
}

// Modes are laid end to end in blocks of 680 stages: index = (mode - 1) * 680 + stage. Ultimate
// 679 gives 6 * 680 + 679 = 4759. Mode 0 adds no offset and returns the bare stage number.
TEST_F(StageCatalogueTest, GlobalStageIndex) {
    struct Case {
        int mode, stage, index;
    };
    for (const Case& c : {Case{Enums::Easy, 5, 5}, Case{Enums::Normal, 5, 685}, Case{Enums::Hard, 1, 1361},
                          Case{Enums::Super, 1, 2041}, Case{Enums::Special, 1, 2721}, Case{Enums::God, 1, 3401},
                          Case{Enums::Ultimate, 679, 4759}, Case{0, 9, 9}}) {
        setStage(c.mode, c.stage);
        EXPECT_EQ(model()->getTotalStageCount(), c.index) << c.mode << ":" << c.stage;
    }
}

TEST_F(StageCatalogueTest, BoardSizeHolesAndColoursFromARow) {
    writeFixture("Tessra_stage.csv",
                 "widthCount,heightCount,spaceCount_mini,spaceCount_max,useColorCount_1,useColorCount_2,"
                 "useColorCount_3\n"
                 "6,8,2,4,0,5,5\n"
                 "6,6,1,1,1,0,0\n"
                 "5,5,0,0,0,0,0\n"
                 "7,9,3,3,0,0,4\n");
    model()->loadStageCSV();
    GameManager* gm = GameManager::getInstance();

    // Size pairs not in the list keep the type as it is; the first such stage uses 5 x 6.
    EXPECT_EQ(Stage::getNewMapName(), "baseStage_5_6.tmx");
    model()->loadStageLengthCSVData(1);
    // Row 1 is 6 x 6, which has no size type, so the start value 1 stays.
    EXPECT_EQ(gm->stageSizeType, 1);
    model()->loadStageLengthCSVData(0);
    EXPECT_EQ(gm->stageSizeType, 4);
    EXPECT_EQ(Stage::getNewMapName(), "baseStage_6_8.tmx");
    // The same unlisted row again, now after a valid one: the type keeps the 4 from row 0 and does
    // not fall back to 1.
    model()->loadStageLengthCSVData(1);
    EXPECT_EQ(gm->stageSizeType, 4);
    model()->loadStageLengthCSVData(3);
    EXPECT_EQ(Stage::getNewMapName(), "baseStage_7_9.tmx");
    // Types outside the known range fall back to the 5 x 6 map, so a file name always comes back.
    for (int type : {-1, 6, 99}) {
        gm->stageSizeType = type;
        EXPECT_EQ(Stage::getNewMapName(), "baseStage_5_6.tmx");
    }

    // A fixed seed makes the 600 draws below the same in each run, so the count limits cannot fail
    // by chance.
    engine::Random::seed(7);
    std::map<int, int> holes, colours;
    for (int i = 0; i < 600; ++i) {
        model()->loadStageBlockPuzzleCSVData(0);
        ++holes[gm->useSpaceCount];
        model()->loadStageColorCountCSVData(0);
        ++colours[gm->useColorCount];
    }
    // Row 0 allows 2 to 4 holes with both ends included, hence three distinct values. An even draw
    // gives about 200 of each, so a limit of 100 leaves wide room.
    EXPECT_EQ(holes.size(), 3u);
    EXPECT_GT(holes[2], 100);
    EXPECT_GT(holes[4], 100);
    EXPECT_EQ(colours.size(), 2u);  // weights 0 : 5 : 5
    // Weight column n stands for n colours. With 0 : 5 : 5 one colour is never drawn, and two and
    // three share the 600 draws at about 300 each.
    EXPECT_GT(colours[2], 200);
    EXPECT_GT(colours[3], 200);
    EXPECT_TRUE(logHas("使用する空白の数:"));
    EXPECT_TRUE(logHas("使用する色の数:"));

    model()->loadStageColorCountCSVData(3);
    // Only the third weight of row 3 is above 0, so a single draw is certain to give 3.
    EXPECT_EQ(gm->useColorCount, 3);
    model()->loadStageColorCountCSVData(2);  // every weight 0
    // With a weight sum of 0 there is nothing to draw from, so the count falls back to 1 and the
    // row is logged.
    EXPECT_EQ(gm->useColorCount, 1);
    EXPECT_TRUE(logHas("data row 2 has no colour weights"));
}

TEST_F(StageCatalogueTest, StageFileReaderFillsPathsHolesAndColours) {
    setStage(Enums::Easy, 73);
    EXPECT_EQ(model()->getStageFileName(), "stage_1_73.plist");
    ASSERT_TRUE(model()->loadStagetData());  // the fixture of tests/puzzle/data
    StageManager* m = model();
    // Colours are drawn at random on each load, so the test cannot name them. It reads them from
    // colorOrder, which lists them in the order of the groups in the file.
    ASSERT_EQ(m->colorOrder.size(), 2u);
    EXPECT_NE(m->colorOrder[0], m->colorOrder[1]);
    const Solution expected = fiveByFive(false);
    for (size_t g = 0; g < 2; ++g) {
        const Enums::ColorType c = m->colorOrder[g];
        // answerPaths is indexed by colour number, not by group: a group drawn as colour 16 has
        // its answer in slot 4.
        const auto& answer = m->answerPaths[static_cast<size_t>(StageManager::getColorNumber(c))];
        ASSERT_EQ(answer.size(), expected.paths[g].size());
        for (size_t k = 0; k < answer.size(); ++k) {
            EXPECT_EQ(answer[k].point, expected.paths[g][k]);
            EXPECT_EQ(answer[k].color, c);
            EXPECT_EQ(answer[k].stageType, Enums::GameBoard);
        }
        ASSERT_EQ(m->getPath(c).size(), 1u);  // each player path is the bare start panel
        EXPECT_EQ(m->getPath(c)[0].point, expected.paths[g][0]);
    }
    EXPECT_EQ(m->spaceCells, std::vector<Vec2>({{4, 4}}));
    EXPECT_TRUE(m->isSpaceCoordinate({4, 4}));
    EXPECT_EQ(m->longestColor, m->colorOrder[1]);  // the 14-cell group
}

// Two of five colours can be dealt to two groups in 20 ordered ways, so twelve loads with the same
// pair would mean that the draw is not repeated.
TEST_F(StageCatalogueTest, EveryLoadDrawsFreshColours) {
    setStage(Enums::Easy, 73);
    std::set<std::vector<Enums::ColorType>> seen;
    for (int i = 0; i < 12; ++i) {
        // A colour once drawn is not handed out again, so each round starts from an emptied model.
        model()->initializeData();
        ASSERT_TRUE(model()->loadStagetData());
        seen.insert(model()->colorOrder);
        // The second group keeps its 14 cells whatever colour it gets, so cells and colour stay
        // paired.
        EXPECT_EQ(model()->answerPaths[static_cast<size_t>(StageManager::getColorNumber(model()->colorOrder[1]))].size(),
                  14u);
    }
    EXPECT_GT(seen.size(), 1u);
}

// Groups two and three both have 9 cells and the first has 5, so the length alone cannot decide.
TEST_F(StageCatalogueTest, LongestGroupTieGoesToTheHigherColour) {
    Solution s;
    s.paths.push_back({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    s.paths.push_back({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {3, 2}, {2, 2}, {1, 2}});
    s.paths.push_back({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {1, 4}});
    writeStageFile("stage_1_80.plist", stageFileOf(s));
    setStage(Enums::Easy, 80);
    // Either of the tied groups can draw the higher colour, so several rounds are needed to tell
    // this rule from one that takes the first or the last group.
    for (int i = 0; i < 10; ++i) {
        model()->initializeData();
        ASSERT_TRUE(model()->loadStagetData());
        // Colours compare by their numeric value: if the tied groups hold 8 and 32, the result is
        // 32.
        EXPECT_EQ(model()->longestColor, std::max(model()->colorOrder[1], model()->colorOrder[2]));
    }
}

// Each case breaks one thing in a valid three-group file with lengths 10, 10 and 4, then expects
// the load to fail, the log to name the key, and the model to hold no part of the file.
TEST_F(StageCatalogueTest, MalformedStageFilesLeaveTheModelEmpty) {
    const engine::ValueMap good = stageFileOf(fiveByFive(true));
    struct Case {
        std::string name;
        std::function<void(engine::ValueMap&)> damage;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"no group count", [](engine::ValueMap& r) { r.erase("allColorCount"); }, "key \"allColorCount\" is missing"},
        {"six groups", [](engine::ValueMap& r) { r["allColorCount"] = 6; }, "allColorCount is 6, not 1..5"},
        {"no groups", [](engine::ValueMap& r) { r["allColorCount"] = 0; }, "allColorCount is 0, not 1..5"},
        {"group length missing", [](engine::ValueMap& r) { r.erase("colorCount_2"); },
         "key \"colorCount_2\" is missing"},
        {"empty group", [](engine::ValueMap& r) { r["colorCount_3"] = 0; }, "colorCount_3 is 0"},
        {"huge group", [](engine::ValueMap& r) { r["colorCount_1"] = 1000000; }, "colorCount_1 is 1000000"},
        {"cell missing", [](engine::ValueMap& r) { r.erase("color_2_4"); }, "key \"color_2_4\" is missing"},
        {"cell not a dictionary", [](engine::ValueMap& r) { r["color_1_3"] = 5; }, "\"color_1_3\" is not a dictionary"},
        {"path jumps", [](engine::ValueMap& r) { r["color_1_2"] = cellValue({3, 3}); },
         "color_1_2 is not next to the cell before it"},
        {"no hole count", [](engine::ValueMap& r) { r.erase("spaceCount"); }, "key \"spaceCount\" is missing"},
        {"hole missing", [](engine::ValueMap& r) { r["spaceCount"] = 2; }, "key \"space_2\" is missing"},
        {"count is text", [](engine::ValueMap& r) { r["allColorCount"] = engine::ValueMap{}; },
         "\"allColorCount\" is not a number"},
    };
    setStage(Enums::Easy, 90);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy per case, so that one case's damage does not carry over into the next.
        engine::ValueMap root = good;
        c.damage(root);
        writeStageFile("stage_1_90.plist", root);
        // The file name is the same in each case, so old messages have to go before the new one is
        // looked for.
        engine::Log::clearCaptured();
        model()->initializeData();
        EXPECT_FALSE(model()->loadStagetData());
        EXPECT_TRUE(logHas("stage_1_90.plist: " + c.problem)) << engine::Log::captured();
        // A failed load must not leave half a board, even if some groups or holes in the file were
        // valid.
        EXPECT_TRUE(model()->colorOrder.empty());
        EXPECT_TRUE(model()->spaceCells.empty());
        for (const auto& p : model()->answerPaths) EXPECT_TRUE(p.empty());
        for (const auto& p : model()->currentPaths) EXPECT_TRUE(p.empty());
    }

    // Missing "x" / "y" read as 0 (the format allows it).
    engine::ValueMap root = good;
    // Only x is left out. It reads as 0, so the start panel is still (0, 0) and next to (1, 0),
    // and the neighbour check passes.
    root["color_1_1"] = engine::ValueMap{{"y", engine::Value(0)}};
    writeStageFile("stage_1_90.plist", root);
    model()->initializeData();
    EXPECT_TRUE(model()->loadStagetData());

    // The XML breaks off in the middle, so parsing itself fails and the message differs from the
    // one for a missing key.
    writeFixture("stage_1_91.plist", "<plist><dict><key>allColorCount</key>");
    setStage(Enums::Easy, 91);
    engine::Log::clearCaptured();
    EXPECT_FALSE(model()->loadStagetData());
    EXPECT_TRUE(logHas("stage_1_91.plist: not a readable stage file"));

    // Every stage of a mode ships its file: a stage past the mode's last has none.
    setStage(Enums::Easy, 681);
    EXPECT_FALSE(model()->loadStagetData());
    EXPECT_TRUE(logHas("stage_1_681.plist: stage file not found"));
}

// Five draws that fill a set of five values prove that no colour came twice.
TEST_F(StageCatalogueTest, ColourDrawTakesEachColourOnce) {
    std::set<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.insert(model()->getUseColorType());
    EXPECT_EQ(drawn, std::set<int>({4, 8, 16, 32, 64}));
    // With the five colours used up, a sixth draw returns Empty and adds nothing to colorOrder, so
    // callers must be ready for Empty.
    EXPECT_EQ(model()->getUseColorType(), Enums::Empty);
    EXPECT_EQ(model()->colorOrder.size(), 5u);
}

// A colour is a single bit and its number is the bit's position: 32 is 2 to the power of 5, so 5.
// Values with several bits (3), the lowest bit (1), bits past 2048 and negative values give 0. The
// result serves as an index into answerPaths.
TEST_F(StageCatalogueTest, ColourNumbers) {
    const std::vector<std::pair<int, int>> cases = {{2, 1},   {4, 2},   {8, 3},    {16, 4},   {32, 5}, {64, 6},
                                                    {128, 7}, {256, 8}, {1024, 10}, {2048, 11}, {0, 0}, {1, 0},
                                                    {3, 0},   {4096, 0}, {-4, 0}};
    for (const auto& [color, number] : cases) EXPECT_EQ(StageManager::getColorNumber(color), number) << color;
}

// Two pages are open from the start. A released stage opens more when it lies in 38 to 40 or in
// the same window shifted by a multiple of 40; the highest window reached decides, and earlier
// ones need not be released. Stage 118 is 38 + 2 * 40, which gives 2 + 2 * 3 = 8 pages, while 37
// and 41 fall outside and change nothing.
TEST_F(StageCatalogueTest, ReleaseWatchCountsOpenPages) {
    struct Case {
        std::vector<int> released;
        int pages;
    };
    const std::vector<Case> cases = {
        {{}, 2},           {{37}, 2},       {{38}, 4},         {{40}, 4},        {{41}, 2},
        {{38, 79}, 6},     {{118}, 8},      {{398}, 22},       {{38, 400}, 22},  {{78, 80, 158}, 10},
    };
    UDManager* ud = UDManager::shareUDManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case with " << c.released.size() << " releases, " << c.pages);
        // Releases are kept both in the loaded store and in its file, so both must go, or the
        // stages of the case before would still count.
        engine::UserDefault::destroyInstance();
        std::filesystem::remove(dir + "/" + engine::UserDefault::kFileName);
        for (int stage : c.released) ud->setDataInt(ud->getStageReleaseKey(stage, Enums::Hard), 1);
        EXPECT_FALSE(model()->checkReleaseDifficultStage(true));
        EXPECT_EQ(model()->releasedPageCounts[Enums::Hard], c.pages);
        // The release key includes the mode, so the stages set for Hard leave Easy at its first
        // two pages.
        EXPECT_EQ(model()->releasedPageCounts[Enums::Easy], 2);
        EXPECT_EQ(model()->releasedPageCounts.size(), 7u);
    }
}

// The watch compares the page counts with those of the call before. With true it only records
// them; with false it also reports a change. An initial recording is needed to have something to
// compare with.
TEST_F(StageCatalogueTest, ReleaseWatchReportsTheLastChangedMode) {
    StageManager* m = model();
    UDManager* ud = UDManager::shareUDManager();
    EXPECT_FALSE(m->checkReleaseDifficultStage(true));   // records, never reports
    EXPECT_FALSE(m->checkReleaseDifficultStage(false));  // nothing new
    ud->setDataInt(ud->getStageReleaseKey(78, Enums::Normal), 1);
    ud->setDataInt(ud->getStageReleaseKey(39, Enums::God), 1);
    // Normal went from 2 to 6 pages and God from 2 to 4. Both changed, but only one mode is kept
    // for the popup, and the later one in mode order wins.
    EXPECT_TRUE(m->checkReleaseDifficultStage(false));
    EXPECT_EQ(m->popupDifficultMode, Enums::God);
    EXPECT_EQ(m->getPopupDifficultMode(), "GOD");
    EXPECT_EQ(m->releasedPageCounts[Enums::Normal], 6);
    // The call that reported the change also stored the new counts, so the same release is
    // announced once.
    EXPECT_FALSE(m->checkReleaseDifficultStage(false));

    // With the check off, each mode jumps to 22 pages whatever is stored. All seven change at
    // once, so the last one, Ultimate, is reported.
    GameManager::getInstance()->isReleaseCheck = false;  // every page open
    EXPECT_TRUE(m->checkReleaseDifficultStage(false));
    for (int mode = 1; mode <= 7; ++mode) EXPECT_EQ(m->releasedPageCounts[mode], 22);
    EXPECT_EQ(m->popupDifficultMode, Enums::Ultimate);
}

// Modes outside 1 to 7 give an empty word, which also covers the start value 0, when nothing has
// been reported yet.
TEST_F(StageCatalogueTest, PopupModeWords) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "EASY"},  {2, "NORMAL"}, {3, "HARD"},
                                                            {4, "SUPER"}, {5, "SPECIAL"}, {6, "GOD"},
                                                            {7, "ULTIMATE"}, {0, ""},    {8, ""}};
    for (const auto& [mode, word] : cases) {
        model()->popupDifficultMode = mode;
        EXPECT_EQ(model()->getPopupDifficultMode(), word);
    }
}

// The mode in a file name comes from GameManager, while getMapName() takes the stage as an
// argument. For mode 0 the "stage_" prefix and the mode both drop out, leaving "_57.tmx".
TEST_F(StageCatalogueTest, MapNamesAndLanguage) {
    setStage(Enums::Hard, 57);
    EXPECT_EQ(Stage::getMapName(57), "stage_3_57.tmx");
    setStage(0, 57);
    EXPECT_EQ(Stage::getMapName(57), "_57.tmx");
    setStage(Enums::Ultimate, 3);
    EXPECT_EQ(model()->getStageFileName(), "stage_7_3.plist");
    // Starts from a value other than the expected 0, so the check shows that setLanguage() really
    // writes the field.
    model()->language = 2;
    model()->setLanguage();
    EXPECT_EQ(model()->language, 0);
}

}  // namespace
