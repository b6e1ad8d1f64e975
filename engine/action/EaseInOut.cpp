/*
 * Joins two mirrored power curves at t 0.5: with rate 2, t 0.25 gives 0.125 and 0.75 gives 0.875.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseInOut> EaseInOut::create(Action* action, float rate) { return makeRef<EaseInOut>(action, rate); }
float EaseInOut::ease(float t) const { return (t * 2.f < 1.f) ? 0.5f * std::pow(t * 2.f, rate_) : 1.f - 0.5f * std::pow(2.f - t * 2.f, rate_); }

}  // namespace engine
