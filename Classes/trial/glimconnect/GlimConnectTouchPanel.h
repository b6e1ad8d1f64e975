#pragma once
// The colour-connect touch catcher: hands the location of a touch's start, moves and end to
// three callbacks. It claims every touch but never swallows, so the hub's buttons still work.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class GlimConnectTouchPanel : public engine::Layer {
public:
    using TouchCallback = std::function<void(const engine::Vec2&)>;

    static engine::RefPtr<GlimConnectTouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "GlimConnectTouchPanel"; }

    // Replaces the listener with a fresh one.
    void resetTouchEvenet();
    // Removes the listener; later touches are ignored.
    void denayTouch();
    bool isTouchListening() const { return touchListener != nullptr; }

    TouchCallback touchBeganCallback;
    TouchCallback touchMovedCallback;
    TouchCallback touchEndedCallback;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
