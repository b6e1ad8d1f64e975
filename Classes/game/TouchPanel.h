#pragma once
// A transparent full-screen touch catcher: hands the start point and every moved point
// of a touch to one call-back. It never swallows, so buttons above and below still work.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class TouchPanel : public engine::Layer {
public:
    static engine::RefPtr<TouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "TouchPanel"; }

    // (Re)creates and registers the touch listener.
    void resetTouchEvenet();
    // Removes the listener; afterwards every touch is ignored.
    void denayTouch();
    bool isTouchListening() const { return touchListener != nullptr; }

    std::function<void(const engine::Vec2&)> touchCallback;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
