/*
 * Runs the built program as a separate process and judges it by the files it leaves: the host log,
 * one JSON object per line, and an optional scene dump. Each test gets its own emptied data
 * directory, which several runs inside one test may share to check what persists. runTessra blocks
 * until the program ends, and only then are the files read and parsed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The real binary from launch: the splash screen comes up, and going to the background
// sends the two play counts and schedules the two notifications, all audited in host.log.
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, so callers assert that the log is not empty before indexing
// it. A line that is not valid JSON throws and fails the test.
std::vector<nlohmann::json> hostLog(const fs::path& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir / "host.log");
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Returns the shell's status, where 0 means a normal exit without error. The text in extra is
// pasted in as is, so one string can hold several options. Output goes to out.txt in the data
// directory, which a later run overwrites.
int runTessra(const fs::path& dir, const std::string& extra) {
    const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --headless --seconds 2 --data-dir " +
                            dir.string() + " " + extra + " > " + (dir / "out.txt").string() + " 2>&1";
    return std::system(cmd.c_str());
}

// Searches depth first, counting the node itself. The defaults let nodes without a class or
// children pass as non-matches instead of throwing.
bool hasChildOfClass(const nlohmann::json& node, const std::string& cls) {
    if (node.value("class", "") == cls) return true;
    for (const auto& c : node.value("children", nlohmann::json::array()))
        if (hasChildOfClass(c, cls)) return true;
    return false;
}

class LaunchFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessra_flow_launch_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

// The calls going to the background makes, in order (the splash may make others).
std::vector<nlohmann::json> backgroundCalls(const std::vector<nlohmann::json>& log) {
    std::vector<nlohmann::json> out;
    // Each entry must have a method key, because the const lookup does not add a missing one. Log
    // order is kept, which the index checks in the tests depend on.
    for (const auto& l : log)
        if (l["method"] == "sendEventTracking" || l["method"] == "showLocalNotification") out.push_back(l);
    return out;
}

TEST_F(LaunchFlow, SplashThenBackgroundWritesPlayCountsAndNotifications) {
    // Kept inside the data directory so that TearDown removes it too.
    const std::string dump = (dir / "scene.json").string();
    ASSERT_EQ(runTessra(dir, "--background-at 1 --dump-scene " + dump), 0);

    std::ifstream in(dump);
    const nlohmann::json scene = nlohmann::json::parse(in);
    // The splash answered its configuration and handed over to the title.
    EXPECT_TRUE(hasChildOfClass(scene, "TitleScene")) << scene.dump(1);

    const auto log = hostLog(dir);
    ASSERT_FALSE(log.empty());
    // The splash screen reports itself before anything else.
    EXPECT_EQ(log[0]["method"], "sendScreenTracking");
    EXPECT_EQ(log[0]["class"], "jp/co/Tessra/AppActivity");
    EXPECT_EQ(log[0]["args"], nlohmann::json::array({"スプラッシュ画面"}));

    const auto bg = backgroundCalls(log);
    ASSERT_EQ(bg.size(), 4u) << "two play counts and two notifications";
    // JNI notation for three strings and an int returning void, which matches the four arguments
    // at indexes 0 to 3 below.
    const std::string sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bg[i]["method"], "sendEventTracking");
        EXPECT_EQ(bg[i]["class"], "jp/co/Tessra/AppActivity");
        EXPECT_EQ(bg[i]["signature"], sig);
        EXPECT_EQ(bg[i]["args"][0], "UserData");
        EXPECT_EQ(bg[i]["args"][3], 1);
    }
    EXPECT_EQ(bg[0]["args"][1], "1起動で0回プレイ");
    EXPECT_EQ(bg[1]["args"][1], "プレイ総数:0回");
    const std::string installDate = bg[0]["args"][2];
    // Only the length, and below that the agreement between both calls, is checked, not a fixed
    // value.
    EXPECT_EQ(installDate.size(), 8u);
    EXPECT_EQ(bg[1]["args"][2], installDate);

    for (int slot = 1; slot <= 2; ++slot) {
        // The notifications follow the two play counts, so slot 1 is bg[2] and slot 2 is bg[3].
        const auto& n = bg[1 + slot];
        EXPECT_EQ(n["method"], "showLocalNotification");
        EXPECT_EQ(n["signature"], "(Ljava/lang/String;II)V");
        ASSERT_EQ(n["args"].size(), 3u);
        EXPECT_TRUE(n["args"][0].is_string());
        EXPECT_TRUE(n["args"][1].is_number_integer());
        EXPECT_EQ(n["args"][2], slot);
    }

    // A second start on the same data keeps the install date and appends to the log.
    ASSERT_EQ(runTessra(dir, "--background-at 0.5 --foreground-at 1"), 0);
    const auto again = hostLog(dir);
    ASSERT_GT(again.size(), log.size());
    // The first run's length is the index of the second run's first entry, which must again be the
    // splash report.
    EXPECT_EQ(again[log.size()]["args"], nlohmann::json::array({"スプラッシュ画面"}));
    const auto bgAgain = backgroundCalls(again);
    // Four calls from each run; returning to the foreground adds none of these. Index 4 is
    // therefore the second run's first play count.
    ASSERT_EQ(bgAgain.size(), 8u);
    EXPECT_EQ(bgAgain[4]["args"][2], installDate);
}

TEST_F(LaunchFlow, StayingInTheForegroundSendsNoPlayCounts) {
    ASSERT_EQ(runTessra(dir, ""), 0);
    const auto log = hostLog(dir);
    // Without this check, a run that logged nothing would also satisfy the empty result expected
    // below.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0]["method"], "sendScreenTracking");
    EXPECT_TRUE(backgroundCalls(log).empty());
}
