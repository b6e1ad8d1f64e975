#pragma once
// Maps the frame (window pixels) to the design resolution.
#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class View {
public:
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    // Design size after the policy (fixed width: width kept, height follows the frame).
    const Size& getDesignResolutionSize() const { return design_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    ResolutionPolicy getPolicy() const { return policy_; }
    // Frame pixel (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& pixel) const;
    Vec2 designToFrame(const Vec2& design) const;

private:
    void update();
    Size frame_{640.f, 1136.f};
    Size requested_{640.f, 1136.f};
    Size design_{640.f, 1136.f};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    float scaleX_ = 1.f, scaleY_ = 1.f;
};

}  // namespace engine
