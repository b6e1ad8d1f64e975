#pragma once
// A single-touch listener that turns one touch into one gesture: a tap, a long tap
// (held past a threshold), or a swipe in one of four directions (moved past a distance).
// Time comes from the director's clock, so it follows the virtual clock in tests.
#include <cstdint>
#include <functional>

#include "engine/base/Types.h"
#include "engine/event/EventListenerTouchOneByOne.h"

class EventListenerGesture : public engine::EventListenerTouchOneByOne {
public:
    // Swipe directions passed to swipeCallback (y grows upwards).
    enum SwipeDirection { SwipeUp = 1, SwipeDown = 2, SwipeLeft = 3, SwipeRight = 4 };
    // gestureState values.
    enum GestureState { GestureNone = 0, GestureLongTap = 2, GestureSwipe = 3 };

    static engine::RefPtr<EventListenerGesture> create();
    // Installs the four touch handlers.
    bool init();
    ~EventListenerGesture() override;

    // Values <= 0 are refused with a log line.
    void setLongTapThreshouldSeconds(const float& seconds);
    void setSwipeThreshouldDistance(const float& distance);
    // True when the touch-began handler is installed.
    bool checkAvailable();
    // Same tap, long-tap, long-tap-ended and swipe callbacks and thresholds; the
    // touch-began and touch-ended callbacks stay with this listener.
    engine::RefPtr<EventListenerGesture> clone();
    // Timer step while a touch is held: reports the long tap once the threshold passed.
    void _updateInTouch(float dt);

    std::function<void(engine::Vec2)> touchBeganCallback;
    std::function<void()> touchEndedCallback;
    std::function<void(engine::Vec2)> tapCallback;         // gets the touch's last movement
    std::function<void(engine::Vec2)> longTapCallback;     // gets the latest location
    std::function<void(engine::Vec2)> longTapEndedCallback;  // gets the touch's last movement
    std::function<void(int)> swipeCallback;

    float longTapThreshold = 0.1f;  // seconds
    float swipeThreshold = 10.f;    // points
    int64_t touchStartTime = 0;     // microseconds on the director's clock
    engine::Vec2 touchStartLocation;
    engine::Vec2 touchLastLocation;
    int gestureState = GestureNone;
    bool isInTouch = false;

private:
    static int64_t nowMicroseconds();
    void scheduleTimer();
    void unscheduleTimer();

    bool handleTouchBegan(engine::Touch* touch);
    void handleTouchMoved(engine::Touch* touch);
    void handleTouchEnded(engine::Touch* touch);
    void handleTouchCancelled();
};
