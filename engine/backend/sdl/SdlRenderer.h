#pragma once
// Draws the director's draw list with SDL_RenderGeometry, batched per texture,
// into a window or an off-screen surface; letterboxes the design area into the
// output and keeps its aspect. Also measures and renders text (SDL_ttf).
// Only what changed is drawn: the draw list is compared with the last drawn one, and
// only the rectangles its changed items covered before and cover now are redrawn (a
// list equal to the last draws and presents nothing). A window draws into a texture
// of its own, since its back buffer is not kept after presenting. A cross-fade draws each
// of its two screens into a kept picture of its own the same way, and mixes the two.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlFontBook.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/SurfaceFit.h"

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
    // Decoded on a worker thread (in the browser, one a frame); made into textures when drawn.
    void preloadPictures(const std::vector<std::string>& paths) override;
    bool hasPicture(const std::string& path) const override;
    // The next frame is drawn whole (the window was uncovered or changed size).
    void invalidate();
    // Output pixel -> design point (for mouse input).
    Vec2 outputToDesign(float px, float py) const;
    SDL_Renderer* sdl() const { return renderer_; }
    Size measureText(const std::string& text, const std::string& font, float size, float maxWidth);
    void setClearColor(SDL_Color c) { clear_ = c; }

private:
    // One draw list item: a hash of everything it draws and its output pixel bounds.
    struct Item {
        uint64_t hash = 0;
        SDL_Rect bounds{0, 0, 0, 0};
        void* cached = nullptr;  // its prepared picture entry, kept fresh while it is not drawn
        void* text = nullptr;    // its text texture, the same
    };
    // A kept picture and the list last drawn into it, for drawing only what changed next time.
    struct View {
        std::vector<DrawCommand> last;
        float lastAlpha = 1.f;
        std::vector<Item> items;  // of `last`
        bool have = false;
        int w = 0, h = 0;
        SDL_Color clear{0, 0, 0, 255};
        size_t cover = 0;  // first item of `last` not hidden by a backdrop
    };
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
    // Software renderer only: the picture turned by `angle` into `dst`, as a picture to copy
    // 1:1 to `at` (output pixels). A large one is kept turned once the same draw has come on
    // two frames, since SDL turns the picture again on every copy; others are turned in the
    // scratch picture. nullptr (too large, or not software): draw it directly.
    SDL_Texture* preparedTurned(const std::string* path, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                                double angle, int flip, const SDL_Color& mod, SDL_Rect& at);
    // Software renderer: the picture one-off scaled, tinted or turned copies are made in
    // (at its top left, w x h), set as the target. nullptr when too large.
    SDL_Texture* scratch(int w, int h);
    SDL_Surface* renderTextSurface(const std::string& text, const std::string& font, float px, float wrapPx, int align);
    TextTexture* textTexture(const DrawCommand& cmd, float scale);
    // Draws `list` into the current target, whose picture `view` keeps: only what changed
    // since, when `partial`, else everything. Returns the output pixels drawn.
    long drawView(View& view, std::span<const DrawCommand> list, float alpha, bool partial,
                  std::vector<SDL_Rect>* drawnRects = nullptr);
    // A cross-fade frame: each side into its own picture, the two mixed into the frame,
    // what comes after them drawn on top. Returns the output pixels drawn.
    long drawFade(const RenderQueue& queue, bool kept);
    // The two pictures of a cross-fade, made at the output size. false: they cannot be.
    bool useFadeTargets(int w, int h);
    void dropFadeTargets();
    // Software renderer: brings the kept copy `pixels` of the current target up to date where
    // `rects` were drawn (all of it when it has none yet). false: it cannot be read.
    bool readBack(std::vector<Uint32>& pixels, const std::vector<SDL_Rect>& rects, int w, int h, Uint32 format);
    // Copies a whole picture into the current target as it is.
    void copyWhole(SDL_Texture* from);
    // After a cross-fade the incoming side's picture becomes the frame's, so the first
    // frame after it draws only what changed.
    void endFade(bool kept);
    // Draws the items of `list` that touch `clips` (output pixels), each area cleared first
    // unless `clearFirst` is off.
    void draw(std::span<const DrawCommand> list, std::vector<Item>& items, const std::vector<SDL_Rect>& clips,
              bool clearFirst = true);
    void drawClipped(std::span<const DrawCommand> list, std::vector<Item>& items, bool clearFirst);
    // One draw list item into the current clip, batched with its neighbours where it can be.
    void drawTriangles(const DrawCommand& c, const SDL_Color& col);
    void drawImage(const DrawCommand& c, const SDL_Color& col, Item& item);
    void drawText(const DrawCommand& c, const SDL_Color& col);
    // Upright quads whose picture is not turned are copied with SDL_RenderCopy: in the software
    // renderer a blit is about ten times faster than textured triangles. Every other quad is two
    // triangles with vertices of their own: SDL's software renderer takes two triangles sharing
    // an edge that form an upright rectangle for one blit, reading the picture's orientation
    // from two corners only, which squashed and mirrored quarter-turned pictures and text.
    void drawQuad(SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                  const SDL_Vertex& tr, const SDL_Vertex& tl, const std::string* path);
    // A turned (not skewed) picture as one rotated copy: still several times faster than
    // textured triangles in the software renderer. false: it is skewed, draw it as triangles.
    bool copyTurned(SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                    const SDL_Vertex& tl, const std::string* path);
    // The batch is drawn before one with another texture starts.
    void useTexture(SDL_Texture* tex);
    void appendVertices(const SDL_Vertex* v, int n);
    // Drops cached text and prepared pictures not used for a while.
    void evict();
    // Hashes of the items (bounds come later, only for those that changed).
    void describe(std::span<const DrawCommand> list, float alpha, std::vector<Item>& items);
    // The rectangles that differ between the list `view` last drew and this one (matched
    // items inherit their prepared-picture entries).
    std::vector<SDL_Rect> damage(const View& view, std::span<const DrawCommand> list, float alpha,
                                 std::vector<Item>& items);
    // Output pixel bounds of an item (its text texture made if need be).
    void measure(const DrawCommand& c, Item& it);
    // Text quad corners in design space (the text's own texture fixes its extent).
    bool textCorners(const DrawCommand& c, Vec2 out[4], TextTexture** tt);
    // Where frames are drawn: the window's persistent texture, or the renderer's own output.
    bool useFrameTarget();
    void setTarget(SDL_Texture* t);
    void flush(SDL_Texture* tex);
    void updateMapping();
    SDL_FPoint toOutput(const Vec2& d) const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SdlFontBook fonts_;
    struct Tex { SDL_Texture* t; int w, h; SDL_Color uniform; bool isUniform; };
    const Tex& textureEntry(const std::string& path);
    // A picture read from its file in the pictures' format, not yet a texture. Touches no
    // renderer state, so it may be made on any thread.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        SDL_Color uniform{0, 0, 0, 0};
        bool isUniform = false;
        std::string error;
    };
    Decoded decode(const std::string& path) const;
    // The decoded picture for path: the preloader's, else decoded now.
    Decoded takeDecoded(const std::string& path);
    // Makes up to `most` decoded pictures into textures, in the order they were asked for
    // (a copy each, a fraction of a millisecond): a few every frame while the worker hands
    // them over (a splash waiting, a cross-fade), so the frame that first shows one has
    // nothing to make.
    void adoptPreloaded(int most);
    static constexpr int kAdoptPerFrame = 2;
    std::deque<std::string> toAdopt_;  // asked for, not yet made into textures (main thread)
    void preloadLoop();
    void stopPreloading();
    mutable std::mutex preloadMutex_;
    std::condition_variable preloadCv_;
    std::deque<std::string> preloadQueue_;
    std::unordered_map<std::string, Decoded> preloaded_;
    std::string preloading_;  // the path the worker is decoding
    bool preloadStop_ = false;
    std::thread preloadThread_;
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
    long preparedBudget_ = 0;
    Prescaled* lastPrepared_ = nullptr;  // the entry the last drawn picture looked up
    SDL_Texture* frameTarget_ = nullptr;
    // Where the current picture is drawn: the frame texture, a cross-fade side, or the
    // renderer's own output (nullptr); drawing into a cached picture returns to it.
    SDL_Texture* drawTarget_ = nullptr;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    int targetW_ = 0, targetH_ = 0;
    View screen_;  // the frame's picture
    // A cross-fade's outgoing and incoming sides, and what the last fade frame mixed.
    View fadeOut_, fadeIn_;
    SDL_Texture* fadeOutTarget_ = nullptr;
    SDL_Texture* fadeInTarget_ = nullptr;
    int fadeW_ = 0, fadeH_ = 0;
    bool fading_ = false;
    bool fadeTargetsFailed_ = false;  // said so once
    int fadeWeight_ = -1;
    std::vector<DrawCommand> fadeOver_;  // drawn over the mix
    // Software renderer: the two sides' pixels, read back where they were drawn, and mixed
    // by hand, several times faster than SDL's blended copy of a whole picture there.
    std::vector<Uint32> fadeOutPixels_, fadeInPixels_, fadeMix_;
    SDL_Rect clip_{0, 0, 0, 0};
    size_t cover_ = 0;  // first item not hidden by a backdrop, of the list being drawn
    bool software_ = false;
    // Software renderer: pictures are kept in the output's channel order (with alpha), so
    // blits need no conversion. 0 elsewhere.
    Uint32 textureFormat_ = 0;
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;  // of batch_
    std::vector<int> indices_;
    SurfaceFit fit_;  // design to output pixels, as of the last frame
    uint64_t frame_ = 0;
    SDL_Color clear_{0, 0, 0, 255};
    long drawnArea_ = 0;
    bool partial_ = true;
};

}  // namespace engine
