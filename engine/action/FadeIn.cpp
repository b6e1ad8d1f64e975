/*
 * Fixes FadeTo's end at 255; the start is the node's current opacity.
 */
#include "engine/action/FadeIn.h"
namespace engine {
RefPtr<FadeIn> FadeIn::create(float d) { return makeRef<FadeIn>(d, uint8_t(255)); }
}  // namespace engine
