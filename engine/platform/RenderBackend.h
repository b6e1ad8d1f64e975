#pragma once
// What draws frames: the window backend or the off-screen (headless) renderer.
#include <string>

#include "engine/scene/RenderQueue.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame of design-space commands.
    virtual void render(const RenderQueue& queue) = 0;
    // Writes the last drawn frame as a PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // Output pixels the last frame drew (0: it drew nothing new).
    virtual long lastDrawnArea() const { return 0; }
    // Off: every frame redraws the whole output (the reference partial redraws are held to).
    virtual void setPartialRedraw(bool) {}
};

}  // namespace engine
