/*
 * Gives each bridge test its own engine state and takes it down again. SetUp points the file
 * utilities and the store at an empty folder before it starts the scene and adds the event
 * listeners, and TearDown deletes that folder last, after the director and the store are gone.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common.h"
#include "TestHost.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

// A running empty screen on the virtual clock, a store in a fresh folder, the recording
// host, and a log of the game's custom events in the order they were posted.
class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, which would otherwise turn into a nested
        // folder.
        for (char& c : test)
            if (c == '/') c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("tessra_bridge_" + std::to_string(::getpid()) + "_" + test);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        engine::UserDefault::setDirectory(dir.string());
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : {Common::closeGameMovieKey, Common::addRewardPointKey, Common::closeTitleMovieKey,
                                 Common::addRakutenPointKey, Common::noti_closeGameInterstitial,
                                 Common::noti_failedOpenInterstitial}) {
            // Each listener owns a copy of its event name, and writes to this fixture through the
            // captured pointer.
            const std::string n = name;
            events->addCustomEventListener(n, [this, n](engine::EventCustom*) { posted.push_back(n); });
        }
    }
    void TearDown() override {
        scene.reset();
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::RefPtr<engine::Scene> scene;
    // The driver and the host are members, so they exist before SetUp runs and outlast TearDown.
    engine::HeadlessDriver driver;
    TestHost host;
    std::vector<std::string> posted;
};
