#pragma once
// Shared set-up of the difficulty-select and stage-select tests: generated resources,
// a fresh store per test, the game singletons at their start values, the recording
// host, and helpers that write progress and find the screens' nodes.
#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "StageManager.h"
#include "SoundManager.h"
#include "TestHost.h"
#include "UDManager.h"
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

namespace menutest {

using engine::Vec2;

inline Enums::DifficultyMode mode(int m) { return static_cast<Enums::DifficultyMode>(m); }

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("menus");
        ASSERT_FALSE(dir.empty());
        host = std::make_unique<TestHost>();
        GameManager* gm = GameManager::getInstance();
        gm->isReleaseCheck = true;
        gm->isShowReview = false;
        gm->difficultyMode = mode(0);
        gm->stageNumber = 1;
        StageManager* sm = StageManager::getInstance();
        sm->releasedPageCounts.clear();
        sm->popupDifficultMode = 0;
        sm->language = 0;
        sm->loadStageCSV();
    }

    void TearDown() override {
        host.reset();
        testsupport::GameTestEnvironment::tearDown(dir);
    }

    static UDManager* store() { return UDManager::shareUDManager(); }
    static GameManager* game() { return GameManager::getInstance(); }
    static StageManager* stages() { return StageManager::getInstance(); }

    static void setStatus(int m, int stage, int status) {
        store()->setDataInt(store()->getStageClearKey(stage, mode(m)), status);
    }
    static void release(int m, int stage) { store()->setDataInt(store()->getStageReleaseKey(stage, mode(m)), 1); }
    // Exactly `stars` stars in mode m: three-star clears, then one two- or one-star clear.
    static void giveStars(int m, int stars) {
        int stage = 1;
        for (; stars >= 3; stars -= 3) setStatus(m, stage++, Enums::Star3);
        if (stars == 2) setStatus(m, stage, Enums::Star2);
        if (stars == 1) setStatus(m, stage, Enums::Star1);
    }
    // The counts of the start-up release check, taken silently as start-up does.
    static void startUpReleaseCheck() { stages()->checkReleaseDifficultStage(true); }

    template <class T>
    static T* screenOf(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* s = dynamic_cast<T*>(child.get())) return s;
        return nullptr;
    }
    template <class T>
    static T* runningScreen() {
        return screenOf<T>(engine::Director::getInstance()->getRunningScene());
    }
    // Screen point of a node's centre.
    static Vec2 centreOf(const engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void tap(const engine::Node* n) { driver.tap(centreOf(n)); }

    // Effects played so far, by file name.
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (const auto& c : engine::AudioEngine::getInstance()->getNullBackend()->callsNamed("playEffect"))
            out.push_back(c.file);
        return out;
    }
    static std::string musicPlaying() { return engine::AudioEngine::getInstance()->getNullBackend()->currentMusic(); }

    size_t sceneCount() const { return engine::Director::getInstance()->getSceneCount(); }

    static void shoot(const std::string& file) { testsupport::GameTestEnvironment::shoot(file); }

    std::string dir;
    std::unique_ptr<TestHost> host;
    engine::HeadlessDriver driver;
};

}  // namespace menutest
