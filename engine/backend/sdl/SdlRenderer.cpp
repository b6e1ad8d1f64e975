#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"

namespace engine {

namespace {
// Prepared (scaled, tinted) copies kept at most, in pixels (about 32 MB).
constexpr long kPreparedBudget = 8L * 1024 * 1024;
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* s) : renderer_(r), surface_(s) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (software_) {
        Uint32 out = surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_UNKNOWN);
        if (!surface_)
            if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) out = SDL_GetWindowPixelFormat(w);
        switch (out) {
            case SDL_PIXELFORMAT_RGB888: textureFormat_ = SDL_PIXELFORMAT_ARGB8888; break;
            case SDL_PIXELFORMAT_BGR888: textureFormat_ = SDL_PIXELFORMAT_ABGR8888; break;
            default: textureFormat_ = SDL_ISPIXELFORMAT_ALPHA(out) ? out : Uint32(SDL_PIXELFORMAT_ARGB8888); break;
        }
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : textures_)
        if (t.t) SDL_DestroyTexture(t.t);
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, p] : prepared_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

SDL_Texture* SdlRenderer::prepared(const std::string& path, SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                                   const SDL_Color& mod) {
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    if (!software_ || (plain && src.w == w && src.h == h)) return nullptr;
    const long pixels = static_cast<long>(w) * h;
    if (pixels > kPreparedBudget / 4) return nullptr;
    std::string key = path;
    for (int v : {src.x, src.y, src.w, src.h, w, h, int(mod.r), int(mod.g), int(mod.b), int(mod.a)})
        key += '\x1f' + std::to_string(v);
    Prescaled& p = prepared_[key];
    if (p.lastUse != frame_) ++p.frames;
    p.lastUse = frame_;
    if (p.texture) return p.texture;
    // Draws that change from frame to frame (animated scales and fades, frame animations
    // showing each picture for a frame or two) go directly and do not fill the cache.
    if (p.frames < 3) return nullptr;
    if (preparedPixels_ + pixels > kPreparedBudget) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // An unblended copy writes the modulated colour and alpha as they are.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    SDL_RenderCopy(renderer_, tex, &src, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    p.texture = t;
    p.pixels = pixels;
    preparedPixels_ += pixels;
    return t;
}

void SdlRenderer::updateMapping() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Size vs = Director::getInstance()->getVisibleSize();
    designW_ = vs.width;
    designH_ = vs.height;
    scale_ = std::min(ow / designW_, oh / designH_);
    offX_ = (ow - designW_ * scale_) / 2.f;
    offY_ = (oh - designH_ * scale_) / 2.f;
}

SDL_FPoint SdlRenderer::toOutput(const Vec2& d) const {
    return SDL_FPoint{offX_ + d.x * scale_, offY_ + (designH_ - d.y) * scale_};
}

Vec2 SdlRenderer::outputToDesign(float px, float py) const {
    return Vec2((px - offX_) / scale_, designH_ - (py - offY_) / scale_);
}

SDL_Texture* SdlRenderer::texture(const std::string& path, int& w, int& h) {
    auto it = textures_.find(path);
    if (it == textures_.end()) {
        Tex t{nullptr, 0, 0};
        SDL_Surface* s = IMG_Load(path.c_str());
        if (s && textureFormat_ && s->format->format != textureFormat_) {
            if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, textureFormat_, 0)) {
                SDL_FreeSurface(s);
                s = c;
            }
        }
        if (!s) {
            ENGINE_LOG("Renderer: cannot load %s: %s", path.c_str(), IMG_GetError());
        } else {
            t.t = SDL_CreateTextureFromSurface(renderer_, s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
            if (t.t) SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
        }
        it = textures_.emplace(path, t).first;
    }
    w = it->second.w;
    h = it->second.h;
    return it->second.t;
}

void SdlRenderer::flush(SDL_Texture* tex) {
    if (batch_.empty()) return;
    SDL_RenderGeometry(renderer_, tex, batch_.data(), static_cast<int>(batch_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    batch_.clear();
    indices_.clear();
}

SDL_Surface* SdlRenderer::renderTextSurface(const std::string& text, const std::string& font, float px,
                                            float wrapPx, int align) {
    TTF_Font* f = fonts_.fontFor(font, static_cast<int>(std::lround(px)), text);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                   : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(0.f, wrapPx)));
}

Size SdlRenderer::measureText(const std::string& text, const std::string& font, float size, float maxWidth) {
    // Measured at 1:1 design pixels.
    SDL_Surface* s = renderTextSurface(text, font, size, maxWidth, 0);
    if (!s) return Size(0, size);
    Size out(static_cast<float>(s->w), static_cast<float>(s->h));
    SDL_FreeSurface(s);
    return out;
}

SdlRenderer::TextTexture* SdlRenderer::textTexture(const DrawCommand& cmd, float scale) {
    const float px = cmd.fontSize * scale;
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
    t.scale = scale;
    t.lastUse = frame_;
    SDL_FreeSurface(s);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, t).first->second;
}

void SdlRenderer::render(const RenderQueue& queue) {
    last_ = queue;
    draw(queue);
    if (!surface_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::draw(const RenderQueue& queue) {
    ++frame_;
    updateMapping();
    {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        drawnArea_ = static_cast<long>(ow) * oh;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The design area gets the clear colour; the letterbox bars stay black.
    SDL_FRect area{offX_, offY_, designW_ * scale_, designH_ * scale_};
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    // Opaque fills skip blending: a blended full-screen fill costs milliseconds in software.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    SDL_Texture* current = nullptr;
    auto use = [&](SDL_Texture* tex) {
        if (tex != current) {
            flush(current);
            current = tex;
        }
    };
    auto sequential = [&](const SDL_Vertex* v, int n) {
        for (int i = 0; i < n; ++i) {
            indices_.push_back(static_cast<int>(batch_.size()));
            batch_.push_back(v[i]);
        }
    };
    // A turned (not skewed) picture as one rotated copy: still several times faster than
    // textured triangles in the software renderer.
    auto copyTurned = [&](SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                          const SDL_Vertex& tl) {
        const float ex = br.position.x - bl.position.x, ey = br.position.y - bl.position.y;
        const float fx = tl.position.x - bl.position.x, fy = tl.position.y - bl.position.y;
        const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
        if (w < 1.f || h < 1.f || std::fabs(ex * fx + ey * fy) > 1e-3f * w * h) return false;
        // Output y runs down: an unmirrored picture has its top edge counter-clockwise of its x edge.
        const bool mirrored = ex * fy - ey * fx > 0.f;
        int flip = SDL_FLIP_NONE;
        if (bl.tex_coord.x > br.tex_coord.x) flip |= SDL_FLIP_HORIZONTAL;
        if ((tl.tex_coord.y > bl.tex_coord.y) != mirrored) flip |= SDL_FLIP_VERTICAL;
        const int sx0 = static_cast<int>(std::lround(std::min(bl.tex_coord.x, br.tex_coord.x) * texW));
        const int sx1 = static_cast<int>(std::lround(std::max(bl.tex_coord.x, br.tex_coord.x) * texW));
        const int sy0 = static_cast<int>(std::lround(std::min(bl.tex_coord.y, tl.tex_coord.y) * texH));
        const int sy1 = static_cast<int>(std::lround(std::max(bl.tex_coord.y, tl.tex_coord.y) * texH));
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        if (src.w <= 0 || src.h <= 0) return true;
        flush(current);
        const float cx = bl.position.x + (ex + fx) / 2, cy = bl.position.y + (ey + fy) / 2;
        const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979;
        SDL_SetTextureColorMod(tex, bl.color.r, bl.color.g, bl.color.b);
        SDL_SetTextureAlphaMod(tex, bl.color.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return true;
    };
    // Upright quads whose picture is not turned are copied with SDL_RenderCopy: in the software
    // renderer a blit is about ten times faster than textured triangles. Every other quad is two
    // triangles with vertices of their own: SDL's software renderer takes two triangles sharing
    // an edge that form an upright rectangle for one blit, reading the picture's orientation
    // from two corners only, which squashed and mirrored quarter-turned pictures and text.
    auto quad = [&](SDL_Texture* tex, int texW, int texH, const SDL_Vertex& bl, const SDL_Vertex& br,
                    const SDL_Vertex& tr, const SDL_Vertex& tl, const std::string* path) {
        const bool upright = bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                             bl.position.x == tl.position.x && br.position.x == tr.position.x;
        // A see-through colour blends faster as triangles than as a filled rectangle.
        if (!upright || (!tex && bl.color.a != 255)) {
            if (tex && copyTurned(tex, texW, texH, bl, br, tl)) return;
            use(tex);
            const SDL_Vertex v[6] = {bl, br, tr, bl, tr, tl};
            sequential(v, 6);
            return;
        }
        flush(current);  // what came before stays below
        // The pixels whose centres lie inside, as the triangle rasteriser picks them, so
        // neighbouring tiles meet without gaps or overlaps whichever way they are drawn.
        auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
        const int x0 = edge(std::min(bl.position.x, br.position.x)), x1 = edge(std::max(bl.position.x, br.position.x));
        const int y0 = edge(std::min(bl.position.y, tl.position.y)), y1 = edge(std::max(bl.position.y, tl.position.y));
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        const SDL_Color& c = bl.color;
        if (!tex) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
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
        if (SDL_Texture* p = path ? prepared(*path, tex, src, dst.w, dst.h, c) : nullptr) {
            tex = p;
            src = SDL_Rect{0, 0, dst.w, dst.h};
            mod = SDL_Color{255, 255, 255, 255};
        }
        SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(tex, mod.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer_, tex, &src, &dst);
        else
            SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    };
    auto same = [](const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; };
    for (const DrawCommand& c : queue.commands) {
        const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
        if (c.kind == DrawCommand::Kind::Triangles) {
            use(nullptr);
            std::vector<SDL_Vertex> v(c.vertices.size());
            for (size_t i = 0; i < c.vertices.size(); ++i) v[i] = SDL_Vertex{toOutput(c.vertices[i]), col, {0, 0}};
            size_t i = 0;
            for (; i + 6 <= v.size(); i += 3) {
                // A rectangle as (a, b, c), (a, c, d) may share vertices (filled as one rect).
                if (same(v[i].position, v[i + 3].position) && same(v[i + 2].position, v[i + 4].position)) {
                    quad(nullptr, 0, 0, v[i], v[i + 1], v[i + 2], v[i + 5], nullptr);
                    i += 3;
                } else {
                    sequential(&v[i], 3);
                }
            }
            if (i < v.size()) sequential(&v[i], static_cast<int>(v.size() - i));
        } else if (c.kind == DrawCommand::Kind::Image) {
            int w = 0, h = 0;
            SDL_Texture* tex = texture(c.image, w, h);
            if (!tex || w == 0 || h == 0) continue;
            // SDL rejects a whole geometry call if a texture coordinate leaves 0..1.
            float u0 = std::clamp(c.source.origin.x / w, 0.f, 1.f);
            float u1 = std::clamp((c.source.origin.x + c.source.size.width) / w, 0.f, 1.f);
            float v0 = std::clamp(c.source.origin.y / h, 0.f, 1.f);
            float v1 = std::clamp((c.source.origin.y + c.source.size.height) / h, 0.f, 1.f);
            if (c.flipX) std::swap(u0, u1);
            if (c.flipY) std::swap(v0, v1);
            SDL_Vertex bl{toOutput(c.corners[0]), col, {u0, v1}}, br{toOutput(c.corners[1]), col, {u1, v1}},
                tr{toOutput(c.corners[2]), col, {u1, v0}}, tl{toOutput(c.corners[3]), col, {u0, v0}};
            quad(tex, w, h, bl, br, tr, tl, &c.image);
        } else {
            // Text: rasterised at output resolution, placed inside its box.
            const AffineTransform& t = c.transform;
            const float sx = std::sqrt(t.a * t.a + t.b * t.b) * scale_;
            TextTexture* tt = textTexture(c, std::max(0.05f, sx));
            if (!tt || !tt->texture) continue;
            const float w = tt->w / tt->scale, h = tt->h / tt->scale;
            const float bw = c.textBox.width, bh = c.textBox.height;
            float x0 = c.hAlign == 1 ? (bw - w) / 2 : c.hAlign == 2 ? bw - w : 0.f;
            float yTop = c.vAlign == 1 ? (bh + h) / 2 : c.vAlign == 2 ? h : bh;
            if (bw <= 0) x0 = 0;
            Vec2 p0 = t.apply({x0, yTop - h}), p1 = t.apply({x0 + w, yTop - h}), p2 = t.apply({x0 + w, yTop}),
                 p3 = t.apply({x0, yTop});
            SDL_Vertex bl{toOutput(p0), col, {0, 1}}, br{toOutput(p1), col, {1, 1}}, tr{toOutput(p2), col, {1, 0}},
                tl{toOutput(p3), col, {0, 0}};
            quad(tt->texture, tt->w, tt->h, bl, br, tr, tl, nullptr);
        }
    }
    flush(current);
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
                preparedPixels_ -= it->second.pixels;
                it = prepared_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    // A window's back buffer is undefined after presenting: draw the frame again.
    if (!surface_) draw(last_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) ENGINE_LOG("Screenshot: %s", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
