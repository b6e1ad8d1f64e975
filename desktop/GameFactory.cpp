#include <memory>

#include "AppDelegate.h"
#include "DesktopApp.h"
#include "MainGameScene.h"
#include "DesktopHost.h"
#include "EngineDemoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"

namespace {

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
        DesktopHost::Options hostOptions;
        hostOptions.noVideo = o.noVideo;
        host_ = std::make_unique<DesktopHost>(hostOptions);
    }
    ~DesktopGameApp() override {
        host_.reset();
        engine::AudioEngine::destroyInstance();
    }
    void initGLContextAttrs() override { game_.initGLContextAttrs(); }
    bool applicationDidFinishLaunching() override {
        if (!game_.applicationDidFinishLaunching()) return false;
        // --stage MODE:N goes straight to a board.
        const CommandLine& o = DesktopApp::options();
        if (o.stageMode) return MainGameScene::runStageDirectly(o.stageMode, o.stageNumber);
        return true;
    }
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

private:
    std::unique_ptr<DesktopHost> host_;
    AppDelegate game_;
};

}  // namespace

std::unique_ptr<engine::Application> DesktopApp::createApplication(const CommandLine& options) {
    if (options.demo) return std::make_unique<EngineDemoApp>();
    return std::make_unique<DesktopGameApp>(options);
}
