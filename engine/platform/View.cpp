/*
 * Derives the two scales and the design size from the frame, the requested size and the policy,
 * and converts points with them. Both setters end in update(), which starts again from requested_,
 * so a width or height adjusted by a policy does not feed into the next calculation. The requested
 * width and height must be non-zero because update() divides by them.
 */
#include "engine/platform/View.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(const Size& pixels) {
    if (pixels.width > 0 && pixels.height > 0) frame_ = pixels;
    update();
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    requested_ = Size(w, h);
    policy_ = policy;
    update();
}

void View::update() {
    scaleX_ = frame_.width / requested_.width;
    scaleY_ = frame_.height / requested_.height;
    design_ = requested_;
    switch (policy_) {
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            // A 1280x2000 frame with 640x1136 requested gives scale 2 and a design of 640x1000.
            design_.height = frame_.height / scaleX_;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            design_.width = frame_.width / scaleY_;
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::NO_BORDER:
            // The larger scale fills the frame and lets the design overflow: a 1280x1136 frame for
            // 640x1136 takes 2, so getVisibleSize() is 640x568 and the origin is (0, 284).
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
}

Size View::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return Size(frame_.width / scaleX_, frame_.height / scaleY_);
    return design_;
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return Vec2((design_.width - frame_.width / scaleX_) / 2, (design_.height - frame_.height / scaleY_) / 2);
    return Vec2::ZERO;
}

Vec2 View::frameToDesign(const Vec2& p) const {
    // The design rectangle is centred in the frame (letterboxing for SHOW_ALL).
    const float vx = (frame_.width - design_.width * scaleX_) / 2.f;
    const float vy = (frame_.height - design_.height * scaleY_) / 2.f;
    return Vec2((p.x - vx) / scaleX_, design_.height - (p.y - vy) / scaleY_);
}

Vec2 View::designToFrame(const Vec2& d) const {
    const float vx = (frame_.width - design_.width * scaleX_) / 2.f;
    const float vy = (frame_.height - design_.height * scaleY_) / 2.f;
    return Vec2(d.x * scaleX_ + vx, (design_.height - d.y) * scaleY_ + vy);
}

}  // namespace engine
