/*
 * Runs a new scene before a test and destroys the director after it, so no engine state carries
 * over.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Ref.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

// A running empty screen on the virtual clock.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override {
        // Drop the fixture's own reference while the director still exists.
        scene.reset();
        engine::Director::destroyInstance();
    }
    engine::RefPtr<engine::Scene> scene;
    engine::HeadlessDriver driver;
};
