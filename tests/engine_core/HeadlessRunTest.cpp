/*
 * Starts the built program through the shell and judges it from outside, by its exit status and
 * the JSON tree it writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

// The real binary, end to end: options, virtual clock, scripted touches, dump.
TEST(HeadlessRun, DemoScreenCountsScriptedTapsAndDumpsTheTree) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tessra_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string dump = (dir / "scene.json").string();
    // A tap at 0.2 s and a drag from 0.5 s to 0.7 s, both inside the one-second run; together they
    // must count as 2.
    std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --demo --headless --seconds 1 --data-dir " + dir.string() +
                      " --touch \"0.2:320,500;0.5:10,10>300,300/0.2\" --dump-scene " + dump + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["class"], "EngineDemoScene");
    bool found = false;
    for (auto& c : j["children"])
        if (c["name"] == "counter") {
            EXPECT_EQ(c["text"], "taps: 2");
            found = true;
        }
    EXPECT_TRUE(found);
    std::string bad = std::string(TESSRA_BINARY_DIR) + "/tessra --no-such-option > /dev/null 2>&1";
    int rc = std::system(bad.c_str());
    // system() returns a wait status, so the exit code has to be extracted.
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    fs::remove_all(dir);
}
