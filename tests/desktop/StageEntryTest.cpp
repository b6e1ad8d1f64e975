/*
 * Runs the program headless with a stage start and judges it by what it leaves behind: the log of
 * host calls and the dumped scene tree. The first test compares the ad set-up with that of a run
 * through the menu and checks the order of the screens. The second goes back one screen at a time,
 * from the board to the title.
 */
#include "TessraRun.h"

// `tessra --stage MODE:N` is a player's run: the splash configures the game (ad units set up
// through the host), and the board sits on the title, difficulty select and stage select.
namespace {

using testsupport::TessraRun;

class StageEntry : public TessraRun {
protected:
    // The ad set-up calls of a run, in order.
    std::vector<nlohmann::json> adSetUp(const std::string& data) const {
        std::vector<nlohmann::json> calls;
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // methods whose name begins with init.
        for (const auto& l : hostLog(data))
            if (l["method"].get<std::string>().rfind("init", 0) == 0) calls.push_back(l);
        return calls;
    }
    std::vector<std::string> screens(const std::string& data) const {
        std::vector<std::string> names;
        for (const auto& l : hostLog(data))
            if (l["method"] == "sendScreenTracking") names.push_back(l["args"][0]);
        return names;
    }
};

// Searches the node and everything below it for a label with exactly this text; a part of a longer
// label does not match.
bool hasText(const nlohmann::json& node, const std::string& text) {
    if (node.value("text", "") == text) return true;
    for (const auto& c : node.value("children", nlohmann::json::array()))
        if (hasText(c, text)) return true;
    return false;
}

}  // namespace

TEST_F(StageEntry, ConfiguresTheAdsAsTheMenuRouteAndBackShowsTheStageSelect) {
    // The back button sits at (60, H - 65); the board is up well before 2 s.
    ASSERT_EQ(run("--headless --seed 11 --seconds 3 --stage 1:1 --data-dir stage --dump-scene back.json "
                  "--touch \"2:60,1071\""),
              0)
        << output;
    // The run to compare with: the same seed but no stage, and its own data folder so that the two
    // logs stay apart.
    ASSERT_EQ(run("--headless --seed 11 --seconds 1 --data-dir menu"), 0) << output;

    std::ifstream in(std::string(TESSRA_RESOURCES) + "/game/camouflage_android.json");
    const nlohmann::json ads = nlohmann::json::parse(in)["AD_admob"];
    const auto calls = adSetUp("stage");
    ASSERT_FALSE(calls.empty()) << output;
    EXPECT_EQ(calls, adSetUp("menu"));
    auto idOf = [&](const std::string& method) {
        for (const auto& c : calls)
            if (c["method"] == method) return c["args"].at(0).get<std::string>();
        // Stands in for an ID when the call is absent, so the comparison fails with a readable
        // text.
        return std::string("(not called)");
    };
    EXPECT_EQ(idOf("initAdmobStartUpFullScreen"), ads["admob_startUPInterstitial_ID"]);
    EXPECT_EQ(idOf("initAdmobFullScreen"), ads["admob_gameInterstitial_ID"]);
    EXPECT_EQ(idOf("initAdmobMovie"), ads["admob_movie_ID"]);

    EXPECT_EQ(screens("stage"), (std::vector<std::string>{"スプラッシュ画面", "タイトル画面", "難易度選択画面",
                                                          "ステージ選択画面", "ゲーム画面"}));
    const nlohmann::json scene = readJson("back.json");
    const nlohmann::json* select = testsupport::findClass(scene, "StageSelectScene");
    ASSERT_NE(select, nullptr) << scene.dump(1);
    EXPECT_TRUE(hasText(*select, "01")) << "the first page of Easy, the one stage 1 is on";
    // Together with the line above this pins the page: 01 is shown and 21 is not.
    EXPECT_FALSE(hasText(*select, "21"));
    EXPECT_FALSE(testsupport::findClass(scene, "MainGameScene"));
}

TEST_F(StageEntry, BackFromTheStageSelectReachesTheTitleByTheDifficultySelect) {
    // Stage 25 of Hard is on the select's second page.
    ASSERT_EQ(run("--headless --seconds 3 --stage 3:25 --data-dir d --dump-scene select.json --touch \"2:60,1071\""),
              0)
        << output;
    const nlohmann::json select = readJson("select.json");
    ASSERT_TRUE(testsupport::findClass(select, "StageSelectScene")) << select.dump(1);
    EXPECT_TRUE(hasText(select, "25"));
    EXPECT_TRUE(hasText(select, "Stage Select"));

    // Each run starts afresh and taps once more than the last. The tap at 2 s leaves the board for
    // the stage select, the one at 2.4 s leads to the difficulty select and the one at 2.8 s to
    // the title.
    ASSERT_EQ(run("--headless --seconds 3 --stage 3:25 --data-dir d --dump-scene difficulty.json "
                  "--touch \"2:60,1071;2.4:60,1071\""),
              0)
        << output;
    EXPECT_TRUE(testsupport::findClass(readJson("difficulty.json"), "SelectDifficultScene"));

    ASSERT_EQ(run("--headless --seconds 4 --stage 3:25 --data-dir d --dump-scene title.json "
                  "--touch \"2:60,1071;2.4:60,1071;2.8:60,1071\""),
              0)
        << output;
    EXPECT_TRUE(testsupport::findClass(readJson("title.json"), "TitleScene"));
    EXPECT_EQ(output.find("is not open"), std::string::npos) << output;
}
