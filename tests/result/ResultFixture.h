#pragma once
// Shared set-up of the result, clear-screen, hint-offer and review tests: the generated
// resources with the shipped maps, the animation packs, a fresh store per test, the game
// singletons at their start values, the recording host and the silent audio backend;
// helpers that open a game screen, find nodes, tap them and take screenshots.
#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "HostBridge.h"
#include "MainGameScene.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "TestHost.h"
#include "UDManager.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

namespace resulttest {

using engine::Vec2;

class ResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("result");
        ASSERT_FALSE(dir.empty());
        host = std::make_unique<TestHost>();
        for (const std::string& pack : AppDelegate::animationPacks())
            engine::AnimationPackManager::getInstance()->registerPack(pack);
        StageManager* sm = StageManager::getInstance();
        sm->language = 0;
        sm->movieType = 0;
        sm->interstitialCount = 0;
        sm->rectangleCount = 0;
        sm->loadStageCSV();
        GameManager* gm = GameManager::getInstance();
        gm->gameData = Structs::gameDataStructure{};
        gm->isShowReview = false;
        gm->gameRectangleType = 0;
        gm->resultRectangleType = 0;
        NativeCodeLauncher::getInstance()->admobMovieReady = false;
        NativeCodeLauncher::getInstance()->maioMovieReady = false;
    }

    void TearDown() override {
        host.reset();
        testsupport::GameTestEnvironment::tearDown(dir);
        engine::AnimationPackManager::destroyInstance();
    }

    static UDManager* store() { return UDManager::shareUDManager(); }
    static GameManager* game() { return GameManager::getInstance(); }
    static StageManager* stages() { return StageManager::getInstance(); }

    template <class T>
    static T* childOf(const engine::Node* parent) {
        if (!parent) return nullptr;
        for (const auto& child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        return nullptr;
    }
    template <class T>
    static T* runningScreen() {
        return childOf<T>(engine::Director::getInstance()->getRunningScene());
    }

    // Opens (mode, stage) as the first screen, one frame in.
    MainGameScene* openGame(int mode, int stage) {
        EXPECT_TRUE(MainGameScene::runStageDirectly(mode, stage));
        driver.step();
        return runningScreen<MainGameScene>();
    }
    // The same pushed over a plain screen, so that popping has somewhere to go.
    MainGameScene* pushGame(int mode, int stage) {
        below = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(below.get());
        driver.step();
        auto scene = MainGameScene::createSceneForStage(mode, stage);
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        engine::Director::getInstance()->pushScene(scene.get());
        driver.step();
        return runningScreen<MainGameScene>();
    }

    static Vec2 centreOf(const engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void tap(const engine::Node* n) { driver.tap(centreOf(n)); }

    // The action texts of the tracking events sent so far, in order.
    std::vector<std::string> trackedActions() const {
        std::vector<std::string> out;
        for (const auto& c : host->callsOf("sendEventTracking")) out.push_back(HostBridge::toString(c.args.at(1)));
        return out;
    }
    std::vector<std::string> screensTracked() const {
        std::vector<std::string> out;
        for (const auto& c : host->callsOf("sendScreenTracking")) out.push_back(HostBridge::toString(c.args.at(0)));
        return out;
    }
    // The bool argument of every call of a show/hide host method, in order.
    std::vector<bool> showCalls(const std::string& method) const {
        std::vector<bool> out;
        for (const auto& c : host->callsOf(method)) out.push_back(HostBridge::toBool(c.args.at(0)));
        return out;
    }

    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (const auto& c : engine::AudioEngine::getInstance()->getNullBackend()->callsNamed("playEffect"))
            out.push_back(c.file);
        return out;
    }
    static size_t effectCount(const std::string& file) {
        const auto all = effectsPlayed();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }
    static std::string musicPlaying() { return engine::AudioEngine::getInstance()->getNullBackend()->currentMusic(); }

    static void shoot(const std::string& file) { testsupport::GameTestEnvironment::shoot(file); }

    std::string dir;
    std::unique_ptr<TestHost> host;
    engine::RefPtr<engine::Scene> below;
    engine::HeadlessDriver driver;
};

}  // namespace resulttest
