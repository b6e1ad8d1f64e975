#pragma once
// Full-screen touch catcher of the turn-based ball game: every began and moved point
// goes to the aim callback, the end point to the fire callback. It never swallows.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/TouchLayer.h"

class TrialTibboTouchPanel : public engine::TouchLayer {
public:
    static engine::RefPtr<TrialTibboTouchPanel> create();
    const char* getDescription() const override { return "TrialTibboTouchPanel"; }

    // (Re)creates and registers the touch listener.
    void resetTouchEvenet() { startListening(); }
    // Removes the listener; afterwards every touch is ignored.
    void denayTouch() { stopListening(); }
    bool isTouchListening() const { return isListening(); }

    std::function<void(const engine::Vec2&)> aimCallback;
    std::function<void(const engine::Vec2&)> fireCallback;

protected:
    void touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
    void touchEnded(engine::Touch* t) override;
};
