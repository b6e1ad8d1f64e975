#pragma once
// Full-screen touch catcher of the turn-based ball game: every began and moved point
// goes to the aim callback, the end point to the fire callback. It never swallows.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class TrialTibboTouchPanel : public engine::Layer {
public:
    static engine::RefPtr<TrialTibboTouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "TrialTibboTouchPanel"; }

    // (Re)creates and registers the touch listener.
    void resetTouchEvenet();
    // Removes the listener; afterwards every touch is ignored.
    void denayTouch();
    bool isTouchListening() const { return touchListener != nullptr; }

    std::function<void(const engine::Vec2&)> aimCallback;
    std::function<void(const engine::Vec2&)> fireCallback;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
