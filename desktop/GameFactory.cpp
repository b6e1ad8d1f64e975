#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "AppDelegate.h"
#include "ColorMarks.h"
#include "DesktopApp.h"
#include "DifficultyButton.h"
#include "GameManager.h"
#include "Common.h"
#include "MainGameScene.h"
#include "SelectDifficultScene.h"
#include "SplashScene.h"
#include "StageCreationRun.h"
#include "StageManager.h"
#include "StageSelectScene.h"
#include "TitleScene.h"
#include "TrialScene.h"
#include "EngineDemoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

// file:// URL of a local path (percent-encoded, so any path survives curl).
std::string fileURL(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

// The configuration document of a desktop run: --config-url, else the copy shipped in the
// resources (looked up when the splash asks, after start-up has set the search folders).
std::string configurationURL(const std::string& configUrl) {
    if (!configUrl.empty()) return configUrl;
    const std::string shipped = engine::FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName);
    if (shipped.empty()) {
        ENGINE_LOG("tessra: no %s in the resources; only an earlier copy can configure the game", Common::JsonFileName);
        return "";
    }
    return fileURL(shipped);
}

// Headless frames run on a virtual clock far faster than real time; a download would land
// at a frame that depends on the machine. So each headless frame first waits (in real
// time, within the downloader's own time limits) until the splash's download is answered:
// downloads take no virtual time and runs come out the same everywhere.
void waitForDownloads() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (SplashScene::downloadsInFlight() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Shows the engine demo screen.
class EngineDemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(EngineDemoScene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

// The game as the desktop runs it: sound through SDL in a window (silent headless) and
// the desktop host answering the game's calls. DesktopApp has already pointed the store
// at the writable directory.
class DesktopGameApp : public engine::Application {
public:
    explicit DesktopGameApp(const CommandLine& o) {
        if (o.headless)
            engine::AudioEngine::useNullBackend();
        else
            engine::AudioEngine::useSdlBackend();
        host_ = DesktopApp::createHost(o);
        SplashScene::setConfigurationURLSource([url = o.configUrl] { return configurationURL(url); });
    }
    ~DesktopGameApp() override {
        if (engine::Director::exists()) {
            engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
            engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&overTitle_);
        }
        SplashScene::setConfigurationURLSource({});
        host_.reset();
        engine::AudioEngine::destroyInstance();
    }
    void initGLContextAttrs() override { game_.initGLContextAttrs(); }
    bool applicationDidFinishLaunching() override {
        if (!game_.applicationDidFinishLaunching()) return false;
        const CommandLine& o = DesktopApp::options();
        ColorMarks::setRunOverride(o.colourMarks);
        if (o.headless)
            engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, INT_MIN, false,
                                                                            [](float) { waitForDownloads(); });
        if (o.createStages) {
            // --create-stages MODE START COUNT: the generator writes the stage files.
            creation_ = std::make_unique<StageCreationRun>(o.createMode, o.createStart, o.createCount);
            creation_->finishedCallback = [](bool ok) {
                if (!ok) DesktopApp::setExitCode(1);
            };
            return creation_->start();
        }
        if (o.stageMode) openStageOverMenus(o.stageMode, o.stageNumber);
        if (o.trialType) openTrialOverTitle(o.trialType);
        return true;
    }
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

private:
    // Runs fn once, on the first frame the title screen runs: the splash has applied the
    // configuration by then, as in a player's run.
    void onceTitleRuns(std::function<void()> fn) {
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(&overTitle_, 0, false,
                                                                        [this, fn = std::move(fn)](float) {
            engine::Director* director = engine::Director::getInstance();
            engine::Scene* running = director->getRunningScene();
            if (!running || !holdsTitle(running)) return;
            director->getScheduler()->unscheduleUpdate(&overTitle_);  // removed after this frame's updates
            fn();
        });
    }

    // --stage MODE:N: the board goes on top of the screens a player passes to reach it
    // (difficulty select, that mode's stage select on the stage's page), so its back
    // button leads to the stage select. Those screens enter only when they come back up.
    void openStageOverMenus(int mode, int stage) {
        onceTitleRuns([mode, stage] {
            engine::Director* director = engine::Director::getInstance();
            GameManager* game = GameManager::getInstance();
            auto difficulty = SelectDifficultScene::createScene();
            game->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
            const int opened = DifficultyButton::openedPageCount(game->difficultyMode);
            game->setPageNumber(std::max(0, std::min((stage - 1) / StageSelectScene::buttonsPerPage, opened - 1)));
            auto stages = StageSelectScene::createScene();
            auto board = MainGameScene::createSceneForStage(mode, stage);
            if (!difficulty || !stages || !board) {
                ENGINE_LOG("tessra: stage %d of mode %d cannot be opened", stage, mode);
                DesktopApp::setExitCode(1);
                director->end();
                return;
            }
            director->pushScene(difficulty.get());
            director->pushScene(stages.get());
            director->pushScene(board.get());
            ENGINE_LOG("tessra: stage %d of mode %d over its stage select", stage, mode);
        });
    }

    // --trial TYPE: the hub for TYPE goes on top of the title, so its back button returns
    // to the title.
    void openTrialOverTitle(int type) {
        onceTitleRuns([type] {
            // The configuration chose its own type; the command line wins, and the store
            // page is that type's one from the same document.
            GameManager::getInstance()->gameData.trialGameType = type;
            useTrialAppURLOf(type);
            if (auto hub = TrialScene::createScene()) engine::Director::getInstance()->pushScene(hub.get());
        });
    }

    static void useTrialAppURLOf(int type) {
        const std::string text = engine::UserDefault::getInstance()->getStringForKey(SplashScene::initJsonKey);
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        const std::string key = "trial_app_" + std::to_string(type) + "_url";
        std::string& url = GameManager::getInstance()->gameData.trialAppURL;
        if (doc.is_object() && doc.contains(key) && doc[key].is_string())
            url = doc[key].get<std::string>();
        else
            ENGINE_LOG("tessra: the configuration has no %s; the trial keeps its store page", key.c_str());
        ENGINE_LOG("tessra: trial hub for type %d, store page %s", type, url.c_str());
    }

    static bool holdsTitle(const engine::Scene* scene) {
        for (const auto& child : scene->getChildren())
            if (dynamic_cast<const TitleScene*>(child.get())) return true;
        return false;
    }

    int overTitle_ = 0;  // the schedule target of onceTitleRuns
    std::shared_ptr<void> host_;
    AppDelegate game_;
    std::unique_ptr<StageCreationRun> creation_;
};

}  // namespace

bool DesktopApp::checkResources(std::string& error) {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setSearchPaths(AppDelegate::searchPaths());
    if (!fu->fullPathForFilename(StageManager::stageTableFileName).empty()) return true;
    error = "the resources folder " + fu->getResourceRoot() + " has no " + StageManager::stageTableFileName +
            " (the stage table): build the game first, or give --resources the build's Resources folder";
    return false;
}

std::unique_ptr<engine::Application> DesktopApp::createApplication(const CommandLine& options) {
    if (options.demo) return std::make_unique<EngineDemoApp>();
    return std::make_unique<DesktopGameApp>(options);
}
