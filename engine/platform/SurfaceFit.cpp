#include "engine/platform/SurfaceFit.h"

#include <algorithm>

namespace engine {

SurfaceFit::SurfaceFit(const Size& surface, const Size& visible) {
    // An empty surface or design (a window being torn down) keeps the identity mapping.
    if (surface.width <= 0 || surface.height <= 0 || visible.width <= 0 || visible.height <= 0) return;
    designW_ = visible.width;
    designH_ = visible.height;
    scale_ = std::min(surface.width / designW_, surface.height / designH_);
    offX_ = (surface.width - designW_ * scale_) / 2.f;
    offY_ = (surface.height - designH_ * scale_) / 2.f;
}

Vec2 SurfaceFit::toSurface(const Vec2& d) const { return Vec2(offX_ + d.x * scale_, offY_ + (designH_ - d.y) * scale_); }

Vec2 SurfaceFit::toDesign(const Vec2& p) const { return Vec2((p.x - offX_) / scale_, designH_ - (p.y - offY_) / scale_); }

}  // namespace engine
