#pragma once
// A full-screen touch catcher for the sweeping-launcher game: every touch that begins
// anywhere is handed on (it fires the launcher); it swallows nothing.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class KurvoTouchPanel : public engine::Layer {
public:
    static engine::RefPtr<KurvoTouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "KurvoTouchPanel"; }

    // Replaces the listener with a fresh one.
    void resetTouchEvenet();
    // Stops listening.
    void denayTouch();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::function<void(engine::Touch*)> touchCallback;
};
