/*
 * Runs the built program as a child process without a window and judges it by what it leaves in a
 * temporary folder: the scene tree as JSON and its printed output. run() must come first in each
 * test, since it writes both files. The helper functions then search the tree for a class or a
 * text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

// `tessra --trial TYPE`: the hub for TYPE comes up over the title screen, and its back
// button returns to the title.
namespace {

namespace fs = std::filesystem;

// Searches depth first, the node itself before its children, and gives null when nothing matches.
// The result points into the tree passed in, so that tree must outlive it.
const nlohmann::json* findClass(const nlohmann::json& node, const std::string& cls) {
    if (node.value("class", "") == cls) return &node;
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node.at("children"))  // by reference: the hit points into node
        if (const nlohmann::json* hit = findClass(c, cls)) return hit;
    return nullptr;
}

// The text must match in full. Nodes without a text or children fall back to empty values and
// simply don't match.
bool hasText(const nlohmann::json& node, const std::string& text) {
    if (node.value("text", "") == text) return true;
    for (const auto& c : node.value("children", nlohmann::json::array()))
        if (hasText(c, text)) return true;
    return false;
}

class TrialCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("tessra_trial_cli_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise offer an old dump.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both output streams go to out.txt, which the store page test reads afterwards. A non-zero
    // exit is recorded as a failure but doesn't stop the test, and a missing dump gives a null
    // value.
    nlohmann::json run(const std::string& extra) {
        const std::string dump = (dir / "scene.json").string();
        const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --headless --data-dir " + dir.string() +
                                " --dump-scene " + dump + " " + extra + " > " + (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dump);
        if (!in) return {};
        return nlohmann::json::parse(in);
    }
    fs::path dir;
};

}  // namespace

TEST_F(TrialCommandLine, OpensTheHubOfTheTypeOverTheTitle) {
    const nlohmann::json scene = run("--seconds 3 --trial 1");
    const nlohmann::json* hub = findClass(scene, "TrialScene");
    ASSERT_NE(hub, nullptr) << scene.dump(1);
    EXPECT_TRUE(findClass(*hub, "OneStrokeLayer"));
    EXPECT_TRUE(hasText(*hub, "一筆で全てのマスを埋めてください"));
    // The title lies below the hub on the scene stack, and the dump is expected to hold the hub
    // alone.
    EXPECT_FALSE(findClass(scene, "TitleScene"));
}

TEST_F(TrialCommandLine, StorePageIsThatOfTheChosenType) {
    // The shipped configuration selects type 1; the command line asks for 3.
    run("--seconds 2 --trial 3");
    std::ifstream out(dir / "out.txt");
    std::string line, all;
    while (std::getline(out, line)) all += line + "\n";
    EXPECT_NE(all.find("trial hub for type 3, store page https://example.com/tessra/trial/3"), std::string::npos)
        << all;
}

TEST_F(TrialCommandLine, BackReturnsToTheTitle) {
    // The back button sits at (60, H - 65).
    const nlohmann::json scene = run("--seconds 4 --trial 3 --touch \"3:60,1071\"");
    // On a screen 1136 high, H - 65 is 1071, the y of the touch above.
    EXPECT_TRUE(findClass(scene, "TitleScene")) << scene.dump(1);
    EXPECT_FALSE(findClass(scene, "TrialScene"));
}
