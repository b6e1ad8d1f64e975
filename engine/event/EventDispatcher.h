#pragma once
// Delivers custom events (synchronously, in registration order) and touches
// (scene-graph listeners topmost drawn node first; fixed priorities below 0
// before them and above 0 after them).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Fixed-priority (1) custom listener, not tied to a node.
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> fn);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node, bool paused);

    void dispatchEvent(EventCustom* event);
    void dispatchCustomEvent(const std::string& name, void* data = nullptr);
    // The back key (Escape, the phone's back key) goes to one listener only: the
    // newest custom listener named backKeyEventName whose node runs and is shown,
    // so a popup opened over a screen answers before the screen. Returns whether
    // anyone heard it.
    static constexpr const char* backKeyEventName = "engine.backKey";
    bool dispatchBackKey();
    // A touch in design coordinates.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void cancelAllTouches();
    // Touches begun and not yet ended or cancelled.
    size_t getActiveTouchCount() const { return touches_.size(); }
    size_t getListenerCount() const;
    bool hasCustomListeners(const std::string& name) const;
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

private:
    bool isDeliverable(const EventListener* l) const;
    std::vector<EventListenerTouchOneByOne*> touchListenersInOrder() const;
    void purge();

    std::vector<RefPtr<EventListener>> listeners_;
    unsigned long long nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimers;  // in the order they claimed
    };
    std::vector<ActiveTouch> touches_;
};

}  // namespace engine
