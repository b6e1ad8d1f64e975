#include "onestroke/OneStrokeTouchPanel.h"

#include <utility>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

engine::RefPtr<OneStrokeTouchPanel> OneStrokeTouchPanel::create() { return engine::makeRef<OneStrokeTouchPanel>(); }

bool OneStrokeTouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void OneStrokeTouchPanel::resetTouchEvenet() {
    denayTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (touchCallback) touchCallback(touch->getLocation());
        return true;
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (touchCallback) touchCallback(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void OneStrokeTouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    // Often called from inside the listener's own callback: it lives on to the frame's end.
    engine::EventListenerTouchOneByOne* parked = std::move(touchListener);
    (void)parked;
}
