/*
 * Forwards the start, move and end of a touch to whichever callbacks are set, passing the touch's
 * own location unconverted; a phase with no callback is ignored.
 */
#include "GlimConnectTouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<GlimConnectTouchPanel> GlimConnectTouchPanel::create() {
    return engine::makeRef<GlimConnectTouchPanel>();
}

void GlimConnectTouchPanel::touchBegan(engine::Touch* t) {
    if (touchBeganCallback) touchBeganCallback(t->getLocation());
}

void GlimConnectTouchPanel::touchMoved(engine::Touch* t) {
    if (touchMovedCallback) touchMovedCallback(t->getLocation());
}

void GlimConnectTouchPanel::touchEnded(engine::Touch* t) {
    if (touchEndedCallback) touchEndedCallback(t->getLocation());
}
