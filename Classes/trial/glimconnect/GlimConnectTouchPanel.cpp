#include "GlimConnectTouchPanel.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"

engine::RefPtr<GlimConnectTouchPanel> GlimConnectTouchPanel::create() {
    return engine::makeRef<GlimConnectTouchPanel>();
}

bool GlimConnectTouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void GlimConnectTouchPanel::resetTouchEvenet() {
    denayTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (touchBeganCallback) touchBeganCallback(touch->getLocation());
        return true;
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (touchMovedCallback) touchMovedCallback(touch->getLocation());
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (touchEndedCallback) touchEndedCallback(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void GlimConnectTouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
