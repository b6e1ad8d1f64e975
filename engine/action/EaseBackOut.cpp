/*
 * Follows a cubic that passes 1 before settling: t 0.5 gives about 1.088, t 1 gives exactly 1.
 */
#include "engine/action/EaseBackOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseBackOut> EaseBackOut::create(Action* action) { return makeRef<EaseBackOut>(action); }
float EaseBackOut::ease(float t) const { return [t]() { float u = t - 1.f; const float k = 1.70158f; return u * u * ((k + 1.f) * u + k) + 1.f; }(); }

}  // namespace engine
