/*
 * Builds a touch listener with no callbacks set and swallowing off.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

}  // namespace engine
