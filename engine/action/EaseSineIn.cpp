/*
 * Uses a quarter cosine wave, so t 0.5 gives about 0.293.
 */
#include "engine/action/EaseSineIn.h"

#include <cmath>

namespace engine {

RefPtr<EaseSineIn> EaseSineIn::create(Action* action) { return makeRef<EaseSineIn>(action); }
float EaseSineIn::ease(float t) const { return 1.f - std::cos(t * 1.5707963f); }

}  // namespace engine
