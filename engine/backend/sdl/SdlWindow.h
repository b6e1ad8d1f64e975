#pragma once
// The desktop window: portrait, resizable, high-DPI aware; the mouse acts as
// one finger and the picture keeps the design aspect inside any window shape.
#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/WindowBackend.h"

namespace engine {

class SdlWindow : public WindowBackend {
public:
    ~SdlWindow() override;
    bool open(const std::string& title, int width, int height);
    void render(const RenderQueue& queue) override;
    bool saveScreenshot(const std::string& path) override;
    long lastDrawnArea() const override { return impl_->lastDrawnArea(); }
    void setPartialRedraw(bool on) override { impl_->setPartialRedraw(on); }
    void preloadPictures(const std::vector<std::string>& paths) override { impl_->preloadPictures(paths); }
    bool hasPicture(const std::string& path) const override { return impl_->hasPicture(path); }
    void pollEvents(const Callbacks& cb) override;
    double now() const override;
    void sleep(double seconds) override;

private:
    Vec2 mouseToDesign(int x, int y) const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> impl_;
    bool mouseDown_ = false;
    bool minimized_ = false;
};

}  // namespace engine
