/*
 * Builds a listener through makeRef from an event name and its callback.
 */
#include "engine/event/EventListenerCustom.h"

namespace engine {

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& name, std::function<void(EventCustom*)> fn) {
    return makeRef<EventListenerCustom>(name, std::move(fn));
}

}  // namespace engine
