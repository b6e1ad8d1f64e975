/*
 * The began handler records when and where the touch started and sets a repeating timer going.
 * From then on the move handler and the timer compete to move gestureState away from GestureNone,
 * and whichever does so first shuts the other out until the touch is over. The end handler reads
 * the state that is left: untouched means a tap, a long tap gets its closing callback, and a swipe
 * has been reported already. isInTouch holds off further touches between began and ended or
 * cancelled.
 */
#include "EventListenerGesture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Director.h"

namespace {
// Together with the listener as target this names the timer, so scheduling and unscheduling must
// use the same key.
constexpr const char* kTimerKey = "EventListenerGesture::_updateInTouch";
// Seconds between checks; a long tap is noticed at the first check past its threshold, so it can
// come about one interval late.
constexpr float kTimerInterval = 0.05f;
}  // namespace

engine::RefPtr<EventListenerGesture> EventListenerGesture::create() {
    return engine::makeRef<EventListenerGesture>();
}

// The handlers capture this listener, which is why clone() does not copy them along with the
// callbacks.
bool EventListenerGesture::init() {
    onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return handleTouchBegan(touch); };
    onTouchMoved = [this](engine::Touch* touch, engine::Event*) { handleTouchMoved(touch); };
    onTouchEnded = [this](engine::Touch* touch, engine::Event*) { handleTouchEnded(touch); };
    onTouchCancelled = [this](engine::Touch*, engine::Event*) { handleTouchCancelled(); };
    return true;
}

EventListenerGesture::~EventListenerGesture() {
    // The timer captures this listener; it must not outlive it.
    if (engine::Director::exists()) engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// After a refusal the earlier threshold stays in force. The timer reads the value at each step, so
// a change also affects a touch already held.
void EventListenerGesture::setLongTapThreshouldSeconds(const float& seconds) {
    if (seconds <= 0.f) {
        ENGINE_LOG("%s : %s", "setLongTapThreshouldSeconds",
                   "EventListenerGesture::LongTapThreshouldTime can set over 0.0f!");
        return;
    }
    longTapThreshold = seconds;
}

void EventListenerGesture::setSwipeThreshouldDistance(const float& distance) {
    if (distance <= 0.f) {
        ENGINE_LOG("%s : %s", "setSwipeThreshouldDistance",
                   "EventListenerGesture::setSwipeThreshouldDistance can set over 0.0f!");
        return;
    }
    swipeThreshold = distance;
}

bool EventListenerGesture::checkAvailable() {
    if (!onTouchBegan) {
        ENGINE_LOG("Invalid EventListenerGesture!");
        return false;
    }
    return true;
}

// Touch state is not copied, so the copy starts idle even if this listener is in the middle of a
// touch.
engine::RefPtr<EventListenerGesture> EventListenerGesture::clone() {
    auto copy = create();
    if (!copy) return nullptr;
    copy->tapCallback = tapCallback;
    copy->longTapCallback = longTapCallback;
    copy->longTapEndedCallback = longTapEndedCallback;
    copy->swipeCallback = swipeCallback;
    copy->longTapThreshold = longTapThreshold;
    copy->swipeThreshold = swipeThreshold;
    return copy;
}

int64_t EventListenerGesture::nowMicroseconds() {
    // Seconds become whole microseconds, 0.25 giving 250000; rounding keeps a value stored
    // slightly low from losing one.
    return static_cast<int64_t>(std::llround(engine::Director::getInstance()->getTotalTime() * 1e6));
}

void EventListenerGesture::scheduleTimer() {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Start afresh: a cancelled touch may have left the previous timer running.
    scheduler->unschedule(kTimerKey, this);
    scheduler->schedule([this](float dt) { _updateInTouch(dt); }, this, kTimerInterval,
                        engine::Scheduler::REPEAT_FOREVER, 0.f, false, kTimerKey);
}

void EventListenerGesture::unscheduleTimer() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

void EventListenerGesture::_updateInTouch(float) {
    if (gestureState != GestureNone) {
        unscheduleTimer();
        return;
    }
    const double held = static_cast<double>(nowMicroseconds() - touchStartTime) / 1e6;
    // With a start at 2000000, a threshold of 0.1 and now at 2150000, held is 0.15 and the long
    // tap is reported.
    if (held > static_cast<double>(longTapThreshold)) {
        // Set before the callback runs; it also makes the next step stop the timer instead of
        // reporting again.
        gestureState = GestureLongTap;
        if (longTapCallback) longTapCallback(touchLastLocation);
    }
}

bool EventListenerGesture::handleTouchBegan(engine::Touch* touch) {
    // A second finger is refused, so the start time and location stay those of the first.
    if (isInTouch) return false;
    isInTouch = true;
    // A cancelled touch's timer may have reported a late long tap; that state belongs
    // to the old touch, not to this one.
    gestureState = GestureNone;
    touchStartTime = nowMicroseconds();
    // Both are set so that a touch that never moves still has a location to report as a long tap.
    touchStartLocation = touchLastLocation = touch->getLocation();
    if (touchBeganCallback) touchBeganCallback(touchStartLocation);
    scheduleTimer();
    return true;
}

void EventListenerGesture::handleTouchMoved(engine::Touch* touch) {
    // Once the gesture is decided, moves are ignored: a swipe is reported once and
    // touchLastLocation stays put.
    if (gestureState != GestureNone) return;
    touchLastLocation = touch->getLocation();
    const float diffX = touchLastLocation.x - touchStartLocation.x;
    const float diffY = touchLastLocation.y - touchStartLocation.y;
    // Whole points only, so a move of exactly the threshold does not count.
    const int dx = std::abs(static_cast<int>(diffX));
    const int dy = std::abs(static_cast<int>(diffY));
    // With a threshold of 10, a move of 10.9 is cut to 10 and does not count, while 11 does. The
    // longer axis alone decides, not the diagonal distance.
    if (swipeThreshold < static_cast<float>(std::max(dx, dy))) {
        int direction;
        // Equal distances count as horizontal: 12 right and 12 up is SwipeRight.
        if (dx < dy) {
            direction = diffY >= 0.f ? SwipeUp : SwipeDown;
        } else {
            direction = diffX >= 0.f ? SwipeRight : SwipeLeft;
        }
        gestureState = GestureSwipe;
        if (swipeCallback) swipeCallback(direction);
    }
}

void EventListenerGesture::handleTouchEnded(engine::Touch* touch) {
    if (gestureState == GestureLongTap) {
        if (longTapEndedCallback) longTapEndedCallback(touch->getDelta());
    } else if (gestureState == GestureNone) {
        if (tapCallback) tapCallback(touch->getDelta());
    }
    // Runs after a tap, long tap or swipe alike, but not for a cancelled touch. isInTouch is still
    // true here.
    if (touchEndedCallback) touchEndedCallback();
    unscheduleTimer();
    gestureState = GestureNone;
    isInTouch = false;
}

void EventListenerGesture::handleTouchCancelled() {
    // The timer keeps running and stops itself; it may still report a long tap.
    gestureState = GestureNone;
    isInTouch = false;
}
