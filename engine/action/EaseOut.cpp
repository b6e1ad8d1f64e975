/*
 * Raises progress to the inverse of rate_: with rate 2, t 0.25 gives 0.5.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseOut> EaseOut::create(Action* action, float rate) { return makeRef<EaseOut>(action, rate); }
float EaseOut::ease(float t) const { return std::pow(t, 1.f / rate_); }

}  // namespace engine
