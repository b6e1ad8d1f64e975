/*
 * Passes the duration to makeRef and returns the new delay.
 */
#include "engine/action/DelayTime.h"
namespace engine {
RefPtr<DelayTime> DelayTime::create(float d) { return makeRef<DelayTime>(d); }
}  // namespace engine
