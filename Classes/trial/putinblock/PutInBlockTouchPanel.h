#pragma once
// The block-fit game's invisible touch layer: hands the start point and every moved
// point of a touch to the move callback, and at the end tells whether the touch moved.
// It never swallows.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/TouchLayer.h"

class PutInBlockTouchPanel : public engine::TouchLayer {
public:
    static engine::RefPtr<PutInBlockTouchPanel> create();
    const char* getDescription() const override { return "PutInBlockTouchPanel"; }

    // Replaces any earlier listener with a fresh one.
    void resetTouchEvenet() { startListening(); }
    // Removes the listener: no further input.
    void denayTouch() { stopListening(); }
    bool isTouchListening() const { return isListening(); }

    std::function<void(const engine::Vec2&)> moveCallback;
    std::function<void(bool moved)> endCallback;

protected:
    void touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
    void touchEnded(engine::Touch* t) override;
};
