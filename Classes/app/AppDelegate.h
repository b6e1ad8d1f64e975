#pragma once
// The game's entry: start-up when the display exists, and what happens when the app
// leaves and re-enters the foreground.
#include <string>
#include <vector>

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    // Bits of the display surface the game asks for.
    struct GLContextAttrs {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    };

    static constexpr float designWidth = 640.f;
    static constexpr float designHeight = 1136.f;
    // Resource folders, earlier folders win.
    static const std::vector<std::string>& searchPaths();
    // Animation packs registered at start-up.
    static const std::vector<std::string>& animationPacks();

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const GLContextAttrs& glContextAttrs() const { return glContextAttrs_; }

private:
    GLContextAttrs glContextAttrs_;
};
