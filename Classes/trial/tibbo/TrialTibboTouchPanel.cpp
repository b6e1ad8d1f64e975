/*
 * Passes touch locations on unchanged; a press already aims, so even a tap without movement aims
 * before it fires, and an unset callback is skipped.
 */
#include "tibbo/TrialTibboTouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<TrialTibboTouchPanel> TrialTibboTouchPanel::create() { return engine::makeRef<TrialTibboTouchPanel>(); }

void TrialTibboTouchPanel::touchBegan(engine::Touch* t) {
    if (aimCallback) aimCallback(t->getLocation());
}

void TrialTibboTouchPanel::touchMoved(engine::Touch* t) {
    if (aimCallback) aimCallback(t->getLocation());
}

void TrialTibboTouchPanel::touchEnded(engine::Touch* t) {
    if (fireCallback) fireCallback(t->getLocation());
}
