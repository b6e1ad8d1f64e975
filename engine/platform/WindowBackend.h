#pragma once
// A desktop window: the frame the director draws into and the source of
// mouse/touch and window events. Implemented by the SDL backend.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/RenderBackend.h"

namespace engine {

class WindowBackend : public RenderBackend {
public:
    struct Callbacks {
        // Touch phases at design coordinates (already mapped through the view).
        std::function<void(int phase, int id, const Vec2& design)> touch;  // 0 began 1 moved 2 ended 3 cancelled
        std::function<void()> quit;
        std::function<void()> back;  // Escape or the phone's back key
        std::function<void()> minimized;
        std::function<void()> restored;
    };
    // Processes pending window events.
    virtual void pollEvents(const Callbacks& cb) = 0;
    // Seconds since an arbitrary start (monotonic).
    virtual double now() const = 0;
    virtual void sleep(double seconds) = 0;
};

// The off-screen renderer used for headless screenshots.
std::unique_ptr<RenderBackend> createOffscreenRenderer(int width, int height);
// A window of the given pixel size; nullptr when none can be opened, with the reason in
// whyNot. A window nobody could see (the video system fell back on its own to a driver
// without a display) counts as none; a driver the user chose by name is used as it is.
std::unique_ptr<WindowBackend> createWindowBackend(const std::string& title, int width, int height,
                                                   std::string* whyNot = nullptr);

}  // namespace engine
