/*
 * Turns action progress into a frame index and sets that frame's image on the target; a target
 * that is not a Sprite is left alone.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) { return makeRef<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) original_ = s->getImageFile();
    // Shows the first frame at once instead of waiting for the first step.
    update(0.f);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const unsigned loops = std::max(1u, animation_->getLoops());
    const double pos = static_cast<double>(t) * loops;
    double frac = pos - std::floor(pos);
    // At the end the fraction would wrap to 0 and show the first frame; 1 is clamped to the last
    // one.
    if (t >= 1.f) frac = 1.0;
    // With 4 frames and 2 loops, progress 0.625 gives position 1.25, fraction 0.25 and index 1.
    int idx = static_cast<int>(std::floor(frac * static_cast<double>(frames.size()) + 1e-6));
    idx = std::clamp(idx, 0, static_cast<int>(frames.size()) - 1);
    if (t < 1.f && pos >= 1.0 && frac < 1e-9) idx = 0;
    if (idx != shown_) {
        shown_ = idx;
        sprite->setTexture(frames[static_cast<size_t>(idx)]);
    }
}

void Animate::stop() {
    // The restore comes before the base stop, which clears target_.
    if (animation_->getRestoreOriginalFrame() && !original_.empty()) {
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(original_);
    }
    ActionInterval::stop();
}

}  // namespace engine
