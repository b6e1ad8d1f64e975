// Start-up to the title in process, as the desktop runs it: the splash downloads the
// shipped configuration from its file URL, cross-fades to the title, the demo board comes,
// the start button leads to the difficulty select and back, and the configuration's texts
// reach the notifications when the app goes to the background.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "../engine_io/LocalHttpServer.h"
#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "HostBridge.h"
#include "SelectDifficultScene.h"
#include "SplashScene.h"
#include "TestHost.h"
#include "TitleScene.h"
#include "TitleStage.h"
#include "TItleBlock.h"
#include "TrialButton.h"
#include "TrialManager.h"
#include "TrialScene.h"
#include "onestroke/OneStrokeManager.h"
#include "support/GameTestEnvironment.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"

namespace {

// Runs the app delegate in this process on a headless driver, with a host that records the
// platform calls made. Tests launch the app, step frames until the splash has given way to the
// title, then tap and compare the screens and the recorded calls. Two clocks are at work: the
// download needs real time, which stepUntil() grants, while waits for animation use the driver's
// own time through advance(). SetUp() must point the resource and save folders before the launch.
class TitleFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files; the
        // removal below clears what an earlier process with the same id left.
        dir = std::filesystem::temp_directory_path() / ("tessra_flow_title_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setResourceRoot(TESSRA_RESOURCES);
        // Both the writable path and the user defaults go to the temporary folder, so a test
        // neither reads nor changes real saved progress.
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        engine::UserDefault::setDirectory(dir.string());
        engine::AudioEngine::useNullBackend();
        // As the desktop does: the shipped copy, looked up once the search folders are set.
        SplashScene::setConfigurationURLSource([] {
            return "file://" + engine::FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName);
        });
    }
    void TearDown() override {
        // The source is static and would outlive this test, so it is emptied for whatever runs
        // next in the process. The director is destroyed before the user defaults and the audio
        // engine, so scenes torn down with it can still reach them, and the folder goes last, when
        // nobody is left to write to it.
        SplashScene::setConfigurationURLSource({});
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    // Finds the first direct child of the running scene that is a T; deeper nodes are not
    // searched. Null means no scene is running or another screen is up, which lets stepUntil()
    // poll it. The pointer is borrowed from the scene.
    template <class T>
    static T* screen() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        for (const auto& c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Frames with a little real time between them, so the download can land.
    bool stepUntil(const std::function<bool()>& done) {
        // The limit is in real time, on a clock that changes to the system time cannot move. A
        // condition that already holds returns true without running a frame; running out of time
        // returns false, so the caller's ASSERT reports it instead of hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            driver.step();
        }
        return true;
    }
    std::vector<std::string> screensTracked() const {
        std::vector<std::string> out;
        for (const auto& c : host.callsOf("sendScreenTracking")) out.push_back(HostBridge::toString(c.args[0]));
        return out;
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must therefore be attached, and the point is its middle only if it is anchored there.
    static engine::Vec2 centre(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

    std::filesystem::path dir;
    // Members are built in this order and destroyed in reverse, so the host is there before the
    // app and the driver and outlasts them both.
    TestHost host;
    AppDelegate app;
    engine::HeadlessDriver driver;
};

TEST_F(TitleFlow, LaunchReachesTheTitleAndTheStartButtonLeadsOnAndBack) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(screen<SplashScene>(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return screen<TitleScene>() != nullptr; }));
    EXPECT_EQ(screensTracked(), (std::vector<std::string>{"スプラッシュ画面", "タイトル画面"}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u) << "the splash was replaced";
    // The ad units were set up from the shipped document before the title came.
    EXPECT_EQ(host.count("initAdmobMovie"), 1u);
    EXPECT_EQ(HostBridge::toString(host.callsOf("initAdmobMovie")[0].args[0]), "demo-admob-rewarded-0000");

    TitleScene* title = screen<TitleScene>();
    // Just past the 3 s after which the demo board appears.
    driver.advance(3.1);
    ASSERT_NE(title->titleStage, nullptr);
    const size_t before = title->titleStage->filledCells.size();
    driver.advance(2.0);
    EXPECT_GT(title->titleStage->filledCells.size(), before) << "the demo plays by itself";

    driver.tap(centre(title->startButton));
    driver.step();
    SelectDifficultScene* select = screen<SelectDifficultScene>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(screensTracked().back(), "難易度選択画面");
    ASSERT_NE(select->backButton, nullptr);
    driver.tap(centre(select->backButton));
    driver.step();
    // The same object as before: the title stayed on the stack under the difficulty select.
    ASSERT_EQ(screen<TitleScene>(), title);
    ASSERT_NE(title->titleStage, nullptr);
    // Only the start cell is filled, and no 3 s wait was needed this time. The board is read
    // through title again, since it may not be the one seen before.
    EXPECT_EQ(title->titleStage->filledCells.size(), 1u) << "a fresh run starts at once";
}

// A stroke through every cell of the one-stroke board from its start cell (depth first).
std::vector<engine::Vec2> oneStrokeSolution() {
    OneStrokeManager* m = OneStrokeManager::getInstance();
    // The search needs an untouched board, whose stroke holds just the start cell. Otherwise the
    // list comes back empty, which the caller checks for.
    if (m->strokePath.size() != 1) return {};
    // Runs parallel to boardTiles: findTile() gives the index for both.
    std::vector<bool> used(m->boardTiles.size(), false);
    std::vector<engine::Vec2> path{m->strokePath.front().blockPoint};
    used[static_cast<size_t>(m->findTile(path.front()))] = true;
    // Extends the path by one cell and calls itself, undoing the step at a dead end. On a 2 x 2
    // board from (0,0) it tries left (no tile), then goes right to (1,0); there left is used,
    // right and y - 1 have no tile, so it takes (1,1), then left to (0,1). Four cells in the path
    // equal four tiles, and every level returns true.
    std::function<bool()> dfs = [&]() -> bool {
        if (path.size() == m->boardTiles.size()) return true;
        const engine::Vec2 h = path.back();
        for (const engine::Vec2 n : {engine::Vec2(h.x - 1, h.y), engine::Vec2(h.x + 1, h.y),
                                     engine::Vec2(h.x, h.y - 1), engine::Vec2(h.x, h.y + 1)}) {
            const int i = m->findTile(n);
            // A negative index means no tile there, a hole or the edge of the board; a used cell
            // may not be crossed twice.
            if (i < 0 || used[static_cast<size_t>(i)]) continue;
            used[static_cast<size_t>(i)] = true;
            path.push_back(n);
            // Success returns before the undo below, so the path keeps the whole stroke.
            if (dfs()) return true;
            // Both the path and the mark must be taken back; a cell left marked would be closed to
            // the other routes still to be tried.
            path.pop_back();
            used[static_cast<size_t>(i)] = false;
        }
        return false;
    };
    // After a failed search the path is back to the start cell alone, so an empty list is returned
    // to tell failure from a solution.
    return dfs() ? path : std::vector<engine::Vec2>{};
}

TEST_F(TitleFlow, TheTrialButtonOpensTheHubAndBackReturnsToTheTitle) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([&] { return screen<TitleScene>() != nullptr; }));
    TitleScene* title = screen<TitleScene>();
    // Long enough for the demo board to be up as well, as its blocks are compared with the button
    // below.
    driver.advance(3.5);
    ASSERT_NE(title->trialButton, nullptr) << "the shipped configuration names a trial game";
    // Clear of START, the demo board and the banner (the bottom 100 points).
    const engine::Rect trial = title->trialButton->getBoundingBox();
    EXPECT_FALSE(trial.intersectsRect(title->startButton->getBoundingBox()));
    EXPECT_GE(trial.getMinY(), 100.f);
    ASSERT_NE(title->titleStage, nullptr);
    // Bounding boxes are in the parent's space, so a block's box can be compared with the button's
    // only while the stage layer sits unmoved and unscaled on the title. Children that are not
    // blocks are passed over.
    for (const auto& cell : title->titleStage->getChildren()) {
        if (dynamic_cast<TItleBlock*>(cell.get())) {
            EXPECT_FALSE(trial.intersectsRect(cell->getBoundingBox()));
        }
    }
    testsupport::GameTestEnvironment::shoot("title_trial_button.png");

    driver.tap(centre(title->trialButton));
    driver.advance(0.6);
    TrialScene* hub = screen<TrialScene>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(host.callsOf("showAdmobBanner").back().args, HostArgs{false}) << "the banner leaves the hub's game free";

    // Play the stage by one drag along its stroke, to the offer.
    const std::vector<engine::Vec2> path = oneStrokeSolution();
    ASSERT_FALSE(path.empty());
    auto at = [](const engine::Vec2& cell) { return OneStrokeManager::getInstance()->getPanelPoint(cell); };
    driver.touchBegan(at(path[0]));
    // Starts at 1 because the touch already began on cell 0. Each move goes to a neighbouring cell
    // and gets its own frame, so the stroke grows cell by cell.
    for (size_t i = 1; i < path.size(); ++i) {
        driver.touchMoved(at(path[i]));
        driver.step();
    }
    driver.touchEnded(at(path.back()));
    driver.advance(2.5);
    ASSERT_NE(hub->nextButton, nullptr) << "the offer is up";
    driver.tap(centre(hub->nextButton));
    driver.advance(0.6);
    EXPECT_EQ(TrialManager::getInstance()->nextStageCount, 1);
    // Looked up again: the next stage may have come with a new TrialScene, and the old pointer
    // must not be used after the change.
    hub = screen<TrialScene>();
    ASSERT_NE(hub, nullptr);

    driver.tap(centre(hub->backButton));
    driver.advance(0.6);
    EXPECT_EQ(screen<TitleScene>(), title);
    // Leaving the hub sets the count back to 0, so the next visit starts afresh.
    EXPECT_EQ(TrialManager::getInstance()->nextStageCount, 0);
    // The configuration decides which banner the title shows: type 0 is AdMob, any other value
    // ADG. The last call must have switched that one on.
    const char* banner = GameManager::getInstance()->gameBannerType == 0 ? "showAdmobBanner" : "showADGBanner";
    EXPECT_EQ(host.callsOf(banner).back().args, HostArgs{true}) << "the title's banner is back";
    ASSERT_NE(title->trialButton, nullptr);
}

TEST_F(TitleFlow, ConfiguredTextsReachTheNotifications) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([&] { return screen<TitleScene>() != nullptr; }));
    // The expected values are read from the shipped document itself, so its texts and intervals
    // can be edited without touching this test.
    std::ifstream in(std::string(TESSRA_RESOURCES) + "/game/" + Common::JsonFileName);
    const nlohmann::json doc = nlohmann::json::parse(in);
    app.applicationDidEnterBackground();
    auto notes = host.callsOf("showLocalNotification");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(HostBridge::toString(notes[0].args[0]), doc["notifi_1_text_JA"].get<std::string>());
    // The interval is read as a double and cut to whole units, so 1.9 would be expected as 1.
    EXPECT_EQ(HostBridge::toInt(notes[0].args[1]), static_cast<int>(doc["notifi_1_interval"].get<double>()));
    EXPECT_EQ(HostBridge::toString(notes[1].args[0]), doc["notifi_2_text_JA"].get<std::string>());
    EXPECT_EQ(HostBridge::toInt(notes[1].args[1]), static_cast<int>(doc["notifi_2_interval"].get<double>()));
}

// The real binary, headless: downloads take no virtual time there, so these runs come out
// the same on any machine.
class DesktopTitleFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tessra_flow_desktop_title_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The command goes through the shell, so quotes inside options work as typed there. The result
    // is the raw status from std::system, in which an exit code of 1 does not read as 1 on POSIX;
    // compare it only with 0.
    int run(const std::string& options) {
        const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --headless --data-dir " + dir.string() +
                                " --dump-scene " + (dir / "scene.json").string() + " " + options + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    }
    // The log holds one JSON object per line. Without a log the list is empty, the same as for a
    // run that made no calls; a line that is not JSON throws.
    std::vector<nlohmann::json> hostLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / "host.log");
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<nlohmann::json> callsOf(const std::string& method) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : hostLog())
            if (l["method"] == method) out.push_back(l);
        return out;
    }
    // Returns an empty string when no scene was dumped, and a search in that finds nothing.
    std::string sceneText() const {
        std::ifstream in(dir / "scene.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path dir;
};

TEST_F(DesktopTitleFlow, ShippedConfigurationLeadsToTheTitle) {
    ASSERT_EQ(run("--seconds 4 --screenshot " + (dir / "title.png").string()), 0);
    const auto screens = callsOf("sendScreenTracking");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0]["args"][0], "スプラッシュ画面");
    EXPECT_EQ(screens[1]["args"][0], "タイトル画面");
    const auto movie = callsOf("initAdmobMovie");
    ASSERT_EQ(movie.size(), 1u);
    EXPECT_EQ(movie[0]["args"][0], "demo-admob-rewarded-0000");
    EXPECT_NE(sceneText().find("\"TitleStage\""), std::string::npos) << "the demo board is up after 3 s";
    EXPECT_TRUE(std::filesystem::exists(dir / Common::JsonFileName)) << "the document is kept for later starts";
    EXPECT_GT(std::filesystem::file_size(dir / "title.png"), 20000u);
}

TEST_F(DesktopTitleFlow, ConfigURLOverHttp) {
    // Serves from this process while the program runs as a child, so it has to live until run()
    // returns.
    iotest::LocalHttpServer server;
    std::ifstream in(std::string(TESSRA_RESOURCES) + "/game/" + Common::JsonFileName);
    nlohmann::json doc = nlohmann::json::parse(in);
    // An ID the shipped document does not have: finding it in the log proves that the served copy
    // was used.
    doc["AD_admob"]["admob_movie_ID"] = "served-over-http";
    server.route("/tessra/config.json", {200, doc.dump(), "", true});
    ASSERT_EQ(run("--seconds 1 --config-url " + server.url("/tessra/config.json")), 0);
    const auto movie = callsOf("initAdmobMovie");
    ASSERT_EQ(movie.size(), 1u);
    EXPECT_EQ(movie[0]["args"][0], "served-over-http");
    EXPECT_NE(sceneText().find("\"TitleScene\""), std::string::npos);
}

TEST_F(DesktopTitleFlow, WithoutAnyConfigurationCancelEndsTheProgram) {
    const std::string url = "http://127.0.0.1:" + std::to_string(iotest::LocalHttpServer::closedPort()) + "/c.json";
    // Cancel is the alert's second button; had the program gone on, the background at 5 s
    // would send the play counts.
    ASSERT_EQ(run("--seconds 10 --background-at 5 --config-url " + url + " --touch \"1:450,458\""), 0);
    // A run of the full 10 s could end with 0 too, so the log has to tell the two apart: one
    // alert, and no event from the background at 5 s.
    EXPECT_EQ(callsOf("showAlertView").size(), 1u);
    EXPECT_TRUE(callsOf("sendEventTracking").empty());
    // The splash alone; reaching the title would have made it two.
    EXPECT_EQ(callsOf("sendScreenTracking").size(), 1u);
    EXPECT_EQ(sceneText().find("\"TitleScene\""), std::string::npos);
}

}  // namespace
