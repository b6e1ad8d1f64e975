#include "TouchPanel.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"

engine::RefPtr<TouchPanel> TouchPanel::create() { return engine::makeRef<TouchPanel>(); }

bool TouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void TouchPanel::resetTouchEvenet() {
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

void TouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
