// The stage file writer: groups numbered by ascending colour (not by colorOrder), the
// path cells in order from the start panel, the holes, the current mode's file name in
// the writable folder, and a file the game's own reader takes back.
#include <fstream>

#include "GeneratorTestSupport.h"
#include "engine/io/PlistIO.h"

using namespace gentest;

namespace {

class WriterTest : public GeneratorTest {
protected:
    // A missing key gives initiaclizeVec, so the caller's comparison fails with a message where
    // at() would throw. The size check makes sure that a cell holds x and y alone.
    static Vec2 cellOf(const engine::ValueMap& root, const std::string& key) {
        const auto it = root.find(key);
        if (it == root.end()) return Common::initiaclizeVec;
        const engine::ValueMap& c = it->second.asValueMap();
        EXPECT_EQ(c.size(), 2u) << key;
        return pt(c.at("x").asInt(), c.at("y").asInt());
    }
};

TEST_F(WriterTest, NumbersGroupsByColourAndListsHoles) {
    // Yellow was placed first, aqua second; aqua still becomes group 1.
    drawBoard({"x....",
               ".....",
               "....x"});
    StageManager* m = model();
    // Eight yellow cells, five aqua ones and two holes fill the 5 x 3 board.
    const std::vector<Vec2> yellow = {pt(4, 0), pt(3, 0), pt(2, 0), pt(1, 0), pt(1, 1), pt(2, 1), pt(3, 1), pt(4, 1)};
    const std::vector<Vec2> aqua = {pt(0, 1), pt(0, 2), pt(1, 2), pt(2, 2), pt(3, 2)};
    layPath(Enums::Yellow, yellow);
    layPath(Enums::Aqua, aqua);
    // The writer takes its holes from this list and numbers them in its order; reading the file
    // back fills spaceCells instead.
    m->createSpaceCells = {pt(0, 0), pt(4, 2)};
    game()->difficultyMode = Enums::God;
    game()->stageNumber = 377;
    std::string reported;
    bool reportedOk = false;
    m->stageFileWrittenCallback = [&](const std::string& path, bool ok) {
        reported = path;
        reportedOk = ok;
    };

    m->writePlist();

    // The name is made of the mode's number and the stage number: God gives 6 here, Ultimate 7 in
    // the next test.
    const std::string path = writable + "stage_6_377.plist";
    EXPECT_EQ(reported, path);
    EXPECT_TRUE(reportedOk);
    auto file = engine::PlistIO::readFile(path);
    // The lines below dereference the file, so the test has to stop here if it could not be read.
    ASSERT_TRUE(file);
    const engine::ValueMap& root = *file;
    EXPECT_EQ(root.at("allColorCount").asInt(), 2);
    EXPECT_EQ(root.at("colorCount_1").asInt(), 5);
    EXPECT_EQ(root.at("colorCount_2").asInt(), 8);
    for (size_t k = 0; k < aqua.size(); ++k) EXPECT_EQ(cellOf(root, "color_1_" + std::to_string(k + 1)), aqua[k]);
    for (size_t k = 0; k < yellow.size(); ++k) EXPECT_EQ(cellOf(root, "color_2_" + std::to_string(k + 1)), yellow[k]);
    EXPECT_EQ(root.at("spaceCount").asInt(), 2);
    EXPECT_EQ(cellOf(root, "space_1"), pt(0, 0));
    EXPECT_EQ(cellOf(root, "space_2"), pt(4, 2));
    // Integers, and nothing else in the file.
    EXPECT_EQ(root.at("allColorCount").getType(), engine::Value::Type::Integer);
    EXPECT_EQ(root.at("color_1_1").asValueMap().at("x").getType(), engine::Value::Type::Integer);
    // One allColorCount, two colorCount keys, 5 + 8 path cells, one spaceCount and two holes make
    // 19 keys.
    EXPECT_EQ(root.size(), 1u + 2u + aqua.size() + yellow.size() + 1u + 2u);

    // The game reads it back: same cells and holes, the start panels first.
    m->initializeData();
    ASSERT_TRUE(m->loadStageFile(path));
    // Sorted before the comparison, so the test does not depend on which entry of answerPaths
    // belongs to which group. Empty entries are skipped.
    std::vector<size_t> lengths;
    for (const auto& p : m->answerPaths)
        if (!p.empty()) lengths.push_back(p.size());
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<size_t>{5, 8}));
    EXPECT_EQ(m->spaceCells, (std::vector<Vec2>{pt(0, 0), pt(4, 2)}));
}

TEST_F(WriterTest, ThreeGroupsInColourOrderAndNoHoles) {
    drawBoard({"......",
               "......",
               "......"});
    // The groups are laid in the order green, pink, purple and must come out by colour value as 8,
    // 16, 64. Purple runs from right to left, so its first cell (5, 1) also shows that the writer
    // keeps the path's direction.
    layPath(Enums::Green, {pt(0, 2), pt(1, 2), pt(2, 2), pt(3, 2), pt(4, 2), pt(5, 2)});
    layPath(Enums::Pink, {pt(0, 0), pt(1, 0), pt(2, 0), pt(3, 0), pt(4, 0), pt(5, 0)});
    layPath(Enums::Purple, {pt(5, 1), pt(4, 1), pt(3, 1), pt(2, 1), pt(1, 1), pt(0, 1)});
    game()->difficultyMode = Enums::Ultimate;
    game()->stageNumber = 1;
    model()->writePlist();
    auto file = engine::PlistIO::readFile(writable + "stage_7_1.plist");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->at("allColorCount").asInt(), 3);
    EXPECT_EQ(cellOf(*file, "color_1_1"), pt(0, 0)) << "pink (8)";
    EXPECT_EQ(cellOf(*file, "color_2_1"), pt(5, 1)) << "purple (16)";
    EXPECT_EQ(cellOf(*file, "color_3_1"), pt(0, 2)) << "green (64)";
    // The count is written even when it is 0; StageFileCheck reports a file without it.
    EXPECT_EQ(file->at("spaceCount").asInt(), 0);
    EXPECT_EQ(file->count("space_1"), 0u);
}

TEST_F(WriterTest, ReplacesAnOlderFileAndReportsAFailedWrite) {
    drawBoard({"H...."});
    layPath(Enums::Aqua, {pt(1, 0), pt(2, 0), pt(3, 0), pt(4, 0)});
    game()->stageNumber = 80;
    {
        // The block closes the stream, so the old text is written out before the writer runs. It
        // is no plist, so a successful read afterwards shows that the file was replaced.
        std::ofstream old(writable + "stage_1_80.plist");
        old << "an older file";
    }
    model()->writePlist();
    auto file = engine::PlistIO::readFile(writable + "stage_1_80.plist");
    ASSERT_TRUE(file);
    // The start panel H and the four laid cells.
    EXPECT_EQ(file->at("colorCount_1").asInt(), 5);

    // A writable "folder" that is a file cannot take the stage file.
    const std::string blocked = dir + "/not-a-folder";
    { std::ofstream(blocked) << "x"; }
    engine::FileUtils::getInstance()->setWritablePath(blocked);
    // Starts as true, so only a callback with false can make the test pass.
    bool reportedOk = true;
    model()->stageFileWrittenCallback = [&](const std::string&, bool ok) { reportedOk = ok; };
    engine::Log::clearCaptured();
    model()->writePlist();
    EXPECT_FALSE(reportedOk);
    EXPECT_TRUE(logHas("stage_1_80.plist: the stage file cannot be written")) << engine::Log::captured();
}

}  // namespace
