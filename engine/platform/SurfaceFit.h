#pragma once
// Where the design's visible area sits on a drawing surface: scaled as large as fits
// whole and centred, with the spare pixels as bars. The window draws through it and maps
// the mouse back through it; a host that reports touches in surface pixels uses the same
// mapping, so a touch lands where the picture is.
#include "engine/base/Types.h"

namespace engine {

class SurfaceFit {
public:
    SurfaceFit() = default;
    // surface: pixels (origin top-left, y down); visible: the design's visible size.
    SurfaceFit(const Size& surface, const Size& visible);
    // Design point (origin bottom-left, y up) to surface pixel, and back.
    Vec2 toSurface(const Vec2& design) const;
    Vec2 toDesign(const Vec2& pixel) const;
    float scale() const { return scale_; }
    // The picture's rectangle on the surface: top-left corner and size in pixels.
    Vec2 pictureOrigin() const { return Vec2(offX_, offY_); }
    Size pictureSize() const { return Size(designW_ * scale_, designH_ * scale_); }

private:
    float scale_ = 1.f, offX_ = 0.f, offY_ = 0.f, designW_ = 640.f, designH_ = 1136.f;
};

}  // namespace engine
