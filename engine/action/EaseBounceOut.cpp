/*
 * Joins four parabolas that meet at 1, with low points at 0.75, 0.9375 and 0.984375; t 0.5 falls
 * in the second and gives about 0.766.
 */
#include "engine/action/EaseBounceOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseBounceOut> EaseBounceOut::create(Action* action) { return makeRef<EaseBounceOut>(action); }
float EaseBounceOut::ease(float t) const { return [t]() { float u = t; if (u < 1.f / 2.75f) return 7.5625f * u * u; if (u < 2.f / 2.75f) { u -= 1.5f / 2.75f; return 7.5625f * u * u + 0.75f; } if (u < 2.5f / 2.75f) { u -= 2.25f / 2.75f; return 7.5625f * u * u + 0.9375f; } u -= 2.625f / 2.75f; return 7.5625f * u * u + 0.984375f; }(); }

}  // namespace engine
