#pragma once
// Shared set-up of the splash, title, demo-board and reward-popup tests: generated
// resources, a fresh store and writable folder per test, the game singletons at their
// start values, the recording host and the silent audio backend, plus helpers for the
// configuration document and for waiting on a download (which runs in real time while
// the frames run on the virtual clock).
#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "SplashScene.h"
#include "StageManager.h"
#include "TestHost.h"
#include "TitleScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace titletest {

using engine::Vec2;
using nlohmann::json;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
inline std::string fileURL(const std::string& path) { return "file://" + path; }
// The configuration shipped with the game, as a starting point for test documents.
inline json shippedDocument() {
    return json::parse(readFile(std::string(TESSRA_RESOURCES) + "/game/" + Common::JsonFileName));
}

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("title");
        ASSERT_FALSE(dir.empty());
        host = std::make_unique<TestHost>();
        SplashScene::setConfigurationURLSource({});
        TitleScene::titleVisitCount = 0;
        NativeCodeLauncher::getInstance()->admobMovieReady = false;
        NativeCodeLauncher::getInstance()->maioMovieReady = false;
        GameManager* gm = GameManager::getInstance();
        gm->gameData = Structs::gameDataStructure();
        gm->gameBannerType = gm->resultBannerType = gm->gameRectangleType = gm->resultRectangleType = 0;
        gm->isRakutenReward = true;
        gm->rakutenMovieRewarded = false;
        gm->isShowReview = false;
        gm->difficultyMode = Enums::Easy;
        gm->stageNumber = 1;
        StageManager* sm = StageManager::getInstance();
        sm->language = 0;
        sm->movieType = 0;
        sm->resetBlockSize(Enums::TitleBoard);
        // As at start-up, so the difficulty select opens without a release message.
        sm->loadStageCSV();
        sm->checkReleaseDifficultStage(true);
    }

    void TearDown() override {
        SplashScene::setConfigurationURLSource({});
        host.reset();
        testsupport::GameTestEnvironment::tearDown(dir);
    }

    // Writes a document into the test folder and points the splash at its file URL.
    void serveDocument(const std::string& text, const std::string& name = "served.json") {
        const std::string path = dir + "/" + name;
        writeFile(path, text);
        SplashScene::setConfigurationURL(fileURL(path));
    }

    // Steps frames until done() holds; a few milliseconds of real time between frames let
    // a download finish. False when it never held.
    bool stepUntil(const std::function<bool()>& done, double realSeconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            driver.step();
        }
        return true;
    }

    // Runs a new splash screen as the first screen.
    SplashScene* startSplash() {
        auto scene = SplashScene::createScene();
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene.get());
        return dynamic_cast<SplashScene*>(scene->getChildren()[0].get());
    }
    // Waits for the splash's download answer: it leaves for the title or an alert comes.
    bool settle(SplashScene* splash) {
        const size_t alerts = host->count("showAlertView");
        return stepUntil([&] { return splash->isLeaving() || host->count("showAlertView") > alerts; });
    }

    // The title screen of the running scene (after the cross-fade), or nullptr.
    static TitleScene* runningTitle() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        for (const auto& child : s->getChildren())
            if (auto* t = dynamic_cast<TitleScene*>(child.get())) return t;
        return nullptr;
    }
    static engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }
    static std::string storedString(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }

    // Centre of a node in design coordinates.
    static Vec2 centreOf(engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    std::string dir;
    std::unique_ptr<TestHost> host;
    engine::HeadlessDriver driver;
};

}  // namespace titletest
