/*
 * Ties one touch listener to the layer's place in the scene graph and forwards its callbacks to
 * the virtual touch methods.
 */
#include "engine/scene/TouchLayer.h"

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace engine {

bool TouchLayer::init() {
    if (!Layer::init()) return false;
    startListening();
    return true;
}

void TouchLayer::startListening() {
    // Without this, a second call would leave the earlier listener registered and deliver touches
    // twice.
    stopListening();
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        touchBegan(t);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void TouchLayer::stopListening() {
    if (!listener_) return;
    // The dispatcher keeps the listener alive while one of its callbacks runs.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // Clearing the reference turns isListening false and makes a repeated stop return early.
    listener_.reset();
}

}  // namespace engine
