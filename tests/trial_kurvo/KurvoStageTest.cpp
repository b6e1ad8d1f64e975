/*
 * Checks the Kurvo trial game from its lookup tables up to a running layer: block counts become
 * colours, pictures and text colours, grid cells become screen points, and stage files become
 * lists of cells. Most cases ask TrialKurvoManager directly, while the last one builds a game
 * through the fixture and moves its clock. Stage files are either the shipped ones or texts put in
 * place with writeFile just before the load. Trouble with a file is read back from the captured
 * log, which has to be cleared when a case must tell one load from the one before.
 */
#include <set>

#include "KurvoFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace kurvo_test;

using KurvoStage = KurvoFixture;

// The counts sit on both sides of band edges: 5 still gives colour 4 while 6 gives 32, and 10
// still gives 32 while 11 gives 8. The colour values do not rise with the count, so they cannot be
// compared to order the bands.
TEST(KurvoTables, ColourBandsPicturesAndNumberColours) {
    struct Case {
        int count, color;
        const char* image;
        engine::Color3B text;
    };
    const Case cases[] = {
        {0, 4, "GlimConnect_tile_aqua.png", {11, 165, 255}},      {5, 4, "GlimConnect_tile_aqua.png", {11, 165, 255}},
        {6, 32, "GlimConnect_tile_yellow.png", {255, 150, 10}},   {10, 32, "GlimConnect_tile_yellow.png", {255, 150, 10}},
        {11, 8, "GlimConnect_tile_pink.png", {255, 45, 210}},     {16, 64, "GlimConnect_tile_green.png", {23, 220, 10}},
        {21, 16, "GlimConnect_tile_purple.png", {121, 14, 255}},  {30, 16, "GlimConnect_tile_purple.png", {121, 14, 255}},
        {31, 128, "GlimConnect_tile_red.png", {233, 35, 59}},     {50, 256, "GlimConnect_tile_blue.png", {33, 61, 200}},
        {51, 512, "GlimConnect_tile_orange_pink.png", {253, 161, 103}},
        {61, 1024, "GlimConnect_tile_rainbow.png", {215, 246, 34}},
    };
    for (const Case& c : cases) {
        // The computed colour, not the expected one, feeds the picture and text lookups, so one
        // wrong band can show up as several failures for the same count.
        const int color = TrialKurvoManager::getBlockColorType(c.count);
        EXPECT_EQ(color, c.color) << c.count;
        EXPECT_STREQ(TrialKurvoManager::getBlockImageName(color), c.image) << c.count;
        const engine::Color3B t = TrialKurvoManager::getColor3B(color);
        EXPECT_TRUE(t.r == c.text.r && t.g == c.text.g && t.b == c.text.b) << c.count;
    }
    // None of the counts above yields colour 2, so the base picture needs a check of its own.
    EXPECT_STREQ(TrialKurvoManager::getBlockImageName(2), "GlimConnect_tile_base.png");
    auto flash = TrialKurvoManager::getTopPanelColorAnimationVector(512);
    // Stops the test here on a wrong size, because front() and back() need a list that is not
    // empty. The names run from 10001 to 10015, which makes 15 frames, or 0.45 s at 0.03 s each.
    ASSERT_EQ(flash->getFrames().size(), 15u);
    EXPECT_EQ(flash->getFrames().front(), "GlimConnect_tile_anime_orange_pink_anime_10001.png");
    EXPECT_EQ(flash->getFrames().back(), "GlimConnect_tile_anime_orange_pink_anime_10015.png");
    EXPECT_FLOAT_EQ(flash->getDelayPerUnit(), 0.03f);
    // Unknown colours flash as aqua.
    EXPECT_EQ(TrialKurvoManager::getTopPanelColorAnimationVector(3)->getFrames().front(),
              "GlimConnect_tile_anime_aqua_anime_10001.png");
}

TEST_F(KurvoStage, CellsAre91PointsApartOnA640WideScreen) {
    TrialKurvoManager* m = TrialKurvoManager::getInstance();
    const engine::Vec2 a = m->getTilePoint({0, 0});
    EXPECT_FLOAT_EQ(a.x, 47.f);  // 10 - 17 + 54
    EXPECT_FLOAT_EQ(a.y, 842.f);  // 1136 - 240 - 54
    // Rows count downwards while screen y grows upwards, so the row term is subtracted: column 6,
    // row 3 lands at 47 + 546 = 593 and 842 - 273 = 569.
    const engine::Vec2 b = m->getTilePoint({6, 3});
    EXPECT_FLOAT_EQ(b.x, 47.f + 6 * 91.f);
    EXPECT_FLOAT_EQ(b.y, 842.f - 3 * 91.f);
    m->initializeData();
    EXPECT_EQ(m->ballCount, 3);
    EXPECT_FLOAT_EQ(m->gameOverPointY, 319.f);
    EXPECT_FLOAT_EQ(m->ballStartPoint.x, 320.f);
    EXPECT_FLOAT_EQ(m->ballStartPoint.y, 180.f);
}

TEST_F(KurvoStage, StagesCycleThroughTenStartingAtRandom) {
    TrialKurvoManager* m = TrialKurvoManager::getInstance();
    // A fixed seed makes the random first stage repeatable; the test still accepts any start from
    // 1 to 10, so it does not depend on the generator's sequence.
    engine::Random::seed(7);
    m->loadStagetData();
    const int first = m->stageNumber;
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 10);
    // Twelve further loads pass the wrap from 10 to 1 wherever the start lies. With first = 9, i =
    // 1 expects 9 % 10 + 1 = 10 and i = 2 expects 10 % 10 + 1 = 1.
    for (int i = 1; i <= 12; ++i) {
        m->loadStagetData();
        EXPECT_EQ(m->stageNumber, (first + i - 1) % 10 + 1);
    }
}

TEST_F(KurvoStage, EveryShippedStageHasTilesInSevenColumns) {
    for (int n = 1; n <= 10; ++n) {
        const auto cells = TrialKurvoManager::loadStageFile("Kurvo_stage_1_" + std::to_string(n) + ".plist");
        int tiles = 0;
        for (const auto& c : cells) {
            EXPECT_GE(c.point.x, 0) << n;
            EXPECT_LE(c.point.x, 6) << n;
            EXPECT_GE(c.point.y, 0) << n;
            EXPECT_EQ(c.colorType, 4) << n;
            // A positive count is demanded of ordinary tiles alone; cells of another type may
            // carry zero.
            if (c.tileType == TrialKurvoTile) {
                ++tiles;
                EXPECT_GT(c.count, 0) << n;
            }
        }
        // Without this an empty list would pass, since the loop above would have checked nothing.
        EXPECT_GT(tiles, 0) << n;
    }
    EXPECT_EQ(engine::Log::captured().find("TrialKurvoManager"), std::string::npos) << engine::Log::captured();
}

TEST_F(KurvoStage, EntriesReadInOrderAndMissingKeysReadAsZero) {
    writeFile("Kurvo_stage_1_4.plist",
              "<plist><dict><key>allBlockCount</key><integer>3</integer>"
              "<key>block_1</key><dict><key>x</key><integer>5</integer><key>y</key><integer>1</integer>"
              "<key>count</key><integer>9</integer><key>tileType</key><integer>0</integer></dict>"
              "<key>block_2</key><dict><key>x</key><integer>2</integer><key>tileType</key><integer>5</integer></dict>"
              "<key>block_3</key><string>oops</string></dict></plist>");
    const auto cells = TrialKurvoManager::loadStageFile("Kurvo_stage_1_4.plist");
    // The unusable third entry keeps its place as a zeroed cell, so the list is as long as
    // allBlockCount says. The indexing below relies on that length.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].point, engine::Vec2(5, 1));
    EXPECT_EQ(cells[0].count, 9);
    EXPECT_EQ(cells[1].tileType, 5);
    EXPECT_EQ(cells[1].point, engine::Vec2(2, 0));
    EXPECT_EQ(cells[1].count, 0);
    EXPECT_EQ(cells[2].tileType, 0);
    EXPECT_EQ(cells[2].count, 0);
    EXPECT_NE(engine::Log::captured().find("has no dictionary block_3"), std::string::npos);
}

// A broken stage file must leave a playable (empty) stage and one clear line.
TEST_F(KurvoStage, MalformedFilesGiveAnEmptyStageAndALogLine) {
    struct Case {
        const char* text;
        const char* logged;
        size_t cells;
    };
    // The number of cells follows the entries present, not the declared count: 2000000000 with one
    // entry gives one cell, and -3 gives none.
    const Case cases[] = {
        {"<plist><dict><key>block_1</key><dict/></dict></plist>", "has no allBlockCount", 0},
        {"this is not a property list", "cannot be read", 0},
        {"<plist><dict><key>allBlockCount</key><integer>2000000000</integer>"
         "<key>block_1</key><dict><key>count</key><integer>2</integer></dict></dict></plist>",
         "says allBlockCount 2000000000 but holds 1 entries", 1},
        {"<plist><dict><key>allBlockCount</key><integer>-3</integer></dict></plist>", "says allBlockCount -3", 0},
    };
    for (const Case& c : cases) {
        // Each load logs the same file name, so lines left from the previous case could satisfy
        // the checks below.
        engine::Log::clearCaptured();
        writeFile("Kurvo_stage_1_6.plist", c.text);
        const auto cells = TrialKurvoManager::loadStageFile("Kurvo_stage_1_6.plist");
        EXPECT_EQ(cells.size(), c.cells) << c.text;
        EXPECT_NE(engine::Log::captured().find(c.logged), std::string::npos) << engine::Log::captured();
        EXPECT_NE(engine::Log::captured().find("Kurvo_stage_1_6.plist"), std::string::npos);
    }
    engine::Log::clearCaptured();
    EXPECT_TRUE(TrialKurvoManager::loadStageFile("Kurvo_stage_1_99.plist").empty());
    EXPECT_NE(engine::Log::captured().find("Kurvo_stage_1_99.plist not found"), std::string::npos);
}

// A stage that cannot be played still ends, so the hub can offer the next one.
TEST_F(KurvoStage, AGameOfABrokenStageEndsOneSecondAfterItIsBuilt) {
    writeFile("Kurvo_stage_1_3.plist", "<plist><dict></dict></plist>");
    TrialKurvoLayer* layer = startGame(3);
    EXPECT_TRUE(TrialKurvoManager::getInstance()->isFinished);
    EXPECT_TRUE(tilesOf(layer).empty());
    // The steps of 0.9 s and then 0.2 s bracket the one-second delay, so the check does not hang
    // on the exact frame of the callback.
    driver.advance(0.9);
    EXPECT_EQ(finishedCalls, 0);
    driver.advance(0.2);
    EXPECT_EQ(finishedCalls, 1);
    // A tap after the end must neither launch a ball nor bring a second callback.
    driver.tap({320, 500});
    driver.advance(2.0);
    EXPECT_TRUE(ballsOf(layer).empty());
    EXPECT_EQ(finishedCalls, 1);
}
