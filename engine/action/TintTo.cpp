/*
 * Blends red, green and blue separately from the colour read at start to the one set in init.
 */
#include "engine/action/TintTo.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) { return makeRef<TintTo>(d, r, g, b); }
bool TintTo::init(float d, uint8_t r, uint8_t g, uint8_t b) { to_ = Color3B(r, g, b); return initWithDuration(d); }
void TintTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getColor(); }
void TintTo::update(float t) {
    if (!target_) return;
    // The difference is taken as int, so it may be negative; the cast drops the fraction, and 0 to
    // 255 at 0.5 gives 127.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}
}  // namespace engine
