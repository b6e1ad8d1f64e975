/*
 * Turns engine touch events into two optional callbacks; an unset one is skipped.
 */
#include "putinblock/PutInBlockTouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<PutInBlockTouchPanel> PutInBlockTouchPanel::create() {
    return engine::makeRef<PutInBlockTouchPanel>();
}

void PutInBlockTouchPanel::touchBegan(engine::Touch* t) {
    if (moveCallback) moveCallback(t->getLocation());
}

void PutInBlockTouchPanel::touchMoved(engine::Touch* t) {
    if (moveCallback) moveCallback(t->getLocation());
}

void PutInBlockTouchPanel::touchEnded(engine::Touch* t) {
    // Just the two end points are compared, so a finger that wanders and returns exactly to its
    // start reports false.
    if (endCallback) endCallback(!(t->getStartLocation() == t->getLocation()));
}
