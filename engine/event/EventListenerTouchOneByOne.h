#pragma once
// Hears single touches: a listener whose onTouchBegan returns true claims the
// touch and alone receives its moves and end; swallowing stops lower listeners.
#include <functional>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace engine {

class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

// Passed to touch callbacks; stopping propagation keeps lower listeners out.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return target_; }
    void setCurrentTarget(Node* n) { target_ = n; }

private:
    bool stopped_ = false;
    Node* target_ = nullptr;
};

}  // namespace engine
