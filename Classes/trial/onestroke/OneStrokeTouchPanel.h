#pragma once
// The one-stroke game's touch layer: hands every touch began and moved location to its
// callback, without swallowing. The stage turns it off once the board is full.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

class OneStrokeTouchPanel : public engine::Layer {
public:
    static engine::RefPtr<OneStrokeTouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "OneStrokeTouchPanel"; }

    // Drops any earlier listener and installs a fresh one.
    void resetTouchEvenet();
    // No more touches.
    void denayTouch();
    bool isListening() const { return touchListener != nullptr; }

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::function<void(const engine::Vec2&)> touchCallback;
};
