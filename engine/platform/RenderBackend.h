#pragma once
// What draws frames: the window backend or the off-screen (headless) renderer.
#include <string>
#include <vector>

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
    // Starts readying pictures (full paths) for drawing, off the main thread where it can,
    // so that a screen's first frames do not wait for them to be decoded. A picture a frame
    // needs before its turn is readied then. Paths already ready or asked for cost nothing.
    virtual void preloadPictures(const std::vector<std::string>&) {}
    // True once the picture at the full path is decoded or ready to draw (never for one that
    // cannot be read).
    virtual bool hasPicture(const std::string&) const { return false; }
};

}  // namespace engine
