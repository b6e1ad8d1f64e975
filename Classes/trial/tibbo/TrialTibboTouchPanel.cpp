#include "tibbo/TrialTibboTouchPanel.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"

engine::RefPtr<TrialTibboTouchPanel> TrialTibboTouchPanel::create() { return engine::makeRef<TrialTibboTouchPanel>(); }

bool TrialTibboTouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void TrialTibboTouchPanel::resetTouchEvenet() {
    denayTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (aimCallback) aimCallback(touch->getLocation());
        return true;
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (aimCallback) aimCallback(touch->getLocation());
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (fireCallback) fireCallback(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void TrialTibboTouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
