#pragma once
// Set-up of the trial hub tests: the game's resources and a fresh store, the recording
// host, and helpers that open the hub for a type and find its running screen.
#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <memory>
#include <string>

#include "GameManager.h"
#include "TestHost.h"
#include "TrialManager.h"
#include "TrialButton.h"
#include "TrialScene.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

namespace trialhubtest {

class TrialHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::GameTestEnvironment::setUp("trialhub");
        ASSERT_FALSE(dir.empty());
        host = std::make_unique<TestHost>();
        GameManager::getInstance()->gameData = Structs::gameDataStructure{};
        GameManager::getInstance()->gameData.trialAppURL = "https://store.example/app";
        TrialManager::getInstance()->nextStageCount = 0;
    }
    void TearDown() override {
        host.reset();
        testsupport::GameTestEnvironment::tearDown(dir);
        engine::AnimationPackManager::destroyInstance();
    }

    // A plain screen under the hub, as the title would be, then the hub pushed on it.
    void openHub(int type) {
        GameManager::getInstance()->gameData.trialGameType = type;
        base = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(base.get());
        auto hub = TrialScene::createScene();
        ASSERT_TRUE(hub);
        engine::Director::getInstance()->pushScene(hub.get());
        drv.step();
        ASSERT_NE(hub_(), nullptr);
    }

    static TrialScene* hub_() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        for (const auto& child : running->getChildren())
            if (auto* t = dynamic_cast<TrialScene*>(child.get())) return t;
        return nullptr;
    }

    static int count() { return TrialManager::getInstance()->nextStageCount; }

    std::string dir;
    std::unique_ptr<TestHost> host;
    engine::RefPtr<engine::Scene> base;
    engine::HeadlessDriver drv;
};

}  // namespace trialhubtest
