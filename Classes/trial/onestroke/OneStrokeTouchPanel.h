#pragma once
// The one-stroke game's touch layer: hands every touch began and moved location to its
// callback, without swallowing. The stage turns it off once the board is full.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/TouchLayer.h"

class OneStrokeTouchPanel : public engine::TouchLayer {
public:
    static engine::RefPtr<OneStrokeTouchPanel> create();
    const char* getDescription() const override { return "OneStrokeTouchPanel"; }

    // Drops any earlier listener and installs a fresh one.
    void resetTouchEvenet() { startListening(); }
    // No more touches.
    void denayTouch() { stopListening(); }

    std::function<void(const engine::Vec2&)> touchCallback;

protected:
    void touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
};
