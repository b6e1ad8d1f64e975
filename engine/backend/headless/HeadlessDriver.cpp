/*
 * Runs director frames and sends touches straight to its event dispatcher, with time moving only
 * through step().
 */
#include "engine/backend/headless/HeadlessDriver.h"

#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace engine {

void HeadlessDriver::step(double dt) {
    // Any negative dt selects the fixed interval; zero still runs a frame, with no time passing.
    if (dt < 0) dt = dt_;
    now_ += dt;
    Director::getInstance()->mainLoop(static_cast<float>(dt));
}

void HeadlessDriver::advance(double seconds) {
    // Rounds to the nearest frame: at 1/60, 0.51 seconds is 30.6 intervals and runs 31 frames.
    long frames = std::lround(seconds / dt_);
    for (long i = 0; i < frames; ++i) step();
}

void HeadlessDriver::touchBegan(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Began, id, p);
}
void HeadlessDriver::touchMoved(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Moved, id, p);
}
void HeadlessDriver::touchEnded(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Ended, id, p);
}
void HeadlessDriver::touchCancelled(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::Cancelled, id, p);
}

bool HeadlessDriver::pressBack() { return Director::getInstance()->getEventDispatcher()->dispatchBackKey(); }

// The frame between lets per-frame code see the touch held. None follows the release, so call
// step() for its later effects.
void HeadlessDriver::tap(const Vec2& p, int id) {
    touchBegan(p, id);
    step();
    touchEnded(p, id);
}

}  // namespace engine
