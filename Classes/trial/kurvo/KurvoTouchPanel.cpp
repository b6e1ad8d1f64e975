#include "KurvoTouchPanel.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"

engine::RefPtr<KurvoTouchPanel> KurvoTouchPanel::create() { return engine::makeRef<KurvoTouchPanel>(); }

bool KurvoTouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void KurvoTouchPanel::resetTouchEvenet() {
    denayTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (touchCallback) touchCallback(touch);
        return true;
    };
    touchListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    touchListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    touchListener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void KurvoTouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
