/*
 * Uses a quarter sine wave, so t 0.5 gives about 0.707.
 */
#include "engine/action/EaseSineOut.h"

#include <cmath>

namespace engine {

RefPtr<EaseSineOut> EaseSineOut::create(Action* action) { return makeRef<EaseSineOut>(action); }
float EaseSineOut::ease(float t) const { return std::sin(t * 1.5707963f); }

}  // namespace engine
