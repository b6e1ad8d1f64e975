#pragma once
// SDL start-up shared by the window and the off-screen renderer.
namespace engine {

class SdlBackend {
public:
    // SDL video (when asked) and the image/font libraries, initialised once.
    static bool initVideo();
    static void initLibraries();
};

}  // namespace engine
