/*
 * Blends opacity from the value read at start to the one set in init.
 */
#include "engine/action/FadeTo.h"
#include <cmath>
#include "engine/scene/Node.h"
namespace engine {
RefPtr<FadeTo> FadeTo::create(float d, uint8_t o) { return makeRef<FadeTo>(d, o); }
bool FadeTo::init(float d, uint8_t o) { to_ = o; return initWithDuration(d); }
void FadeTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getOpacity(); }
void FadeTo::update(float t) {
    // Rounds to the nearest step: from 255 to 0 at t 0.5, 127.5 becomes 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (to_ - from_) * t)));
}
}  // namespace engine
