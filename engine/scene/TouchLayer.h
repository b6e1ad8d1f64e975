#pragma once
// A transparent full-screen layer that hears every touch without swallowing it
// (buttons above and below keep working) and hands the phases to its subclass.
// Listening can be switched off and on again.
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {

class TouchLayer : public Layer {
public:
    // Sets up the layer and starts listening.
    bool init() override;
    // Replaces the listener with a fresh one.
    void startListening();
    // Removes the listener; later touches are ignored. Safe inside a touch callback.
    void stopListening();
    bool isListening() const { return listener_ != nullptr; }

protected:
    virtual void touchBegan(Touch*) {}
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
