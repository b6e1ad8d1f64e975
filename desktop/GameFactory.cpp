#include <memory>

#include "DesktopApp.h"
#include "EngineDemoScene.h"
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
}  // namespace

std::unique_ptr<engine::Application> DesktopApp::createApplication(const CommandLine&) {
    return std::make_unique<EngineDemoApp>();
}
