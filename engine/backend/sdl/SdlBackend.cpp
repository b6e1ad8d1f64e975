/*
 * Starts SDL and creates the two drawing targets of the engine: a real window, or a software
 * renderer that draws into a surface in memory. Both paths go through the same library start-up,
 * and the off-screen one forwards its work to an SdlRenderer. The window path also refuses the
 * case where SDL has quietly chosen a driver without visible output.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/scene/TextMetrics.h"

namespace engine {

void SdlBackend::initLibraries() {
    static bool done = false;
    if (done) return;
    // Set before the work is done, so a failed start is not repeated here on later calls.
    done = true;
    IMG_Init(IMG_INIT_PNG);
    if (!TTF_WasInit()) TTF_Init();
}

bool SdlBackend::initVideo() {
    initLibraries();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Mouse input must not also arrive as touches, while touches do arrive as mouse events too.
    // Both hints are given before the video subsystem starts; if it was already running, they are
    // left as they were.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG("SDL video: %s", SDL_GetError());
        return false;
    }
    return true;
}

namespace {
// Off-screen: a software renderer on a plain surface, no display needed.
class OffscreenRenderer : public RenderBackend {
public:
    OffscreenRenderer(int w, int h) {
        SdlBackend::initLibraries();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_) {
            impl_ = std::make_unique<SdlRenderer>(renderer_, surface_);
            // Text layout measures with the same fonts that will draw. The function holds this
            // object's address, so the destructor has to take it back.
            TextMetrics::setMeasurer([this](const std::string& t, const std::string& f, float s, float mw) {
                return impl_->measureText(t, f, s, mw);
            });
        } else {
            ENGINE_LOG("Offscreen renderer: %s", SDL_GetError());
        }
    }
    ~OffscreenRenderer() override {
        // The order matters: first nothing may call into impl_ any more, then impl_ destroys its
        // textures while their renderer still exists, then the renderer goes, and last the surface
        // it draws into.
        TextMetrics::setMeasurer(nullptr);
        impl_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void render(const RenderQueue& q) override { if (impl_) impl_->render(q); }
    bool saveScreenshot(const std::string& p) override { return impl_ && impl_->saveScreenshot(p); }
    long lastDrawnArea() const override { return impl_ ? impl_->lastDrawnArea() : 0; }
    void setPartialRedraw(bool on) override { if (impl_) impl_->setPartialRedraw(on); }
    void preloadPictures(const std::vector<std::string>& paths) override { if (impl_) impl_->preloadPictures(paths); }
    bool hasPicture(const std::string& path) const override { return impl_ && impl_->hasPicture(path); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> impl_;
};
}  // namespace

std::unique_ptr<RenderBackend> createOffscreenRenderer(int width, int height) {
    return std::make_unique<OffscreenRenderer>(width, height);
}

std::unique_ptr<WindowBackend> createWindowBackend(const std::string& title, int width, int height,
                                                   std::string* whyNot) {
    auto fail = [whyNot](const std::string& why) {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    if (!SdlBackend::initVideo()) return fail(std::string("SDL video cannot start: ") + SDL_GetError());
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver named in the environment is respected, even one that shows nothing; only SDL's own
    // fallback is refused.
    if ((!chosen || !*chosen) && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        // Without a display SDL settles on a driver that draws nowhere: a window run
        // would go on invisibly until killed.
        const std::string why = std::string("there is no display: SDL fell back to its \"") + driver +
                                "\" video driver, which shows nothing; set SDL_VIDEODRIVER to choose a driver";
        // The message is complete before this call, since the driver name belongs to the subsystem
        // being shut down.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    auto w = std::make_unique<SdlWindow>();
    if (!w->open(title, width, height)) return fail(std::string("the window cannot be opened: ") + SDL_GetError());
    return w;
}

}  // namespace engine
