/*
 * Fixes FadeTo's end at 0; the start is the node's current opacity.
 */
#include "engine/action/FadeOut.h"
namespace engine {
RefPtr<FadeOut> FadeOut::create(float d) { return makeRef<FadeOut>(d, uint8_t(0)); }
}  // namespace engine
