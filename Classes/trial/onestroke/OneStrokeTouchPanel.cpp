/*
 * Treats a touch's start and its moves alike, passing the location to one callback, and ignores
 * both while none is set.
 */
#include "onestroke/OneStrokeTouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<OneStrokeTouchPanel> OneStrokeTouchPanel::create() { return engine::makeRef<OneStrokeTouchPanel>(); }

void OneStrokeTouchPanel::touchBegan(engine::Touch* t) {
    if (touchCallback) touchCallback(t->getLocation());
}

void OneStrokeTouchPanel::touchMoved(engine::Touch* t) {
    if (touchCallback) touchCallback(t->getLocation());
}
