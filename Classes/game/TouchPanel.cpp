/*
 * Forwards the location of a touch's start and of each move to touchCallback, if one is set.
 */
#include "TouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<TouchPanel> TouchPanel::create() { return engine::makeRef<TouchPanel>(); }

void TouchPanel::touchBegan(engine::Touch* t) {
    if (touchCallback) touchCallback(t->getLocation());
}

void TouchPanel::touchMoved(engine::Touch* t) {
    if (touchCallback) touchCallback(t->getLocation());
}
