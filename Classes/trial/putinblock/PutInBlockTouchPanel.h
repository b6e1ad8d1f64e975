#pragma once
// The block-fit game's invisible touch layer: hands the start point and every moved
// point of a touch to the move callback, and at the end tells whether the touch moved.
// It never swallows.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class PutInBlockTouchPanel : public engine::Layer {
public:
    static engine::RefPtr<PutInBlockTouchPanel> create();
    bool init() override;
    const char* getDescription() const override { return "PutInBlockTouchPanel"; }

    // Replaces any earlier listener with a fresh one.
    void resetTouchEvenet();
    // Removes the listener: no further input.
    void denayTouch();
    bool isTouchListening() const { return touchListener != nullptr; }

    std::function<void(const engine::Vec2&)> moveCallback;
    std::function<void(bool moved)> endCallback;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
