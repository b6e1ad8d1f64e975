#pragma once
// What game-level tests share: a fresh store and writable folder per test, the
// generated resources through the game's search folders, silent recording audio,
// clean engine singletons afterwards, and screenshots of the running screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "Common.h"
#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/RenderQueue.h"

namespace testsupport {

class GameTestEnvironment {
public:
    // Returns the new temporary folder (store in it, writable files in <dir>/writable).
    static std::string setUp(const std::string& prefix) {
        std::string pattern = "/tmp/tessra-" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a temporary folder";
            return {};
        }
        const std::string dir = pattern;
        engine::UserDefault::setDirectory(dir);
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(TESSRA_RESOURCES);
        fu->setSearchPaths(AppDelegate::searchPaths());
        fu->setWritablePath(dir + "/writable");
        fu->purgeCachedEntries();
        engine::Director::getInstance();
        Common::WinSize = engine::Size(640, 1136);
        engine::Log::clearCaptured();
        engine::MessageBox::clearHistory();
        engine::AudioEngine::useNullBackend();
        SoundManager::getInstance()->fileReset();
        return dir;
    }

    static void tearDown(const std::string& dir) {
        engine::Director::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Renders the running screen (and the overlay) to screenshots/<file> in the build tree.
    static void shoot(const std::string& file) {
        auto renderer = engine::createOffscreenRenderer(640, 1136);
        ASSERT_TRUE(renderer);
        engine::RenderQueue queue;
        engine::Director::getInstance()->buildRenderQueue(queue);
        renderer->render(queue);
        const std::string dirName = std::string(TESSRA_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dirName);
        const std::string path = dirName + "/" + file;
        ASSERT_TRUE(renderer->saveScreenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }
};

}  // namespace testsupport
