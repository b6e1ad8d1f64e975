// manifest_data.txt lists every data file that ships, and each listed file exists.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "ShippedData.h"

TEST(DataManifest, ListsEveryShippedDataFileOnce) {
    std::ifstream in(std::filesystem::path(TESSRA_RESOURCES) / "manifest_data.txt");
    ASSERT_TRUE(in) << "manifest_data.txt is missing";
    std::set<std::string> listed;
    std::string line;
    // Each line is a path relative to the resource folder. This loop checks the manifest against
    // the disk; the rest of the test checks it against the expected names.
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // insert reports false in second when the name was already in the set.
        EXPECT_TRUE(listed.insert(line).second) << "manifest_data.txt lists " << line << " twice";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TESSRA_RESOURCES) / line))
            << "manifest_data.txt lists " << line << ", which does not exist";
    }
    // These nine names follow no numbering. The loops below add 6 base maps, 683 hand-made stages,
    // 10 OneStroke maps and 30 plists, 738 names in all.
    std::vector<std::string> expected = {"game/Tessra_stage.csv", "game/camouflage_android.json",
                                         "baseStage/titleStatge.tmx", "game/GlimConnect_stage_5_5.tmx",
                                         "game/PutInBlock_stage_2.tmx", "game/Tibbo_stage_1_1.plist",
                                         "baseStage/stage_tileset.png", "stage/oldStage/stage_tileset.png",
                                         "game/stage_tileset.png"};
    for (const char* s : {"5_5", "5_6", "5_7", "6_7", "6_8", "7_9"}) expected.push_back(std::string("baseStage/baseStage_") + s + ".tmx");
    // Stages per mode, the same counts as kModes in HandMadeStageTest.cpp; a change to one has to
    // be made in the other.
    const int counts[6] = {72, 72, 135, 135, 135, 134};
    for (int m = 1; m <= 6; ++m)
        for (int n = 1; n <= counts[m - 1]; ++n)
            expected.push_back("stage/oldStage/stage_" + std::to_string(m) + "_" + std::to_string(n) + ".tmx");
    // This series runs from 2 to 11, not from 1 to 10.
    for (int n = 2; n <= 11; ++n) expected.push_back("game/OneStroke_stage_1_" + std::to_string(n) + ".tmx");
    for (int n = 1; n <= 10; ++n) {
        expected.push_back("game/GlimConnect_stage_1_" + std::to_string(n) + ".plist");
        expected.push_back("game/PutInBlock_stage_2_" + std::to_string(n) + ".plist");
        expected.push_back("game/Kurvo_stage_1_" + std::to_string(n) + ".plist");
    }
    for (const auto& e : expected) EXPECT_TRUE(listed.count(e)) << "manifest_data.txt does not list " << e;
    // The expected names are all different, so once each of them is found, equal sizes prove that
    // the manifest has no further entry.
    EXPECT_EQ(listed.size(), expected.size()) << "manifest_data.txt lists files nobody expects";
}
