/*
 * Opens a resizable window with an SDL renderer, passes drawing on to an SdlRenderer built over
 * the two, and turns SDL's event queue into the caller's callbacks. A successful open() has to
 * come before drawing or polling, because those use impl_ without checking it. Mouse positions go
 * through mouseToDesign first, so touch callbacks receive design points. The button and minimized
 * flags live across polls and decide which later events are reported.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/TextMetrics.h"

namespace engine {

SdlWindow::~SdlWindow() {
    // The measurer holds this object, so it is withdrawn before impl_ goes; impl_ draws through
    // renderer_ without owning it, so it goes before the renderer, and the renderer before its
    // window.
    TextMetrics::setMeasurer(nullptr);
    impl_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const std::string& title, int width, int height) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        ENGINE_LOG("Window: %s", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the software one is tried, which here is not asked for
    // vsync. If both fail, window_ stays set and the destructor frees it.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        ENGINE_LOG("Renderer: %s", SDL_GetError());
        return false;
    }
    impl_ = std::make_unique<SdlRenderer>(renderer_, nullptr);
    TextMetrics::setMeasurer([this](const std::string& t, const std::string& f, float s, float mw) {
        return impl_->measureText(t, f, s, mw);
    });
    // The design area is laid out once for the window's starting shape.
    Director::getInstance()->getView()->setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void SdlWindow::render(const RenderQueue& q) { impl_->render(q); }
bool SdlWindow::saveScreenshot(const std::string& p) { return impl_->saveScreenshot(p); }

Vec2 SdlWindow::mouseToDesign(int x, int y) const {
    // Window points -> output pixels (high DPI) -> design.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    // With a window 640 points wide and an output of 1280 pixels, x = 100 becomes pixel 200.
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return impl_->outputToDesign(x * static_cast<float>(ow) / ww, y * static_cast<float>(oh) / wh);
}

void SdlWindow::pollEvents(const Callbacks& cb) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (cb.quit) cb.quit();
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so holding the key down goes back once.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && cb.back)
                    cb.back();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && cb.touch) {
                    mouseDown_ = true;
                    // The first argument is the phase: 0 press, 1 drag, 2 release, 3 pointer left
                    // the window.
                    cb.touch(0, 0, mouseToDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && cb.touch) cb.touch(1, 0, mouseToDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && cb.touch) {
                    mouseDown_ = false;
                    cb.touch(2, 0, mouseToDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_WINDOWEVENT:
                // An unchanged draw list would present nothing, so the next frame is forced whole.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    impl_->invalidate();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                    minimized_ = true;
                    // SHOWN can also arrive without a minimize before it; the flag keeps
                    // restored() from being called then.
                    if (cb.minimized) cb.minimized();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimized_) {
                    minimized_ = false;
                    if (cb.restored) cb.restored();
                } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && mouseDown_ && cb.touch) {
                    mouseDown_ = false;
                    int x, y;
                    // A leave event carries no position, so the last known one is asked for.
                    SDL_GetMouseState(&x, &y);
                    cb.touch(3, 0, mouseToDesign(x, y));
                }
                break;
            default:
                break;
        }
    }
}

double SdlWindow::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::sleep(double s) {
    // Cut to whole milliseconds: 0.0167 s waits 16 ms.
    if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000.0));
}

}  // namespace engine
