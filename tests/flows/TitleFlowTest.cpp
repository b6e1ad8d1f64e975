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
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"

namespace {

class TitleFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tessra_flow_title_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setResourceRoot(TESSRA_RESOURCES);
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        engine::UserDefault::setDirectory(dir.string());
        engine::AudioEngine::useNullBackend();
        // As the desktop does: the shipped copy, looked up once the search folders are set.
        SplashScene::setConfigurationURLSource([] {
            return "file://" + engine::FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName);
        });
    }
    void TearDown() override {
        SplashScene::setConfigurationURLSource({});
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir);
    }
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
    static engine::Vec2 centre(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

    std::filesystem::path dir;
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
    ASSERT_EQ(screen<TitleScene>(), title);
    ASSERT_NE(title->titleStage, nullptr);
    EXPECT_EQ(title->titleStage->filledCells.size(), 1u) << "a fresh run starts at once";
}

TEST_F(TitleFlow, ConfiguredTextsReachTheNotifications) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([&] { return screen<TitleScene>() != nullptr; }));
    std::ifstream in(std::string(TESSRA_RESOURCES) + "/game/" + Common::JsonFileName);
    const nlohmann::json doc = nlohmann::json::parse(in);
    app.applicationDidEnterBackground();
    auto notes = host.callsOf("showLocalNotification");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(HostBridge::toString(notes[0].args[0]), doc["notifi_1_text_JA"].get<std::string>());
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
    int run(const std::string& options) {
        const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --headless --data-dir " + dir.string() +
                                " --dump-scene " + (dir / "scene.json").string() + " " + options + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    }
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
    iotest::LocalHttpServer server;
    std::ifstream in(std::string(TESSRA_RESOURCES) + "/game/" + Common::JsonFileName);
    nlohmann::json doc = nlohmann::json::parse(in);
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
    EXPECT_EQ(callsOf("showAlertView").size(), 1u);
    EXPECT_TRUE(callsOf("sendEventTracking").empty());
    EXPECT_EQ(callsOf("sendScreenTracking").size(), 1u);
    EXPECT_EQ(sceneText().find("\"TitleScene\""), std::string::npos);
}

}  // namespace
