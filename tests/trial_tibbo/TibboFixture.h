#pragma once
// Shared set-up of the turn-based ball game tests: a fresh environment, a physics
// screen running, and helpers to host the game layer or bare model parts in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "support/GameTestEnvironment.h"
#include "tibbo/TrialTibboLayer.h"
#include "tibbo/TrialTibboManager.h"

class TibboFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::GameTestEnvironment::setUp("tibbo");
        scene = engine::PhysicsScene::createWithPhysics();
        engine::Director::getInstance()->runWithScene(scene.get());
        TrialTibboManager::getInstance()->initializeData();
    }
    void TearDown() override {
        scene.reset();
        testsupport::GameTestEnvironment::tearDown(dir_);
    }

    // Puts a test-data folder in front of the game's search folders.
    static void useStageFolder(const std::string& sub) {
        std::vector<std::string> paths{std::string(TESSRA_TEST_DATA) + "/" + sub};
        for (const std::string& p : AppDelegate::searchPaths()) paths.push_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    TrialTibboLayer* hostGame() {
        auto layer = TrialTibboLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        layer->finishedCallback = [this] { ++finishedCalls; };
        scene->addChild(layer.get());
        drv.step();
        return layer.get();
    }

    engine::RefPtr<engine::PhysicsScene> scene;
    engine::HeadlessDriver drv;
    int finishedCalls = 0;

private:
    std::string dir_;
};
