/*
 * Draws a list of commands through SDL and repaints only the parts of the output that changed.
 * render() fixes the design-to-output mapping and the target, then drawView() compares the new
 * list with the one its View kept, turns the differences into rectangles and draws the items that
 * touch them. A cross-fade keeps one View for each side and mixes their two pictures. Pictures,
 * text and scaled or turned copies are cached and dropped by age, and the frame counter and the
 * budget set in render() drive those caches. A worker thread only decodes files; textures are
 * created on the drawing thread.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"

namespace engine {

namespace {
// Prepared (scaled, tinted, turned) copies kept at most, in pixels: at least 8 Mpx
// (about 32 MB), and a dozen screens' worth at larger outputs.
constexpr long kPreparedBudgetMin = 8L * 1024 * 1024;
constexpr long kPreparedScreens = 12;
// Turned pictures at least this large (output pixels) are kept turned while their angle holds.
constexpr long kTurnedCacheMin = 96L * 96;
// Anti-aliased edges and rounding reach this far past an item's corners.
constexpr int kBoundsPad = 2;
// More damaged rectangles than this are merged into one.
constexpr size_t kMaxDamageRects = 12;
// Largest picture side drawn through the scratch picture.
constexpr int kScratchMax = 4096;

// The shifted copies of h make the result depend on order, so the same values folded in another
// order normally give another hash.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// Each block is reduced to one value before it is folded in, so text "ab" with font "c" does not
// run together with text "a" and font "bc". An empty block still folds in the starting constant.
uint64_t mixBytes(uint64_t h, const void* p, size_t n) {
    // FNV-1a over the bytes, folded in.
    uint64_t f = 1469598103934665603ull;
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) f = (f ^ b[i]) * 1099511628211ull;
    return mix(h, f);
}
// Works on the bits, not the value: 0.0 and -0.0 compare equal but hash differently. In damage()
// that only costs a needless redraw.
uint64_t mixFloat(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}
// A quick filter in front of sameCommand(). Leaving a field out here only makes more full
// comparisons, but a field that affects the pixels must be compared in sameCommand(), or a change
// to it would stay invisible on screen.
uint64_t hashOf(const DrawCommand& c) {
    uint64_t h = static_cast<uint64_t>(c.kind);
    h = mixBytes(h, c.image.data(), c.image.size());
    for (float v : {c.source.origin.x, c.source.origin.y, c.source.size.width, c.source.size.height}) h = mixFloat(h, v);
    for (const Vec2& p : c.corners) h = mixFloat(mixFloat(h, p.x), p.y);
    h = mix(h, (uint64_t(c.color.r) << 24) | (uint64_t(c.color.g) << 16) | (uint64_t(c.color.b) << 8) | c.color.a);
    // Packed without overlap: the flips in bits 0 and 1, hAlign from bit 2, vAlign from bit 10.
    // With flipX set, hAlign 2 and vAlign 1 the value is 1 + 8 + 1024 = 1033.
    h = mix(h, uint64_t(c.flipX) | (uint64_t(c.flipY) << 1) | (uint64_t(c.hAlign & 0xff) << 2) |
                   (uint64_t(c.vAlign & 0xff) << 10));
    if (c.kind == DrawCommand::Kind::Text) {
        h = mixBytes(h, c.text.data(), c.text.size());
        h = mixBytes(h, c.font.data(), c.font.size());
        const AffineTransform& t = c.transform;
        for (float v : {c.fontSize, c.textBox.width, c.textBox.height, c.wrapWidth, t.a, t.b, t.c, t.d, t.tx, t.ty})
            h = mixFloat(h, v);
    }
    if (!c.vertices.empty()) h = mixBytes(h, c.vertices.data(), c.vertices.size() * sizeof(Vec2));
    return h;
}
// The exact test behind a hash match, so a collision cannot leave old pixels on screen. Floats are
// compared without tolerance: a corner that moved by a fraction of a pixel counts as changed. The
// text fields are compared for text commands only.
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    auto eq = [](const Vec2& p, const Vec2& q) { return p.x == q.x && p.y == q.y; };
    if (a.kind != b.kind || a.image != b.image || a.color.r != b.color.r || a.color.g != b.color.g ||
        a.color.b != b.color.b || a.color.a != b.color.a || a.flipX != b.flipX || a.flipY != b.flipY ||
        a.source.origin.x != b.source.origin.x || a.source.origin.y != b.source.origin.y ||
        a.source.size.width != b.source.size.width || a.source.size.height != b.source.size.height)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!eq(a.corners[i], b.corners[i])) return false;
    if (a.kind == DrawCommand::Kind::Text) {
        const AffineTransform &s = a.transform, &t = b.transform;
        if (a.text != b.text || a.font != b.font || a.fontSize != b.fontSize || a.hAlign != b.hAlign ||
            a.vAlign != b.vAlign || a.textBox.width != b.textBox.width || a.textBox.height != b.textBox.height ||
            a.wrapWidth != b.wrapWidth || s.a != t.a || s.b != t.b || s.c != t.c || s.d != t.d || s.tx != t.tx ||
            s.ty != t.ty)
            return false;
    }
    if (a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!eq(a.vertices[i], b.vertices[i])) return false;
    return true;
}
// Rectangles that merely touch do not intersect: {0,0,10,10} and {10,0,5,5} fail on 10 < 10. An
// empty rectangle intersects nothing, which is how items with empty bounds drop out of drawing.
bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}
// Smallest rectangle around both: {2,2,4,4} and {10,2,4,4} give {2,2,12,4}. An empty rectangle at
// the origin would stretch the result to the corner, so damage() filters empty ones out
// beforehand.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}
long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }
bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }
// The pixels whose centres lie inside, as the triangle rasteriser picks them, so
// neighbouring tiles meet without gaps or overlaps whichever way they are drawn.
int pixelEdge(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }
}  // namespace

// A null surface means drawing to a window. Neither pointer is released by the destructor. The
// prepared and scratch pictures depend on software_, which needs both the software flag and
// support for target textures.
SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* s) : renderer_(r), surface_(s) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (software_) {
        Uint32 out = surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_UNKNOWN);
        if (!surface_)
            if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) out = SDL_GetWindowPixelFormat(w);
        // Textures take the output's own channel order, so the software renderer copies between
        // like formats. The two formats with an unused byte are swapped for the ones that hold
        // alpha in that byte, because pictures need it; other formats without alpha fall back to
        // ARGB8888.
        switch (out) {
            case SDL_PIXELFORMAT_RGB888: textureFormat_ = SDL_PIXELFORMAT_ARGB8888; break;
            case SDL_PIXELFORMAT_BGR888: textureFormat_ = SDL_PIXELFORMAT_ABGR8888; break;
            default: textureFormat_ = SDL_ISPIXELFORMAT_ALPHA(out) ? out : Uint32(SDL_PIXELFORMAT_ARGB8888); break;
        }
    }
}

// The worker is joined first, since it uses members of this object. The textures belong to the SDL
// renderer, so it has to outlive this object.
SdlRenderer::~SdlRenderer() {
    stopPreloading();
    for (auto& [k, t] : textures_)
        if (t.t) SDL_DestroyTexture(t.t);
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, p] : prepared_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    dropFadeTargets();
    if (scratch_) SDL_DestroyTexture(scratch_);
}

// Returns a copy of the source part already scaled to w by h and tinted, or nullptr when the
// caller has to draw it another way. The caller must have flushed its batch, because building the
// copy switches the render target.
SDL_Texture* SdlRenderer::prepared(const std::string& path, SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                                   const SDL_Color& mod) {
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    if (!software_ || (plain && src.w == w && src.h == h)) return nullptr;
    const long pixels = static_cast<long>(w) * h;
    // One picture may take at most a quarter of the budget. With the minimum of 8,388,608 pixels
    // that is 2,097,152, so a 2000 by 1000 copy passes and a 2000 by 1100 one does not.
    if (pixels > preparedBudget_ / 4) return nullptr;
    std::string key = path;
    for (int v : {src.x, src.y, src.w, src.h, w, h, int(mod.r), int(mod.g), int(mod.b), int(mod.a)})
        key += '\x1f' + std::to_string(v);
    // The entry is made before there is a texture, because it also counts how long the same draw
    // has been repeated. Its address is kept in lastPrepared_ and later in the item, so entries
    // must not move while the cache grows.
    Prescaled& p = prepared_[key];
    lastPrepared_ = &p;
    // Counts frames, not draws: the same picture drawn ten times in one frame, or once in each of
    // several clip rectangles, adds one.
    if (p.lastUse != frame_) ++p.frames;
    p.lastUse = frame_;
    if (p.texture) return p.texture;
    // Draws that change from frame to frame (animated scales and fades, frame animations
    // showing each picture for a frame or two) go directly and do not fill the cache.
    if (p.frames < 3) return nullptr;
    // Nothing is thrown out to make room here. When the budget is full the draw goes the uncached
    // way until evict() has freed old entries.
    if (preparedPixels_ + pixels > preparedBudget_) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    setTarget(t);
    // setTarget() has just put the output's clip rectangle back, and in this texture's own
    // coordinates it would cut the copy off at the wrong place.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // An unblended copy writes the modulated colour and alpha as they are.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    SDL_RenderCopy(renderer_, tex, &src, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Back to the picture being drawn, with its clip rectangle, before the caller goes on.
    setTarget(drawTarget_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    p.texture = t;
    p.pixels = pixels;
    preparedPixels_ += pixels;
    return t;
}

// Returns the part already turned, flipped and tinted, to be copied unscaled to `at`. The result
// is either a kept texture or the scratch picture, which holds good only until the next scratch()
// call. nullptr means the software path is off or the turned box is empty or larger than the
// scratch limit. A null path (text) is never kept.
SDL_Texture* SdlRenderer::preparedTurned(const std::string* path, SDL_Texture* tex, const SDL_Rect& src,
                                         const SDL_FRect& dst, double angle, int flip, const SDL_Color& mod,
                                         SDL_Rect& at) {
    if (!software_) return nullptr;
    const double r = angle * 3.14159265358979 / 180.0;
    const double hw = dst.w / 2.0, hh = dst.h / 2.0;
    // Half the width and height of the box around the turned rectangle. For 100 by 50 at 45
    // degrees both are (50 + 25) * 0.7071 = 53.03.
    const double ex = std::fabs(hw * std::cos(r)) + std::fabs(hh * std::sin(r));
    const double ey = std::fabs(hw * std::sin(r)) + std::fabs(hh * std::cos(r));
    const double cx = dst.x + hw, cy = dst.y + hh;
    // Rounded outwards with one pixel to spare for soft edges. That 100 by 50 picture at (10, 20)
    // has its centre at (60, 45), so x runs from 5 to 115 and y from -10 to 100: a box of 110 by
    // 110 that may start off screen.
    const int x0 = static_cast<int>(std::floor(cx - ex)) - 1, y0 = static_cast<int>(std::floor(cy - ey)) - 1;
    const int x1 = static_cast<int>(std::ceil(cx + ex)) + 1, y1 = static_cast<int>(std::ceil(cy + ey)) + 1;
    const int w = x1 - x0, h = y1 - y0;
    const long pixels = static_cast<long>(w) * h;
    if (w <= 0 || h <= 0 || w > kScratchMax || h > kScratchMax) return nullptr;
    // The same rectangle seen from the box's corner. The shift is by whole pixels, so the fraction
    // of a pixel, and with it the sampling, stays the same.
    const SDL_FRect local{dst.x - static_cast<float>(x0), dst.y - static_cast<float>(y0), dst.w, dst.h};
    at = SDL_Rect{x0, y0, w, h};
    // Turned once into a picture of its own and copied 1:1, whether kept or not: the same
    // pixels either way, and a 1:1 copy clips exactly.
    auto turn = [&](SDL_Texture* into) {
        // Only the w by h corner is cleared, since the scratch picture may be larger and still
        // hold an earlier draw.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect all{0, 0, w, h};
        SDL_RenderFillRect(renderer_, &all);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Blending here would apply alpha twice: white at alpha 128 over clear pixels would be
        // stored as about 128 grey and darkened again by the final blended copy. Written
        // unblended, colour and alpha stay separate until then.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(tex, mod.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &local, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        setTarget(drawTarget_);
        return into;
    };
    // The uncached way: the turn is repeated for each draw. scratch() has already made its picture
    // the target, and turn() switches back.
    auto once = [&]() -> SDL_Texture* {
        SDL_Texture* t = scratch(w, h);
        return t ? turn(t) : nullptr;
    };
    if (!path || static_cast<long>(dst.w * dst.h) < kTurnedCacheMin || pixels > preparedBudget_ / 4) return once();
    // The same turn at a whole-pixel offset reuses the picture.
    std::string key = *path + "\x1f" + "turned";
    // Positions and sizes are keyed in steps of 1/64 pixel and angles in thousandths of a degree.
    // As local.x is used and not dst.x, the same turn at x 10.25 and at x 42.25 shares one entry.
    // The word in the key keeps these apart from the entries of prepared().
    for (long v : {long(src.x), long(src.y), long(src.w), long(src.h), std::lround(local.x * 64), std::lround(local.y * 64),
                   std::lround(local.w * 64), std::lround(local.h * 64), std::lround(angle * 1000), long(flip),
                   long(mod.r), long(mod.g), long(mod.b), long(mod.a)})
        key += '\x1f' + std::to_string(v);
    Prescaled& p = prepared_[key];
    lastPrepared_ = &p;
    if (p.lastUse != frame_) ++p.frames;
    p.lastUse = frame_;
    if (p.texture) return p.texture;
    // A picture still turning gets a new angle every frame: only a held angle is kept.
    if (p.frames < 2 || preparedPixels_ + pixels > preparedBudget_) return once();
    SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return once();
    setTarget(t);
    SDL_RenderSetClipRect(renderer_, nullptr);
    turn(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    p.texture = t;
    p.pixels = pixels;
    preparedPixels_ += pixels;
    return t;
}

// Lends one shared picture of at least w by h. It is left as the current target with clipping off,
// so the caller has to call setTarget(drawTarget_) when done. Its old contents are not cleared.
SDL_Texture* SdlRenderer::scratch(int w, int h) {
    if (w <= 0 || h <= 0 || w > kScratchMax || h > kScratchMax) return nullptr;
    if (!scratch_ || scratchW_ < w || scratchH_ < h) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        // Each side only grows: 300 by 100 followed by 200 by 400 makes it 300 by 400, so
        // alternating shapes do not recreate it again and again.
        scratchW_ = std::max(w, scratchW_);
        scratchH_ = std::max(h, scratchH_);
        scratch_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
        if (!scratch_) {
            // Forgetting the sizes lets the next call ask for just what it needs, not for the
            // larger picture that could not be made.
            scratchW_ = scratchH_ = 0;
            return nullptr;
        }
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    }
    setTarget(scratch_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return scratch_;
}

// render() calls this before anything is measured or drawn, since toOutput() and the text scale
// depend on it. A changed output or design size is thus picked up at the next frame.
void SdlRenderer::updateMapping() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    fit_ = SurfaceFit(Size(static_cast<float>(ow), static_cast<float>(oh)), Director::getInstance()->getVisibleSize());
}

SDL_FPoint SdlRenderer::toOutput(const Vec2& d) const {
    const Vec2 p = fit_.toSurface(d);
    return SDL_FPoint{p.x, p.y};
}

Vec2 SdlRenderer::outputToDesign(float px, float py) const { return fit_.toDesign(Vec2(px, py)); }

// A picture that cannot be loaded gives nullptr and a size of 0 by 0.
SDL_Texture* SdlRenderer::texture(const std::string& path, int& w, int& h) {
    const Tex& t = textureEntry(path);
    w = t.w;
    h = t.h;
    return t.t;
}

// Runs on the worker as well as on the drawing thread, without the lock, so it must not touch the
// SDL renderer or the caches. The caller owns the returned surface; on failure it is null and the
// error is filled in.
SdlRenderer::Decoded SdlRenderer::decode(const std::string& path) const {
    Decoded d;
    SDL_Surface* s = IMG_Load(path.c_str());
    // Converting here moves that work off the drawing thread when the picture is preloaded. If the
    // conversion fails the surface is used as it was loaded.
    if (s && textureFormat_ && s->format->format != textureFormat_) {
        if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, textureFormat_, 0)) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    if (!s) {
        // SDL keeps its error text per thread, so it is copied while still on the thread that
        // decoded; the drawing thread logs it later.
        d.error = IMG_GetError();
        return d;
    }
    // A picture of one colour (a backdrop) is drawn as a filled rectangle.
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
        SDL_LockSurface(rgba);
        const auto* row0 = static_cast<const Uint32*>(rgba->pixels);
        // An empty picture has no first pixel to read and does not count as one-coloured.
        const Uint32 first = rgba->w > 0 && rgba->h > 0 ? row0[0] : 0;
        bool same = rgba->w > 0 && rgba->h > 0;
        for (int y = 0; same && y < rgba->h; ++y) {
            // Rows are found through the pitch, because a surface may pad them beyond width times
            // four.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x)
                if (row[x] != first) { same = false; break; }
        }
        if (same) {
            // RGBA32 means the bytes r, g, b, a in memory order on either endianness, so the pixel
            // is read byte by byte.
            const auto* b = reinterpret_cast<const Uint8*>(&first);
            d.uniform = SDL_Color{b[0], b[1], b[2], b[3]};
            d.isUniform = true;
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    d.surface = s;
    return d;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Browser builds without threads have no worker. There the queue is worked off by render(), one
// picture a frame.
#define TESSRA_PRELOAD_THREAD 0
#else
#define TESSRA_PRELOAD_THREAD 1
#endif

// Queues each path twice: preloadQueue_ for decoding and toAdopt_ for making the texture
// afterwards. render() uses toAdopt_ without the lock, so this has to be called from the drawing
// thread.
void SdlRenderer::preloadPictures(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(preloadMutex_);
    for (const std::string& p : paths) {
        // Paths already loaded, decoded or in work are skipped. Failed loads also have an entry in
        // textures_, so they are not tried again.
        if (p.empty() || textures_.count(p) || preloaded_.count(p) || p == preloading_) continue;
        if (std::find(preloadQueue_.begin(), preloadQueue_.end(), p) != preloadQueue_.end()) continue;
        preloadQueue_.push_back(p);
        toAdopt_.push_back(p);
    }
#if TESSRA_PRELOAD_THREAD
    // The worker starts with the first real request and then stays. It begins by waiting for the
    // lock held here, so it sees the complete queue.
    if (!preloadThread_.joinable() && !preloadQueue_.empty()) {
        try {
            preloadThread_ = std::thread([this] { preloadLoop(); });
        } catch (const std::system_error&) {
            // No worker: the pictures are decoded when first drawn, as without preloading.
            preloadQueue_.clear();
        }
    }
    preloadCv_.notify_all();
#endif
}

// True once the picture can be drawn without decoding. A path that is still queued, or whose load
// failed, gives false. It never starts a load.
bool SdlRenderer::hasPicture(const std::string& path) const {
    std::lock_guard<std::mutex> lock(preloadMutex_);
    auto ready = textures_.find(path);
    if (ready != textures_.end()) return ready->second.t != nullptr;
    auto decoded = preloaded_.find(path);
    return decoded != preloaded_.end() && decoded->second.surface != nullptr;
}

// The worker. It holds the lock except while decoding, and publishes the path in preloading_
// first, so that the other methods can tell "in work" from "not asked for".
void SdlRenderer::preloadLoop() {
    std::unique_lock<std::mutex> lock(preloadMutex_);
    for (;;) {
        // The condition is checked under the lock, so a request or a stop made just before the
        // wait is not missed and a spurious wake-up does no harm.
        preloadCv_.wait(lock, [this] { return preloadStop_ || !preloadQueue_.empty(); });
        if (preloadStop_) return;
        preloading_ = preloadQueue_.front();
        preloadQueue_.pop_front();
        lock.unlock();
        // Reading preloading_ without the lock is possible because this thread is the only one
        // that writes it.
        Decoded d = decode(preloading_);
        lock.lock();
        // Failures are stored too, so the drawing thread gets the error text without decoding
        // again. The result goes in before preloading_ is cleared, under one lock, so a waiting
        // takeDecoded() finds it.
        preloaded_[preloading_] = std::move(d);
        preloading_.clear();
        preloadCv_.notify_all();
    }
}

// Waits for the picture being decoded, drops the rest of the queue and frees the surfaces that
// never became textures. After the join no other thread uses preloaded_, so that part needs no
// lock.
void SdlRenderer::stopPreloading() {
    {
        std::lock_guard<std::mutex> lock(preloadMutex_);
        preloadStop_ = true;
        preloadQueue_.clear();
    }
    preloadCv_.notify_all();
    if (preloadThread_.joinable()) preloadThread_.join();
    for (auto& [path, d] : preloaded_)
        if (d.surface) SDL_FreeSurface(d.surface);
    preloaded_.clear();
}

// Hands over the decoded picture, and its surface, by whichever way is quickest: wait for the
// worker if it is on this path, take the finished result, or decode it here.
SdlRenderer::Decoded SdlRenderer::takeDecoded(const std::string& path) {
    {
        std::unique_lock<std::mutex> lock(preloadMutex_);
        // The worker is on it: waiting costs less than decoding it twice.
        preloadCv_.wait(lock, [&] { return preloading_ != path; });
        auto done = preloaded_.find(path);
        if (done != preloaded_.end()) {
            Decoded d = std::move(done->second);
            preloaded_.erase(done);
            return d;
        }
        // Asked for but not reached yet: decoded here, now.
        auto queued = std::find(preloadQueue_.begin(), preloadQueue_.end(), path);
        // Taken off the queue so that the worker does not decode it a second time. The decoding
        // itself runs after the lock is released, and the worker can go on with other pictures
        // meanwhile.
        if (queued != preloadQueue_.end()) preloadQueue_.erase(queued);
    }
    return decode(path);
}

// Turns at most `most` preloaded pictures into textures, which spreads the uploads over several
// frames. Paths that were drawn in the meantime already have a texture and do not count.
void SdlRenderer::adoptPreloaded(int most) {
    while (most > 0 && !toAdopt_.empty()) {
        const std::string path = toAdopt_.front();
        if (!textures_.count(path)) {
            // The lock ends with this block, and it has to: textureEntry() below takes the same
            // mutex, which cannot be locked twice by one thread.
            std::lock_guard<std::mutex> lock(preloadMutex_);
            const bool pending = path == preloading_ ||
                                 std::find(preloadQueue_.begin(), preloadQueue_.end(), path) != preloadQueue_.end();
            if (pending) return;  // in order: the next frame looks again
            if (!preloaded_.count(path)) {
                toAdopt_.pop_front();  // dropped (the worker could not start)
                continue;
            }
        }
        toAdopt_.pop_front();
        if (!textures_.count(path)) {
            textureEntry(path);
            --most;
        }
    }
}

// Loads a picture at first use, on the drawing thread. A failed load is stored with a null
// texture, so it is tried and logged once and callers must check for null.
const SdlRenderer::Tex& SdlRenderer::textureEntry(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) {
        Tex t{nullptr, 0, 0, SDL_Color{0, 0, 0, 0}, false};
        Decoded d = takeDecoded(path);
        if (!d.surface) {
            ENGINE_LOG("Renderer: cannot load %s: %s", path.c_str(), d.error.c_str());
        } else {
            t.t = SDL_CreateTextureFromSurface(renderer_, d.surface);
            t.w = d.surface->w;
            t.h = d.surface->h;
            t.uniform = d.uniform;
            t.isUniform = d.isUniform;
            SDL_FreeSurface(d.surface);
            if (t.t) SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
        }
        // takeDecoded() has released the lock by now. The insertion needs it because hasPicture()
        // searches textures_ under the same lock.
        std::lock_guard<std::mutex> lock(preloadMutex_);
        it = textures_.emplace(path, t).first;
    }
    return it->second;
}

// `tex` has to be the texture the waiting vertices were added for, so callers pass batchTexture_.
// Drawing directly to the target without flushing first would put later items under earlier ones.
void SdlRenderer::flush(SDL_Texture* tex) {
    if (batch_.empty()) return;
    SDL_RenderGeometry(renderer_, tex, batch_.data(), static_cast<int>(batch_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    batch_.clear();
    indices_.clear();
}

// Text is rasterised in white, and its colour comes from the tint when it is drawn, so one texture
// serves all colours. The alignment is set on each call because the font object is shared. The
// caller frees the surface; nullptr means there was no font or nothing could be rendered.
SDL_Surface* SdlRenderer::renderTextSurface(const std::string& text, const std::string& font, float px,
                                            float wrapPx, int align) {
    TTF_Font* f = fonts_.fontFor(font, static_cast<int>(std::lround(px)), text);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                   : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(0.f, wrapPx)));
}

// Uses scale 1, so layout does not depend on the size of the output. If nothing can be rendered
// the result still has a line's height: size 24 gives 0 by 24.
Size SdlRenderer::measureText(const std::string& text, const std::string& font, float size, float maxWidth) {
    // Measured at 1:1 design pixels.
    SDL_Surface* s = renderTextSurface(text, font, size, maxWidth, 0);
    if (!s) return Size(0, size);
    Size out(static_cast<float>(s->w), static_cast<float>(s->h));
    SDL_FreeSurface(s);
    return out;
}

// Finds or makes the texture of a text at the given output scale. The entry can exist with a null
// texture if SDL could not create one, so callers test both.
SdlRenderer::TextTexture* SdlRenderer::textTexture(const DrawCommand& cmd, float scale) {
    const float px = cmd.fontSize * scale;
    // The size is keyed in tenths of a pixel: font size 24 at scale 1.5 gives 360. Alignment and
    // wrap width are part of the key because they change the lines; the colour is not, as it is
    // applied later.
    std::string key = cmd.font + '\x1f' + std::to_string(static_cast<int>(px * 10)) + '\x1f' +
                      std::to_string(cmd.hAlign) + '\x1f' + std::to_string(static_cast<int>(cmd.wrapWidth * scale)) +
                      '\x1f' + cmd.text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUse = frame_;
        return &it->second;
    }
    SDL_Surface* s = renderTextSurface(cmd.text, cmd.font, px, cmd.wrapWidth * scale, cmd.hAlign);
    if (!s) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = s->w;
    t.h = s->h;
    // Nearly equal scales can share an entry. Dividing w and h by the scale stored here, not by
    // the one asked for, gives the right design size.
    t.scale = scale;
    t.lastUse = frame_;
    SDL_FreeSurface(s);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, t).first->second;
}

// Used for each change of target, so the clip rectangle of the draw in progress survives a detour
// to another texture. clip_ has width 0 outside draw(), and then there is nothing to restore.
void SdlRenderer::setTarget(SDL_Texture* t) {
    SDL_SetRenderTarget(renderer_, t);
    // A change of target resets the clip rectangle.
    if (clip_.w > 0) SDL_RenderSetClipRect(renderer_, &clip_);
}

// Tells whether the last frame's picture is still there to be patched. For a window that needs a
// texture of the output's size; when it is false, render() draws the whole list.
bool SdlRenderer::useFrameTarget() {
    if (surface_) return true;  // an off-screen surface keeps its pixels
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (frameTarget_ && (targetW_ != ow || targetH_ != oh)) {
        SDL_DestroyTexture(frameTarget_);
        frameTarget_ = nullptr;
    }
    if (!frameTarget_) {
        Uint32 format = textureFormat_ ? textureFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888);
        frameTarget_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (!frameTarget_) {
            ENGINE_LOG("Renderer: no frame texture (%s); every frame is drawn whole", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
        targetW_ = ow;
        targetH_ = oh;
        // The new texture holds no picture yet, so the next drawView() must not rely on the kept
        // list.
        screen_.have = false;
    }
    return true;
}

// Gives the text's corners in design coordinates in the order bottom left, bottom right, top
// right, top left. False means there is nothing to draw.
bool SdlRenderer::textCorners(const DrawCommand& c, Vec2 out[4], TextTexture** ttOut) {
    const AffineTransform& t = c.transform;
    const float sx = std::sqrt(t.a * t.a + t.b * t.b) * fit_.scale();
    // The length of the transformed x axis times the output scale decides the raster size. The
    // lower limit keeps the later division by the scale away from zero when an item has shrunk to
    // nothing.
    TextTexture* tt = textTexture(c, std::max(0.05f, sx));
    if (ttOut) *ttOut = tt;
    if (!tt || !tt->texture) return false;
    const float w = tt->w / tt->scale, h = tt->h / tt->scale;
    const float bw = c.textBox.width, bh = c.textBox.height;
    // y runs up inside the box. Text of 120 by 30 centred in a box of 200 by 40 gets x0 = 40 and
    // yTop = 35, so it covers y 5 to 35. Without a box width the text starts at x 0 whatever its
    // alignment.
    float x0 = c.hAlign == 1 ? (bw - w) / 2 : c.hAlign == 2 ? bw - w : 0.f;
    float yTop = c.vAlign == 1 ? (bh + h) / 2 : c.vAlign == 2 ? h : bh;
    if (bw <= 0) x0 = 0;
    out[0] = t.apply({x0, yTop - h});
    out[1] = t.apply({x0 + w, yTop - h});
    out[2] = t.apply({x0 + w, yTop});
    out[3] = t.apply({x0, yTop});
    return true;
}

// Gives each item a fresh entry with its hash and sets cover_. It has to run before damage() and
// measure(), which start from those entries.
void SdlRenderer::describe(std::span<const DrawCommand> list, float globalAlpha, std::vector<Item>& items) {
    items.resize(list.size());
    uint64_t alpha = 0;
    std::memcpy(&alpha, &globalAlpha, sizeof globalAlpha);
    for (size_t i = 0; i < list.size(); ++i) {
        items[i] = Item{};
        items[i].hash = mix(hashOf(list[i]), alpha);
    }
    // Everything under the last opaque one-colour picture covering the whole output (a
    // screen's backdrop) is hidden: it is neither drawn nor looked at for changes.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // 0 also stands for "no cover found": in both cases no item is left out.
    cover_ = 0;
    for (size_t k = list.size(); k-- > 0;) {
        const DrawCommand& c = list[k];
        if (c.kind != DrawCommand::Kind::Image || c.color.a != 255) continue;
        const SDL_FPoint bl = toOutput(c.corners[0]), br = toOutput(c.corners[1]), tr = toOutput(c.corners[2]),
                         tl = toOutput(c.corners[3]);
        // Slightly inset edges still cover: on an 800 pixel wide output, x from 0.4 to 799.6 fills
        // pixels 0 to 799. The cheap position test comes first, so a picture is loaded here only
        // if it could be the cover.
        const bool upright = bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x;
        // The filled pixels are those whose centres lie inside.
        if (!upright || std::min(bl.x, br.x) > 0.5f || std::max(bl.x, br.x) < ow - 0.5f ||
            std::min(bl.y, tl.y) > 0.5f || std::max(bl.y, tl.y) < oh - 0.5f)
            continue;
        const Tex& t = textureEntry(c.image);
        if (t.t && t.isUniform && t.uniform.a == 255) {
            cover_ = k;
            break;
        }
    }
}

// Finds the output pixels an item can touch, cut to the output. For text it also records the
// texture, so that drawView() can keep it fresh.
void SdlRenderer::measure(const DrawCommand& c, Item& it) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // The limits start inverted, so an item without points ends with x0 > x1 and gets empty
    // bounds.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](const Vec2& d) {
        const SDL_FPoint p = toOutput(d);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    if (c.kind == DrawCommand::Kind::Triangles) {
        for (const Vec2& v : c.vertices) add(v);
    } else if (c.kind == DrawCommand::Kind::Image) {
        for (const Vec2& v : c.corners) add(v);
    } else {
        Vec2 q[4];
        TextTexture* tt = nullptr;
        if (textCorners(c, q, &tt))
            for (const Vec2& v : q) add(v);
        it.text = tt;
    }
    if (x0 > x1 || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) {
        it.bounds = SDL_Rect{0, 0, 0, 0};
        return;
    }
    // With x from 10.3 to 20.7 the bounds run from 10 - 2 = 8 to 21 + 2 = 23. Something entirely
    // off screen ends with no width or height and becomes empty.
    const int ix0 = std::max(0, static_cast<int>(std::floor(std::max(x0, -1e6f))) - kBoundsPad);
    const int iy0 = std::max(0, static_cast<int>(std::floor(std::max(y0, -1e6f))) - kBoundsPad);
    const int ix1 = std::min(ow, static_cast<int>(std::ceil(std::min(x1, 1e6f))) + kBoundsPad);
    const int iy1 = std::min(oh, static_cast<int>(std::ceil(std::min(y1, 1e6f))) + kBoundsPad);
    it.bounds = ix1 > ix0 && iy1 > iy0 ? SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0} : SDL_Rect{0, 0, 0, 0};
}

// Returns the rectangles to repaint and completes `items`. If B moves in A B C, A and C match, B's
// old bounds are added when no match is found, and its new bounds are added when C matches further
// on. So both the place it left and the place it reached are repainted.
std::vector<SDL_Rect> SdlRenderer::damage(const View& view, std::span<const DrawCommand> now, float alpha,
                                         std::vector<Item>& items) {
    // Items are matched in order (a common subsequence of the two lists, looking a little
    // way ahead for inserted items); what is left unmatched on either side changed, and
    // anything that changed its place in the order is unmatched too.
    constexpr size_t kLookAhead = 48;
    const std::vector<DrawCommand>& was = view.last;
    const std::vector<Item>& wasItems = view.items;
    std::vector<SDL_Rect> rects;
    auto addRect = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    // Only new and moved items are measured; matched ones keep what was found last frame.
    auto addNew = [&](size_t k) {
        if (k < cover_) return;  // hidden: bounds stay empty
        measure(now[k], items[k]);
        addRect(items[k].bounds);
    };
    // A changed global alpha affects all items, so nothing is matched, and the old and new bounds
    // of the whole list are damaged.
    const bool alphaSame = view.lastAlpha == alpha;
    size_t j = 0;
    for (size_t i = 0; i < was.size(); ++i) {
        size_t found = now.size();
        if (alphaSame) {
            // The limit keeps the search cheap for a long list in which much has changed. An item
            // pushed further back than this counts as removed and added.
            const size_t end = std::min(now.size(), j + kLookAhead);
            for (size_t k = j; k < end; ++k)
                if (items[k].hash == wasItems[i].hash && sameCommand(was[i], now[k])) {
                    found = k;
                    break;
                }
        }
        // The item is gone or changed: what it covered has to be repainted. j stays, because the
        // new items from there on may still match later old ones.
        if (found == now.size()) {
            addRect(wasItems[i].bounds);
            continue;
        }
        for (; j < found; ++j) addNew(j);
        if ((i < view.cover) != (j < cover_)) {
            // Hidden before and shown now, or the other way round.
            addRect(wasItems[i].bounds);
            addNew(j);
        } else {
            const uint64_t hash = items[j].hash;
            // Carries over the pointers to the prepared picture and the text as well as the
            // bounds, since a matched item may not be drawn at all in this frame.
            items[j] = wasItems[i];
            items[j].hash = hash;
        }
        ++j;
    }
    for (; j < now.size(); ++j) addNew(j);
    // Beyond 48 rectangles they are joined at once, because the pairwise merging below grows
    // steeply with their number.
    if (rects.size() > 4 * kMaxDamageRects) {
        SDL_Rect u = rects[0];
        for (const SDL_Rect& r : rects) u = unite(u, r);
        rects.assign(1, u);
    }
    // Overlapping rectangles become one, and so do rectangles whose union costs little more.
    bool merged = true;
    // Starts over after each merge, since the larger rectangle may now reach others. Each round
    // removes one rectangle, so the loop ends.
    while (merged && rects.size() > 1) {
        merged = false;
        for (size_t a = 0; a < rects.size() && !merged; ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const SDL_Rect u = unite(rects[a], rects[b]);
                // Two 10 by 10 squares at x 0 and x 12 have a union of 220 pixels against a limit
                // of 200 * 5 / 4 = 250 and are merged. At x 30 the union is 400 and they stay
                // apart.
                if (intersects(rects[a], rects[b]) || area(u) <= (area(rects[a]) + area(rects[b])) * 5 / 4) {
                    rects[a] = u;
                    rects.erase(rects.begin() + static_cast<long>(b));
                    merged = true;
                    break;
                }
            }
    }
    if (rects.size() > kMaxDamageRects) {
        SDL_Rect u = rects[0];
        for (const SDL_Rect& r : rects) u = unite(u, r);
        rects.assign(1, u);
    }
    return rects;
}

// Makes the next render() repaint everything. A weight of -1 never equals the 0 to 255 that
// drawFade() works with, so a running fade is mixed again too.
void SdlRenderer::invalidate() {
    screen_.have = false;
    fadeOut_.have = false;
    fadeIn_.have = false;
    fadeWeight_ = -1;
}

// The steps depend on each other: the mapping and the budget come before drawing, the target is
// chosen before any view is drawn, and old cache entries are dropped only after drawing has marked
// those in use.
void SdlRenderer::render(const RenderQueue& queue) {
    ++frame_;
#if !TESSRA_PRELOAD_THREAD
    // Without a worker, one asked-for picture a frame is decoded here.
    if (!toAdopt_.empty()) {
        const std::string next = toAdopt_.front();
        toAdopt_.pop_front();
        textureEntry(next);
    }
#endif
    updateMapping();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // At 1920 by 1080 the budget is 12 * 2,073,600 = 24,883,200 pixels. At 800 by 600 the product
    // is 5,760,000, so the minimum of 8,388,608 applies.
    preparedBudget_ = std::max(kPreparedBudgetMin, kPreparedScreens * ow * oh);
    const bool kept = useFrameTarget();
    // nullptr stands for the default target: the surface, or the window itself when there is no
    // frame texture.
    drawTarget_ = !surface_ && kept ? frameTarget_ : nullptr;
    if (!surface_ && kept) setTarget(frameTarget_);
    const ScreenFade& f = queue.fade;
    // A fade whose range is out of order or runs past the list is ignored, and the commands are
    // drawn as an ordinary list.
    const bool fade = f.active && f.begin <= f.split && f.split <= f.end && f.end <= queue.commands.size();
    if (fade && useFadeTargets(ow, oh)) {
        drawnArea_ = drawFade(queue, kept);
    } else {
        if (fading_) endFade(kept);
        if (fade) {
            // No pictures for the two sides: each item is drawn faded instead.
            std::vector<DrawCommand> flat(queue.commands.begin() + static_cast<long>(f.begin), queue.commands.end());
            const float w = std::clamp(f.weight, 0.f, 1.f);
            // Indices count from f.begin. With begin 2, split 5 and end 9, items 0 to 2 fade out,
            // 3 to 6 fade in and the rest keep their alpha. At weight 0.25 an alpha of 200 becomes
            // 150 on the outgoing side and 50 on the incoming one.
            for (size_t i = 0; i < f.end - f.begin; ++i) {
                Color4B& c = flat[i].color;
                c.a = static_cast<uint8_t>(std::lround(c.a * (i < f.split - f.begin ? 1.f - w : w)));
            }
            drawnArea_ = drawView(screen_, flat, queue.globalAlpha, partial_ && kept);
        } else {
            drawnArea_ = drawView(screen_, queue.commands, queue.globalAlpha, partial_ && kept);
        }
    }
    adoptPreloaded(kAdoptPerFrame);
    evict();
    if (surface_) return;
    if (!kept) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Nothing changed: the window keeps the picture it shows.
    if (drawnArea_ == 0) return;
    setTarget(nullptr);
    SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Brings the current target up to date with `list` and returns the number of pixels repainted, 0
// when nothing changed. The target must still hold the picture `view` describes, or `partial` must
// be false. The repainted rectangles go to drawnRects if it is given.
long SdlRenderer::drawView(View& view, std::span<const DrawCommand> list, float alpha, bool partial,
                           std::vector<SDL_Rect>* drawnRects) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    std::vector<Item> items;
    describe(list, alpha, items);
    std::vector<SDL_Rect> clips;
    // A new output size or clear colour changes pixels that no item accounts for, so it forces a
    // full repaint.
    const bool same = view.have && view.w == ow && view.h == oh && view.clear.r == clear_.r &&
                      view.clear.g == clear_.g && view.clear.b == clear_.b;
    if (partial && same) {
        clips = damage(view, list, alpha, items);
    } else {
        clips.assign(1, SDL_Rect{0, 0, ow, oh});
        // Items under the cover keep their empty bounds, which makes drawClipped() pass over them.
        for (size_t i = cover_; i < items.size(); ++i) measure(list[i], items[i]);
    }
    long drawn = 0;
    for (const SDL_Rect& c : clips) drawn += area(c);
    if (!clips.empty()) draw(list, items, clips);
    if (drawnRects) *drawnRects = clips;
    // Prepared pictures and text of items not drawn this frame stay as fresh as if they had been.
    for (Item& it : items) {
        // The kept items point into the caches. Marking their entries in each frame also stops
        // evict() from freeing one that a later frame would reach through such a pointer.
        if (auto* p = static_cast<Prescaled*>(it.cached)) {
            if (p->lastUse != frame_) ++p->frames;
            p->lastUse = frame_;
        }
        if (auto* t = static_cast<TextTexture*>(it.text)) t->lastUse = frame_;
    }
    // A list that drew nothing can still have gained or lost items that draw nothing (hidden
    // or empty); the kept list must stay item for item with its items.
    if (!clips.empty() || view.last.size() != items.size()) view.last.assign(list.begin(), list.end());
    view.items = std::move(items);
    view.lastAlpha = alpha;
    view.have = true;
    view.w = ow;
    view.h = oh;
    view.clear = clear_;
    view.cover = cover_;
    return drawn;
}

// Draws the two sides into pictures of their own, mixes them into the frame and puts the commands
// after f.end on top. Each side is repainted only where it changed, so a fade between still
// screens costs little more than the mixing. Returns 0 when the frame already shows the result.
long SdlRenderer::drawFade(const RenderQueue& queue, bool kept) {
    const ScreenFade& f = queue.fade;
    const std::span<const DrawCommand> all(queue.commands);
    SDL_Texture* const frame = drawTarget_;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (!fading_) {
        // The outgoing side starts from the picture on screen, which mostly shows it already.
        bool copied = false;
        if (partial_ && kept && screen_.have && screen_.w == fadeW_ && screen_.h == fadeH_) {
            if (!surface_) {
                setTarget(fadeOutTarget_);
                copyWhole(frameTarget_);
                copied = true;
            } else {
                Uint32 format = 0;
                // The surface's raw bytes can be uploaded only if both use one format. The flush
                // makes SDL carry out its queued drawing before the pixels are read.
                SDL_QueryTexture(fadeOutTarget_, &format, nullptr, nullptr, nullptr);
                copied = format == surface_->format->format && SDL_RenderFlush(renderer_) == 0 &&
                         SDL_UpdateTexture(fadeOutTarget_, nullptr, surface_->pixels, surface_->pitch) == 0;
            }
        }
        // With the picture goes the list it was drawn from, so drawView() repaints only the
        // differences. Without a copy both start empty and the side is drawn in full.
        fadeOut_ = copied ? screen_ : View{};
        fadeIn_ = View{};
        fadeOutPixels_.clear();
        fadeInPixels_.clear();
        fading_ = true;
        fadeWeight_ = -1;
    }
    // The frame's picture will show the mix, not the list it kept.
    screen_ = View{};
    // Mixed by hand into the frame's pixels, in the frame's own format.
    const Uint32 mixFormat = surface_ ? surface_->format->format : textureFormat_;
    // The loop below mixes byte by byte and needs four bytes to a pixel.
    bool byHand = software_ && kept && SDL_BYTESPERPIXEL(mixFormat) == 4;
    std::vector<SDL_Rect> rects;
    drawTarget_ = fadeOutTarget_;
    setTarget(fadeOutTarget_);
    const long outDrawn = drawView(fadeOut_, all.subspan(f.begin, f.split - f.begin), queue.globalAlpha, partial_, &rects);
    // Has to come right after the drawing: SDL reads from the current target, and `rects` is
    // overwritten by the next drawView().
    if (byHand) byHand = readBack(fadeOutPixels_, rects, ow, oh, mixFormat);
    drawTarget_ = fadeInTarget_;
    setTarget(fadeInTarget_);
    const long inDrawn = drawView(fadeIn_, all.subspan(f.split, f.end - f.split), queue.globalAlpha, partial_, &rects);
    if (byHand) byHand = readBack(fadeInPixels_, rects, ow, oh, mixFormat);
    if (!byHand) {
        // Read back again in whole once it works.
        fadeOutPixels_.clear();
        fadeInPixels_.clear();
    }
    drawTarget_ = frame;
    setTarget(frame);

    const std::span<const DrawCommand> over = all.subspan(f.end);
    // Whole steps of 1/255: weight 0.5 gives 127.5, rounded to 128. Changes smaller than a step
    // are not mixed again.
    const int weight = static_cast<int>(std::lround(std::clamp(f.weight, 0.f, 1.f) * 255.f));
    bool same = partial_ && kept && outDrawn == 0 && inDrawn == 0 && weight == fadeWeight_ &&
                over.size() == fadeOver_.size();
    for (size_t i = 0; same && i < over.size(); ++i) same = sameCommand(over[i], fadeOver_[i]);
    if (same) return 0;
    fadeWeight_ = weight;
    fadeOver_.assign(over.begin(), over.end());
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (byHand) {
        Uint8* dst = nullptr;
        int pitch = ow * 4;
        if (surface_) {
            // Drawing that SDL still holds back would otherwise land on top of the pixels written
            // here.
            SDL_RenderFlush(renderer_);
            dst = static_cast<Uint8*>(surface_->pixels);
            pitch = surface_->pitch;
        } else {
            fadeMix_.resize(fadeOutPixels_.size());
            dst = reinterpret_cast<Uint8*>(fadeMix_.data());
        }
        const auto* a = reinterpret_cast<const Uint8*>(fadeOutPixels_.data());
        const auto* b = reinterpret_cast<const Uint8*>(fadeInPixels_.data());
        const auto wa = static_cast<uint16_t>(255 - weight), wb = static_cast<uint16_t>(weight);
        const size_t row = static_cast<size_t>(ow) * 4;
        for (int y = 0; y < oh; ++y) {
            const Uint8* ra = a + row * static_cast<size_t>(y);
            const Uint8* rb = b + row * static_cast<size_t>(y);
            Uint8* out = dst + static_cast<ptrdiff_t>(pitch) * y;
            // The largest sum, 255 * 255 + 127 = 65,152, fits 16 bits. At weight 128, bytes 200
            // and 100 give 25,400 + 12,800 + 127 = 38,327; adding 149 + 1 and shifting gives 150,
            // the rounded value of 38,200 / 255.
            for (size_t i = 0; i < row; ++i) {
                // Rounded division by 255, exact for every sum here.
                const auto v = static_cast<uint16_t>(ra[i] * wa + rb[i] * wb + 127);
                out[i] = static_cast<Uint8>((v + (v >> 8) + 1) >> 8);
            }
        }
        if (!surface_) SDL_UpdateTexture(frameTarget_, nullptr, fadeMix_.data(), pitch);
    } else if (weight == 255) {
        copyWhole(fadeInTarget_);
    } else {
        // The outgoing picture goes down opaque and the incoming one is blended over it with the
        // weight as its alpha, which gives the same kind of mix without touching pixels.
        copyWhole(fadeOutTarget_);
        if (weight > 0) {
            SDL_SetTextureBlendMode(fadeInTarget_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(fadeInTarget_, static_cast<Uint8>(weight));
            SDL_RenderCopy(renderer_, fadeInTarget_, nullptr, nullptr);
        }
    }
    // The mix has replaced what was under these items, so they are all measured and drawn anew.
    // They are drawn without clearing, which would wipe out the mix.
    if (!over.empty()) {
        std::vector<Item> items(over.size());
        for (size_t i = 0; i < over.size(); ++i) measure(over[i], items[i]);
        draw(over, items, {SDL_Rect{0, 0, ow, oh}}, false);
    }
    return static_cast<long>(ow) * oh;
}

// Hands the incoming side's picture and list on to the screen view. If that is not possible,
// screen_ is still empty from drawFade() and the next drawView() repaints everything.
void SdlRenderer::endFade(bool kept) {
    fading_ = false;
    fadeWeight_ = -1;
    fadeOver_.clear();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (partial_ && kept && fadeIn_.have && fadeInTarget_ && fadeW_ == ow && fadeH_ == oh) {
        // The incoming side is the screen now: its picture is copied, not drawn again.
        SDL_RenderSetClipRect(renderer_, nullptr);
        copyWhole(fadeInTarget_);
        screen_ = std::move(fadeIn_);
    }
    dropFadeTargets();
}

// Makes sure both pictures exist at the output's size: either both are there or neither is.
// Creation is tried again at the next fade frame after a failure, but the failure is logged once.
bool SdlRenderer::useFadeTargets(int w, int h) {
    if (fadeOutTarget_ && fadeInTarget_ && fadeW_ == w && fadeH_ == h) return true;
    dropFadeTargets();
    const Uint32 format = textureFormat_ ? textureFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888);
    fadeOutTarget_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (fadeOutTarget_) fadeInTarget_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    // Covers both failures: if the first picture could not be made, the second was not attempted
    // and is still null.
    if (!fadeInTarget_) {
        if (!fadeTargetsFailed_)
            ENGINE_LOG("Renderer: no pictures for cross-fades (%s); they are drawn item by item", SDL_GetError());
        fadeTargetsFailed_ = true;
        dropFadeTargets();
        return false;
    }
    fadeW_ = w;
    fadeH_ = h;
    return true;
}

// The views and pixel copies describe what the two textures hold, so they are cleared together
// with them.
void SdlRenderer::dropFadeTargets() {
    if (fadeOutTarget_) SDL_DestroyTexture(fadeOutTarget_);
    if (fadeInTarget_) SDL_DestroyTexture(fadeInTarget_);
    fadeOutTarget_ = fadeInTarget_ = nullptr;
    fadeW_ = fadeH_ = 0;
    fadeOut_ = View{};
    fadeIn_ = View{};
    fadeOutPixels_.clear();
    fadeInPixels_.clear();
    fadeMix_.clear();
}

// Keeps a copy of the current target in main memory. Normally only the repainted rectangles are
// read; a buffer of another size is read in full. After a failure it is emptied, which forces a
// full read next time.
bool SdlRenderer::readBack(std::vector<Uint32>& pixels, const std::vector<SDL_Rect>& rects, int w, int h,
                           Uint32 format) {
    const size_t n = static_cast<size_t>(w) * h;
    const bool whole = pixels.size() != n;
    if (whole) pixels.assign(n, 0);
    const std::vector<SDL_Rect> all{SDL_Rect{0, 0, w, h}};
    // The rectangles must lie inside w by h, as the bounds from measure() do. At width 800 a
    // rectangle at (16, 2) is written from element 2 * 800 + 16 = 1616, with the full row as the
    // stride.
    for (const SDL_Rect& r : whole ? all : rects)
        if (SDL_RenderReadPixels(renderer_, &r, format, pixels.data() + static_cast<size_t>(r.y) * w + r.x, w * 4) != 0) {
            pixels.clear();
            return false;
        }
    return true;
}

// Fills the current target with `from`, replacing what was there. The tint is reset because
// drawFade() leaves the fade weight as the alpha of the incoming picture.
void SdlRenderer::copyWhole(SDL_Texture* from) {
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_RenderCopy(renderer_, from, nullptr, nullptr);
}

// Goes through the list once for each rectangle. clip_ stays set meanwhile so that setTarget() can
// restore it, and is emptied at the end so that later target changes are not clipped.
void SdlRenderer::draw(std::span<const DrawCommand> list, std::vector<Item>& items, const std::vector<SDL_Rect>& clips,
                       bool clearFirst) {
    for (const SDL_Rect& r : clips) {
        clip_ = r;
        SDL_RenderSetClipRect(renderer_, &clip_);
        drawClipped(list, items, clearFirst);
    }
    clip_ = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawClipped(std::span<const DrawCommand> list, std::vector<Item>& items, bool clearFirst) {
    if (clearFirst) {
        // The cleared area is black (letterbox bars); the design area gets the clear colour.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip_);
        const Vec2 at = fit_.pictureOrigin();
        const Size size = fit_.pictureSize();
        SDL_FRect area{at.x, at.y, size.width, size.height};
        SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
        // Opaque fills skip blending: a blended full-screen fill costs milliseconds in software.
        SDL_RenderFillRectF(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    batchTexture_ = nullptr;
    for (size_t n = 0; n < list.size(); ++n) {
        const DrawCommand& c = list[n];
        // Skips what lies outside the rectangle, and also hidden and empty items. The rest are
        // drawn in list order, which is the order from back to front.
        if (!intersects(items[n].bounds, clip_)) continue;
        const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
        if (c.kind == DrawCommand::Kind::Triangles)
            drawTriangles(c, col);
        else if (c.kind == DrawCommand::Kind::Image)
            drawImage(c, col, items[n]);
        else
            drawText(c, col);
    }
    // The waiting triangles must go out while this clip rectangle is still in force.
    flush(batchTexture_);
    batchTexture_ = nullptr;
}

// A batch holds vertices for a single texture, with nullptr for plain colour. Flushing at each
// change also keeps the items in order.
void SdlRenderer::useTexture(SDL_Texture* tex) {
    if (tex != batchTexture_) {
        flush(batchTexture_);
        batchTexture_ = tex;
    }
}

// Corners are not shared, so each vertex gets its own index and three in a row form a triangle.
void SdlRenderer::appendVertices(const SDL_Vertex* v, int n) {
    for (int i = 0; i < n; ++i) {
        indices_.push_back(static_cast<int>(batch_.size()));
        batch_.push_back(v[i]);
    }
}

// Looks for pairs of triangles that form one quad, so that upright opaque ones become plain fills;
// the rest are batched.
void SdlRenderer::drawTriangles(const DrawCommand& c, const SDL_Color& col) {
    useTexture(nullptr);
    std::vector<SDL_Vertex> v(c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) v[i] = SDL_Vertex{toOutput(c.vertices[i]), col, {0, 0}};
    size_t i = 0;
    for (; i + 6 <= v.size(); i += 3) {
        // A rectangle as (a, b, c), (a, c, d) may share vertices (filled as one rect).
        if (samePoint(v[i].position, v[i + 3].position) && samePoint(v[i + 2].position, v[i + 4].position)) {
            // The quad's corners are a, b, c and the last vertex, d. The extra step of 3 skips the
            // second triangle. drawQuad() leaves the batch texture at nullptr here, so later
            // triangles can be appended without another useTexture().
            drawQuad(nullptr, 0, 0, v[i], v[i + 1], v[i + 2], v[i + 5], nullptr);
            i += 3;
        } else {
            appendVertices(&v[i], 3);
        }
    }
    // A last triangle has no partner to be compared with and is added as it is.
    if (i < v.size()) appendVertices(&v[i], static_cast<int>(v.size() - i));
}

void SdlRenderer::drawImage(const DrawCommand& c, const SDL_Color& col, Item& item) {
    const Tex& entry = textureEntry(c.image);
    const int w = entry.w, h = entry.h;
    SDL_Texture* tex = entry.t;
    if (!tex || w == 0 || h == 0) return;
    if (entry.isUniform) {
        // One colour: a filled quad of the picture's colour times the tint and opacity.
        const SDL_Color& u = entry.uniform;
        // The tint is multiplied in: a channel of 200 with a tint of 128 gives 25,600 / 255 = 100,
        // rounded down. The source part does not matter, since all pixels are alike.
        const SDL_Color f{static_cast<Uint8>(u.r * col.r / 255), static_cast<Uint8>(u.g * col.g / 255),
                          static_cast<Uint8>(u.b * col.b / 255), static_cast<Uint8>(u.a * col.a / 255)};
        if (f.a == 0) return;
        SDL_Vertex bl{toOutput(c.corners[0]), f, {0, 0}}, br{toOutput(c.corners[1]), f, {0, 0}},
            tr{toOutput(c.corners[2]), f, {0, 0}}, tl{toOutput(c.corners[3]), f, {0, 0}};
        drawQuad(nullptr, 0, 0, bl, br, tr, tl, nullptr);
        return;
    }
    // SDL rejects a whole geometry call if a texture coordinate leaves 0..1.
    float u0 = std::clamp(c.source.origin.x / w, 0.f, 1.f);
    float u1 = std::clamp((c.source.origin.x + c.source.size.width) / w, 0.f, 1.f);
    float v0 = std::clamp(c.source.origin.y / h, 0.f, 1.f);
    float v1 = std::clamp((c.source.origin.y + c.source.size.height) / h, 0.f, 1.f);
    if (c.flipX) std::swap(u0, u1);
    if (c.flipY) std::swap(v0, v1);
    // Picture rows run down while the corners start at the bottom, so the bottom corners get the
    // larger v. In a 256 pixel wide picture, a part at x 64 of width 32 runs from u 0.25 to 0.375.
    SDL_Vertex bl{toOutput(c.corners[0]), col, {u0, v1}}, br{toOutput(c.corners[1]), col, {u1, v1}},
        tr{toOutput(c.corners[2]), col, {u1, v0}}, tl{toOutput(c.corners[3]), col, {u0, v0}};
    // prepared() and preparedTurned() report the entry they used through this field. Clearing it
    // first keeps an item from being tied to the entry of the one before.
    lastPrepared_ = nullptr;
    drawQuad(tex, w, h, bl, br, tr, tl, &c.image);
    if (lastPrepared_) item.cached = lastPrepared_;
}

void SdlRenderer::drawText(const DrawCommand& c, const SDL_Color& col) {
    // Rasterised at output resolution, placed inside its box.
    Vec2 p[4];
    TextTexture* tt = nullptr;
    if (!textCorners(c, p, &tt)) return;
    SDL_Vertex bl{toOutput(p[0]), col, {0, 1}}, br{toOutput(p[1]), col, {1, 1}},
        tr{toOutput(p[2]), col, {1, 0}}, tl{toOutput(p[3]), col, {0, 0}};
    // No path is passed, so text gets no prepared copies; its own texture is already made at
    // output resolution.
    drawQuad(tt->texture, tt->w, tt->h, bl, br, tr, tl, nullptr);
}

// Draws a turned rectangle as one rotated copy. False means the corners do not form a rectangle or
// a side is under one pixel, and the caller falls back to triangles. True also covers the case of
// an empty source, where there is nothing to draw.
bool SdlRenderer::copyTurned(SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                             const SDL_Vertex& tl, const std::string* path) {
    const float ex = br.position.x - bl.position.x, ey = br.position.y - bl.position.y;
    const float fx = tl.position.x - bl.position.x, fy = tl.position.y - bl.position.y;
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    // The dot product divided by both lengths is the cosine of the angle between the sides, so a
    // deviation of up to about 0.06 degrees from a right angle is accepted.
    if (w < 1.f || h < 1.f || std::fabs(ex * fx + ey * fy) > 1e-3f * w * h) return false;
    // Output y runs down: an unmirrored picture has its top edge counter-clockwise of its x edge.
    const bool mirrored = ex * fy - ey * fx > 0.f;
    int flip = SDL_FLIP_NONE;
    if (bl.tex_coord.x > br.tex_coord.x) flip |= SDL_FLIP_HORIZONTAL;
    // The angle follows the bottom edge, so a mirrored placement shows up as a vertical flip. If
    // the texture is flipped vertically as well, the two cancel out.
    if ((tl.tex_coord.y > bl.tex_coord.y) != mirrored) flip |= SDL_FLIP_VERTICAL;
    const int sx0 = static_cast<int>(std::lround(std::min(bl.tex_coord.x, br.tex_coord.x) * texW));
    const int sx1 = static_cast<int>(std::lround(std::max(bl.tex_coord.x, br.tex_coord.x) * texW));
    const int sy0 = static_cast<int>(std::lround(std::min(bl.tex_coord.y, tl.tex_coord.y) * texH));
    const int sy1 = static_cast<int>(std::lround(std::max(bl.tex_coord.y, tl.tex_coord.y) * texH));
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (src.w <= 0 || src.h <= 0) return true;
    // The copy below bypasses the batch, and preparedTurned() may change the target, so earlier
    // triangles have to go out first.
    flush(batchTexture_);
    const float cx = bl.position.x + (ex + fx) / 2, cy = bl.position.y + (ey + fy) / 2;
    // SDL turns a copy around its centre, so this is the unturned rectangle with the same centre.
    // With bl (100,200), an x edge of (0,-100) and a y edge of (-50,0), the centre is (75,150),
    // the rectangle {25,125,100,50} and the angle -90.
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979;
    SDL_Rect at;
    SDL_Texture* p = preparedTurned(path, tex, src, dst, angle, flip, bl.color, at);
    if (p) {
        // Tint and opacity are already in the picture's pixels; setting them again would apply
        // them twice.
        SDL_SetTextureColorMod(p, 255, 255, 255);
        SDL_SetTextureAlphaMod(p, 255);
        const SDL_Rect from{0, 0, at.w, at.h};
        SDL_RenderCopy(renderer_, p, &from, &at);
        return true;
    }
    SDL_SetTextureColorMod(tex, bl.color.r, bl.color.g, bl.color.b);
    SDL_SetTextureAlphaMod(tex, bl.color.a);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

// Draws one quad by the cheapest fitting way: an upright one as a fill or a copy, a turned picture
// through copyTurned(), anything else as two triangles. The colour of bl is used for the whole
// quad wherever it is not drawn as triangles.
void SdlRenderer::drawQuad(SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                           const SDL_Vertex& tr, const SDL_Vertex& tl, const std::string* path) {
    const bool upright = bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                         bl.position.x == tl.position.x && br.position.x == tr.position.x;
    // A see-through colour blends faster as triangles than as a filled rectangle.
    if (!upright || (!tex && bl.color.a != 255)) {
        if (tex && copyTurned(tex, texW, texH, bl, br, tl, path)) return;
        useTexture(tex);
        const SDL_Vertex v[6] = {bl, br, tr, bl, tr, tl};
        appendVertices(v, 6);
        return;
    }
    flush(batchTexture_);  // what came before stays below
    // Edges round by pixel centres: 10.4 gives 10 and 10.6 gives 11. Two tiles that meet at 10.6
    // both get 11, so the seam is neither open nor painted twice.
    const int x0 = pixelEdge(std::min(bl.position.x, br.position.x));
    const int x1 = pixelEdge(std::max(bl.position.x, br.position.x));
    const int y0 = pixelEdge(std::min(bl.position.y, tl.position.y));
    const int y1 = pixelEdge(std::max(bl.position.y, tl.position.y));
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Color& c = bl.color;
    if (!tex) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Only opaque colours get this far, so leaving out the blending changes nothing but the
        // cost.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // The corners may be mirrored in position, in texture coordinates or in both. Sorting the
    // coordinates by where they end up on the output leaves a flip only if the two do not cancel
    // out.
    const bool mirrored = bl.position.x > br.position.x, upsideDown = bl.position.y < tl.position.y;
    const SDL_FPoint& left = mirrored ? br.tex_coord : bl.tex_coord;
    const SDL_FPoint& right = mirrored ? bl.tex_coord : br.tex_coord;
    const SDL_FPoint& top = upsideDown ? bl.tex_coord : tl.tex_coord;
    const SDL_FPoint& bottom = upsideDown ? tl.tex_coord : bl.tex_coord;
    int flip = SDL_FLIP_NONE;
    if (left.x > right.x) flip |= SDL_FLIP_HORIZONTAL;
    if (top.y > bottom.y) flip |= SDL_FLIP_VERTICAL;
    const int sx0 = static_cast<int>(std::lround(std::min(left.x, right.x) * texW));
    const int sx1 = static_cast<int>(std::lround(std::max(left.x, right.x) * texW));
    const int sy0 = static_cast<int>(std::lround(std::min(top.y, bottom.y) * texH));
    const int sy1 = static_cast<int>(std::lround(std::max(top.y, bottom.y) * texH));
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_Color mod = c;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // The flip is not part of the prepared copy; the final copy applies it, so mirrored and
    // unmirrored draws share one entry.
    if (SDL_Texture* p = path ? prepared(*path, tex, src, dst.w, dst.h, c) : nullptr) {
        tex = p;
        src = SDL_Rect{0, 0, dst.w, dst.h};
        mod = SDL_Color{255, 255, 255, 255};
    } else if (software_ && (!plain || src.w != dst.w || src.h != dst.h)) {
        // Scaled and tinted the way a prepared picture is, so the pixels do not depend on
        // whether it was prepared yet, and copied 1:1, which SDL clips exactly (a clipped
        // scaled copy samples the picture differently from the whole copy).
        if (SDL_Texture* t = scratch(dst.w, dst.h)) {
            // scratch() has made its picture the target. It needs no clearing, since the unblended
            // copy overwrites all dst.w by dst.h pixels that are used afterwards.
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            const SDL_Rect to{0, 0, dst.w, dst.h};
            SDL_RenderCopy(renderer_, tex, &src, &to);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            setTarget(drawTarget_);
            tex = t;
            src = to;
            mod = SDL_Color{255, 255, 255, 255};
        }
    }
    // The texture is shared with other draws and still carries the tint of the last one, so both
    // values are set before each copy.
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// The check runs at multiples of 120 frames and drops what has been unused for more than 240, so
// an entry goes 241 to 360 frames after its last use. One last used in frame 1 is dropped in frame
// 360.
void SdlRenderer::evict() {
    // Text textures not drawn for a while are dropped (counters change every frame).
    if (frame_ % 120 == 0) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.lastUse > 240) {
                SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = prepared_.begin(); it != prepared_.end();) {
            if (frame_ - it->second.lastUse > 240) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                // Gives the pixels back to the budget, so that prepared() and preparedTurned() can
                // keep new pictures again. Entries that only counted frames are removed here too.
                preparedPixels_ -= it->second.pixels;
                it = prepared_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Saves the last drawn picture as a PNG file. For a window this works only once render() has made
// a frame texture; before that the result is false.
bool SdlRenderer::saveScreenshot(const std::string& path) {
    // A window's back buffer is undefined after presenting: the frame texture keeps the picture.
    if (!surface_ && !frameTarget_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // SDL reads from the current target, and render() leaves the window as the target after
    // presenting.
    if (!surface_) setTarget(frameTarget_);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!surface_) setTarget(nullptr);
    if (!ok) ENGINE_LOG("Screenshot: %s", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
