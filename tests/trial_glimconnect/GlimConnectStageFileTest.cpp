// Reading the colour-connect stage files: the shipped ten, the stage cycle, and bad files.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "../support/GameTestEnvironment.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "glimconnect/GlimConnectManager.h"

using engine::Vec2;

namespace {

// Tests the loader on the manager alone, without a layer or scene. The loader checks each position
// against the board, so SetUp lays out an empty 5 by 5 board first.
class GlimConnectStageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("glimfile");
        m = GlimConnectManager::getInstance();
        // The manager is a singleton, so its data is reset before the board is set up, not after,
        // or the tiles added below could be lost.
        m->initializeData();
        m->stageStartX = 0;
        m->stageStartY = 0;
        m->stageWidthCount = 5;
        m->stageHeightCount = 5;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                m->addAllTile(m->createBlockStructure(Vec2(static_cast<float>(x), static_cast<float>(y)),
                                                      GlimConnectColorNone));
    }
    void TearDown() override { testsupport::GameTestEnvironment::tearDown(dir); }

    // Returns the full path, which loadStageFile takes as well as the bare name of a shipped
    // stage.
    std::string writeFile(const std::string& name, const std::string& body) {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << body;
        return path;
    }

    std::string dir;
    // Points at the shared singleton; the fixture doesn't own it.
    GlimConnectManager* m = nullptr;
};

TEST_F(GlimConnectStageFileTest, EveryShippedStageHasTwoBallsPerColourOnDistinctCells) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(m->loadStageFile("GlimConnect_stage_1_" + std::to_string(n) + ".plist"));
        ASSERT_GE(m->colorList.size(), 2u);
        std::set<std::pair<float, float>> balls;
        for (size_t i = 0; i < m->colorList.size(); ++i) {
            const int c = m->colorList[i];
            // The list holds the colours in order from 1, so entry 0 is colour 1.
            EXPECT_EQ(c, static_cast<int>(i) + 1);
            ASSERT_EQ(m->startPoints[c].size(), 1u);
            ASSERT_EQ(m->endPoints[c].size(), 1u);
            EXPECT_EQ(m->startPoints[c][0].colorType, c);
            balls.insert({m->startPoints[c][0].blockPoint.x, m->startPoints[c][0].blockPoint.y});
            balls.insert({m->endPoints[c][0].blockPoint.x, m->endPoints[c][0].blockPoint.y});
        }
        // The set drops repeated cells, so two balls in one place make it too small: 4 colours
        // need 8 cells.
        EXPECT_EQ(balls.size(), 2 * m->colorList.size());
        // Loading fills only the start and end lists as far as this test relies on it; resetColor
        // is called before the ball colours are looked for on the tiles.
        m->resetColor();
        for (const auto& b : balls) EXPECT_NE(m->getColorTile(Vec2(b.first, b.second)), GlimConnectColorNone);
        // Wipes the tiles by hand, or a ball left by this stage could make the check of the next
        // one pass.
        for (auto& cell : m->boardTiles) cell.colorType = GlimConnectColorNone;
    }
}

TEST_F(GlimConnectStageFileTest, StageCycle) {
    const struct {
        int before;
        int after;
    } cases[] = {{1, 2}, {9, 10}, {10, 1}};
    // Loading first moves to the following stage and then reads it, so 9 becomes 10, and 10 wraps
    // round to 1.
    for (const auto& c : cases) {
        m->stageNumber = c.before;
        m->loadStagetData();
        EXPECT_EQ(m->stageNumber, c.after);
        EXPECT_FALSE(m->colorList.empty());
    }
    std::set<int> firsts;
    // Stage number 0 asks for a random stage. Fixed seeds keep the result repeatable, and setting
    // 0 again in each round stops the cycle from simply moving on.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::seed(static_cast<unsigned>(seed));
        m->stageNumber = 0;
        m->loadStagetData();
        EXPECT_GE(m->stageNumber, 1);
        EXPECT_LE(m->stageNumber, 10);
        firsts.insert(m->stageNumber);
    }
    // Forty draws out of ten stages must give at least four different ones; a constant or nearly
    // constant choice fails.
    EXPECT_GT(firsts.size(), 3u) << "the first stage is drawn at random";
}

TEST_F(GlimConnectStageFileTest, BadFilesLogOneLineAndLeaveNoBalls) {
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const std::string tail = "</dict></plist>";
    // Builds the entry for cell j of colour i, in the same layout as the shipped files.
    auto point = [](int i, int j, int x, int y) {
        return "<key>color_" + std::to_string(i) + "_" + std::to_string(j) + "</key><dict><key>x</key><integer>" +
               std::to_string(x) + "</integer><key>y</key><integer>" + std::to_string(y) + "</integer></dict>";
    };
    // A valid colour 1 with balls at (0, 0) and (1, 0). Cases that include it fail for the reason
    // they name and not because of colour 1.
    const std::string good1 = "<key>colorCount_1</key><integer>2</integer>" + point(1, 1, 0, 0) + point(1, 2, 1, 0);
    // Each name becomes the file's name and must turn up in the log beside the reason, so a bad
    // file can be found from the log. In the off_board case x is 7 on a board 5 wide; in
    // balls_share_a_cell colour 2 starts on (1, 0), where colour 1 ends.
    const struct {
        const char* name;
        std::string body;
        const char* logged;
    } cases[] = {
        {"not_xml", "this is not a property list", "not a readable property list"},
        {"no_count", head + good1 + tail, "allColorCount"},
        {"count_as_text", head + "<key>allColorCount</key><string>2</string>" + good1 + tail, "allColorCount"},
        {"too_many_colours", head + "<key>allColorCount</key><integer>11</integer>" + tail, "is not 1..10"},
        {"missing_colour_count", head + "<key>allColorCount</key><integer>2</integer>" + good1 + tail, "colorCount_2"},
        {"one_cell_colour",
         head + "<key>allColorCount</key><integer>1</integer><key>colorCount_1</key><integer>1</integer>" +
             point(1, 1, 0, 0) + tail,
         "below 2"},
        {"missing_entry",
         head + "<key>allColorCount</key><integer>1</integer><key>colorCount_1</key><integer>3</integer>" +
             point(1, 1, 0, 0) + point(1, 3, 2, 0) + tail,
         "color_1_2"},
        {"off_board",
         head + "<key>allColorCount</key><integer>1</integer><key>colorCount_1</key><integer>2</integer>" +
             point(1, 1, 0, 0) + point(1, 2, 7, 0) + tail,
         "not a board cell"},
        {"balls_share_a_cell",
         head + "<key>allColorCount</key><integer>2</integer>" + good1 +
             "<key>colorCount_2</key><integer>2</integer>" + point(2, 1, 1, 0) + point(2, 2, 3, 3) + tail,
         "another ball"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log so that a message from an earlier case can't satisfy this one.
        engine::Log::clearCaptured();
        const std::string path = writeFile(std::string(c.name) + ".plist", c.body);
        EXPECT_FALSE(m->loadStageFile(path));
        const std::string log = engine::Log::captured();
        EXPECT_NE(log.find(c.name), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_TRUE(m->colorList.empty());
        // A file may fail after colour 1 was read correctly, as when colour 2 is missing. Nothing
        // of it may stay behind, so all slots are checked, slot 0 included.
        for (int i = 0; i < GlimConnectManager::colorSlotCount; ++i) {
            EXPECT_TRUE(m->startPoints[i].empty());
            EXPECT_TRUE(m->endPoints[i].empty());
        }
    }
    // A missing file is a case of its own, with another message than a file that exists but can't
    // be read.
    engine::Log::clearCaptured();
    EXPECT_FALSE(m->loadStageFile("GlimConnect_stage_1_99.plist"));
    EXPECT_NE(engine::Log::captured().find("GlimConnect_stage_1_99.plist: stage file not found"), std::string::npos);
}

}  // namespace
