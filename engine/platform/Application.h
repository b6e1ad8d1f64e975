#pragma once
// The game's lifecycle entries, called by the platform layer on the main thread.
namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Display attributes asked for before the display exists: RGBA bits, depth, stencil.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
