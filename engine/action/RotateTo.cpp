/*
 * Works out a signed turn at start, then applies the share t of it.
 */
#include "engine/action/RotateTo.h"
#include <cmath>
#include "engine/scene/Node.h"
namespace engine {
RefPtr<RotateTo> RotateTo::create(float d, float a) { return makeRef<RotateTo>(d, a); }
bool RotateTo::init(float d, float a) { to_ = a; return initWithDuration(d); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = std::fmod(t->getRotation(), 360.f);
    diff_ = to_ - start_;
    // From 350 to 10 the difference is -340, which becomes +20, a short turn through 360.
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) { if (target_) target_->setRotation(start_ + diff_ * t); }
}  // namespace engine
