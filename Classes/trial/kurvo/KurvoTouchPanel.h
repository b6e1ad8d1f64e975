#pragma once
// A full-screen touch catcher for the sweeping-launcher game: every touch that begins
// anywhere is handed on (it fires the launcher); it swallows nothing.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/TouchLayer.h"

namespace engine {
class Touch;
}  // namespace engine

class KurvoTouchPanel : public engine::TouchLayer {
public:
    static engine::RefPtr<KurvoTouchPanel> create();
    const char* getDescription() const override { return "KurvoTouchPanel"; }

    // Replaces the listener with a fresh one.
    void resetTouchEvenet() { startListening(); }
    // Stops listening.
    void denayTouch() { stopListening(); }

    std::function<void(engine::Touch*)> touchCallback;

protected:
    void touchBegan(engine::Touch* t) override;
};
