#include "putinblock/PutInBlockTouchPanel.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"

engine::RefPtr<PutInBlockTouchPanel> PutInBlockTouchPanel::create() {
    return engine::makeRef<PutInBlockTouchPanel>();
}

bool PutInBlockTouchPanel::init() {
    if (!engine::Layer::init()) return false;
    resetTouchEvenet();
    return true;
}

void PutInBlockTouchPanel::resetTouchEvenet() {
    denayTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (moveCallback) moveCallback(touch->getLocation());
        return true;
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (moveCallback) moveCallback(touch->getLocation());
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const bool moved = !(touch->getStartLocation() == touch->getLocation());
        if (endCallback) endCallback(moved);
    };
    touchListener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void PutInBlockTouchPanel::denayTouch() {
    if (!touchListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
