/*
 * Raises progress to the power rate_: with rate 2, t 0.5 gives 0.25.
 */
#include "engine/action/EaseIn.h"

#include <cmath>

namespace engine {

RefPtr<EaseIn> EaseIn::create(Action* action, float rate) { return makeRef<EaseIn>(action, rate); }
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

}  // namespace engine
