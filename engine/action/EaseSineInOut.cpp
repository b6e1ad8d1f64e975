/*
 * Uses half a cosine wave, scaled to run from 0 to 1: t 0.25 gives about 0.146.
 */
#include "engine/action/EaseSineInOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseSineInOut> EaseSineInOut::create(Action* action) { return makeRef<EaseSineInOut>(action); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(3.14159265f * t) - 1.f); }

}  // namespace engine
