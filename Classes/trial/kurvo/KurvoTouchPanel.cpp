/*
 * Passes each touch that begins to touchCallback; without a callback it is dropped.
 */
#include "KurvoTouchPanel.h"

#include "engine/event/Touch.h"

engine::RefPtr<KurvoTouchPanel> KurvoTouchPanel::create() { return engine::makeRef<KurvoTouchPanel>(); }

void KurvoTouchPanel::touchBegan(engine::Touch* t) {
    if (touchCallback) touchCallback(t);
}
