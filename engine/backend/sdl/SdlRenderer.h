#pragma once
// Draws the director's draw list with SDL_RenderGeometry, batched per texture,
// into a window or an off-screen surface; letterboxes the design area into the
// output and keeps its aspect. Also measures and renders text (SDL_ttf).
#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlFontBook.h"
#include "engine/platform/RenderBackend.h"

namespace engine {

class SdlRenderer : public RenderBackend {
public:
    // Takes ownership of neither; the surface is only for off-screen use.
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    ~SdlRenderer() override;

    void render(const RenderQueue& queue) override;
    bool saveScreenshot(const std::string& path) override;
    long lastDrawnArea() const override { return drawnArea_; }
    void setPartialRedraw(bool on) override { partial_ = on; }
    // Output pixel -> design point (for mouse input).
    Vec2 outputToDesign(float px, float py) const;
    SDL_Renderer* sdl() const { return renderer_; }
    Size measureText(const std::string& text, const std::string& font, float size, float maxWidth);
    void setClearColor(SDL_Color c) { clear_ = c; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // pixels
        float scale = 1.f;  // pixels per design unit when made
        uint64_t lastUse = 0;
    };
    SDL_Texture* texture(const std::string& path, int& w, int& h);
    // Software renderer only: part of a picture already scaled to w x h and tinted / faded by
    // `mod`, made once the same draw has come on two frames (SDL's blits that scale or
    // modulate are many times slower there than plain ones). nullptr: draw it directly.
    SDL_Texture* prepared(const std::string& path, SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                          const SDL_Color& mod);
    SDL_Surface* renderTextSurface(const std::string& text, const std::string& font, float px, float wrapPx, int align);
    TextTexture* textTexture(const DrawCommand& cmd, float scale);
    void draw(const RenderQueue& queue);
    void flush(SDL_Texture* tex);
    void updateMapping();
    SDL_FPoint toOutput(const Vec2& d) const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SdlFontBook fonts_;
    struct Tex { SDL_Texture* t; int w, h; };
    std::unordered_map<std::string, Tex> textures_;
    std::unordered_map<std::string, TextTexture> texts_;
    struct Prescaled {
        SDL_Texture* texture = nullptr;
        uint64_t lastUse = 0;
        unsigned frames = 0;  // frames it was drawn on
        long pixels = 0;
    };
    std::unordered_map<std::string, Prescaled> prepared_;
    long preparedPixels_ = 0;
    bool software_ = false;
    // Software renderer: pictures are kept in the output's channel order (with alpha), so
    // blits need no conversion. 0 elsewhere.
    Uint32 textureFormat_ = 0;
    std::vector<SDL_Vertex> batch_;
    std::vector<int> indices_;
    float scale_ = 1.f, offX_ = 0.f, offY_ = 0.f, designH_ = 1136.f, designW_ = 640.f;
    uint64_t frame_ = 0;
    SDL_Color clear_{0, 0, 0, 255};
    RenderQueue last_;
    long drawnArea_ = 0;
    bool partial_ = true;
};

}  // namespace engine
