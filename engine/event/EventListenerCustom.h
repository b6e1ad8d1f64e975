/*
 * Pairs an event name with a callback, both set by init. The name can only be read from outside,
 * while the callback is public and can be replaced later.
 */
#pragma once
// Hears custom events of one name.
#include <functional>
#include <string>

#include "engine/event/EventCustom.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& name, std::function<void(EventCustom*)> fn);
    EventListenerCustom() : EventListener(Type::Custom) {}
    bool init(const std::string& name, std::function<void(EventCustom*)> fn) {
        name_ = name;
        // Taken by value above so that it can be moved in here.
        callback_ = std::move(fn);
        return true;
    }
    const std::string& getEventName() const { return name_; }
    std::function<void(EventCustom*)> callback_;

private:
    std::string name_;
};

}  // namespace engine
