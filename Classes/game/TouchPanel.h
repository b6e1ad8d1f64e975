#pragma once
// A transparent full-screen touch catcher: hands the start point and every moved point
// of a touch to one call-back. It never swallows, so buttons above and below still work.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/TouchLayer.h"

class TouchPanel : public engine::TouchLayer {
public:
    static engine::RefPtr<TouchPanel> create();
    const char* getDescription() const override { return "TouchPanel"; }

    // (Re)creates and registers the touch listener.
    void resetTouchEvenet() { startListening(); }
    // Removes the listener; afterwards every touch is ignored.
    void denayTouch() { stopListening(); }
    bool isTouchListening() const { return isListening(); }

    std::function<void(const engine::Vec2&)> touchCallback;

protected:
    void touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
};
