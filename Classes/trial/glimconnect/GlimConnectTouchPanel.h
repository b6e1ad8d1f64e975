#pragma once
// The colour-connect touch catcher: hands the location of a touch's start, moves and end to
// three callbacks. It claims every touch but never swallows, so the hub's buttons still work.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/TouchLayer.h"

class GlimConnectTouchPanel : public engine::TouchLayer {
public:
    using TouchCallback = std::function<void(const engine::Vec2&)>;

    static engine::RefPtr<GlimConnectTouchPanel> create();
    const char* getDescription() const override { return "GlimConnectTouchPanel"; }

    // Replaces the listener with a fresh one.
    void resetTouchEvenet() { startListening(); }
    // Removes the listener; later touches are ignored.
    void denayTouch() { stopListening(); }
    bool isTouchListening() const { return isListening(); }

    TouchCallback touchBeganCallback;
    TouchCallback touchMovedCallback;
    TouchCallback touchEndedCallback;

protected:
    void touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
    void touchEnded(engine::Touch* t) override;
};
