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
};

}  // namespace engine
