/*
 * Feeds simulated touches and time steps to a gesture listener and compares the callbacks it fires
 * with expected texts. The callbacks append to one shared list, so a single comparison covers
 * which gestures were reported, in what order and with what arguments. Time passes only when a
 * test steps or advances the driver, which lets the tests stop just before or just after a
 * threshold. The fixture has the scene running and the listener registered before a test sends its
 * first touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventListenerGesture.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

namespace {

// %g drops trailing zeros, so 100.f prints as 100 and the expected texts stay short.
std::string vecText(const Vec2& v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "(%g,%g)", v.x, v.y);
    return buf;
}

}  // namespace

// One gesture listener on a running empty screen; every callback appends to `events`.
class Gesture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        listener = EventListenerGesture::create();
        ASSERT_TRUE(listener);
        record(listener.get(), "");
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), 1);
        driver.step();
    }
    void TearDown() override {
        // The fixture's own references go first, while the Director still exists.
        listener.reset();
        scene.reset();
        engine::Director::destroyInstance();
    }
    // The tag is copied into the lambdas because they outlive this call. They also hold the
    // fixture, so the listener must not fire after it is gone.
    void record(EventListenerGesture* l, const std::string& tag) {
        l->touchBeganCallback = [this, tag](Vec2 p) { events.push_back(tag + "began" + vecText(p)); };
        l->touchEndedCallback = [this, tag] { events.push_back(tag + "ended"); };
        l->tapCallback = [this, tag](Vec2 d) { events.push_back(tag + "tap" + vecText(d)); };
        l->longTapCallback = [this, tag](Vec2 p) { events.push_back(tag + "long" + vecText(p)); };
        l->longTapEndedCallback = [this, tag](Vec2 d) { events.push_back(tag + "longEnded" + vecText(d)); };
        l->swipeCallback = [this, tag](int dir) { events.push_back(tag + "swipe" + std::to_string(dir)); };
    }
    using Events = std::vector<std::string>;

    engine::RefPtr<engine::Scene> scene;
    // An owning reference: the listener lives on after the dispatcher has let go of it, until a
    // test or TearDown resets this.
    engine::RefPtr<EventListenerGesture> listener;
    engine::HeadlessDriver driver;
    Events events;
};

TEST_F(Gesture, QuickReleaseIsATapWithTheLastMovement) {
    driver.touchBegan({100, 100});
    driver.step();
    driver.touchMoved({103, 98});
    driver.touchEnded({104, 97});
    // The tap carries the move since the previous event, (104, 97) - (103, 98) = (1, -1), not the
    // (4, -3) since the touch began. It is reported before the end.
    EXPECT_EQ(events, (Events{"began(100,100)", "tap(1,-1)", "ended"}));
    EXPECT_FALSE(listener->isInTouch);
    EXPECT_EQ(listener->gestureState, 0);
}

TEST_F(Gesture, HeldTouchReportsLongTapAtTheFirstTimerStepPastTheThreshold) {
    driver.touchBegan({50, 60});
    // The timer steps every 0.05 s; at 0.1 s the hold is not yet strictly longer.
    driver.advance(0.1);
    EXPECT_EQ(events, (Events{"began(50,60)"}));
    driver.advance(0.05);
    EXPECT_EQ(events, (Events{"began(50,60)", "long(50,60)"}));
    EXPECT_EQ(listener->gestureState, EventListenerGesture::GestureLongTap);
    driver.advance(0.5);  // reported once
    driver.touchEnded({50, 60});
    // The release closes the long tap first and the touch second. It came at the same place, so
    // the movement is (0, 0).
    EXPECT_EQ(events, (Events{"began(50,60)", "long(50,60)", "longEnded(0,0)", "ended"}));
}

TEST_F(Gesture, LongTapGetsTheLatestLocationOfSmallMoves) {
    driver.touchBegan({50, 60});
    driver.step();
    driver.touchMoved({55, 64});  // under the swipe distance
    // Long enough for the long tap, which reports (55, 64) and not the (50, 60) where the touch
    // began.
    driver.advance(0.2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "long(55,64)");
}

TEST_F(Gesture, LongTapThresholdCanBeRaised) {
    listener->setLongTapThreshouldSeconds(0.5f);
    driver.touchBegan({0, 0});
    driver.advance(0.45);
    EXPECT_EQ(events, (Events{"began(0,0)"}));
    // Brings the hold from 0.45 s to 0.55 s, past the raised threshold of 0.5 s.
    driver.advance(0.1);
    EXPECT_EQ(events, (Events{"began(0,0)", "long(0,0)"}));
}

TEST_F(Gesture, SwipeDirectionsAndTruncatedDistances) {
    struct Case {
        Vec2 to;
        int direction;  // 0: no swipe
    };
    // A distance is cut to a whole number and must then be more than 10: 110.9 - 100 = 10.9 counts
    // as 10 and is no swipe, 11 is one. Direction 1 is towards larger y, 2 towards smaller y, 3
    // towards smaller x and 4 towards larger x. Where both axes pass, as in {111, 111} or {89,
    // 111}, the x direction is reported.
    const Case cases[] = {
        {{111, 100}, 4},      {{89, 100}, 3},     {{100, 111}, 1},     {{100, 89}, 2},
        {{110, 100}, 0},      {{110.9f, 100}, 0}, {{100, 89.1f}, 0},   {{111, 111}, 4},
        {{89, 111}, 3},       {{105, 120}, 1},    {{120, 95}, 4},      {{99, 80}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vecText(c.to));
        events.clear();
        // One listener serves the whole table, so a touch has to end before the next begins; a
        // second one during it would be refused.
        driver.touchBegan({100, 100});
        driver.touchMoved(c.to);
        driver.touchEnded(c.to);
        if (c.direction == 0) {
            ASSERT_EQ(events.size(), 3u);
            // Searching backwards from position 0 tests how the text starts; the movement after
            // "tap" is left open.
            EXPECT_EQ(events[1].rfind("tap", 0), 0u) << events[1];
        } else {
            ASSERT_EQ(events.size(), 3u);
            EXPECT_EQ(events[1], "swipe" + std::to_string(c.direction));
            EXPECT_EQ(events[2], "ended");
        }
    }
}

// The first move of 30 settles the touch as a swipe to the right. The larger move, the long hold
// and the release then bring no further gesture.
TEST_F(Gesture, AfterASwipeOnlyTheTouchEndIsReported) {
    driver.touchBegan({100, 100});
    driver.touchMoved({130, 100});
    driver.touchMoved({100, 160});  // would be another swipe
    driver.advance(0.5);            // would be a long tap
    driver.touchEnded({100, 160});
    EXPECT_EQ(events, (Events{"began(100,100)", "swipe4", "ended"}));
}

TEST_F(Gesture, SwipeDistanceCanBeRaised) {
    listener->setSwipeThreshouldDistance(30.f);
    driver.touchBegan({0, 0});
    // Exactly 30 is not enough, as the distance must be exceeded; 31 the other way is.
    driver.touchMoved({0, 30});
    EXPECT_EQ(events.size(), 1u);
    driver.touchMoved({0, -31});
    EXPECT_EQ(events.back(), "swipe2");
}

TEST_F(Gesture, SecondTouchWhileTrackingIsRefused) {
    driver.touchBegan({10, 10}, 1);
    driver.touchBegan({200, 200}, 2);
    // A move of 60 would be a swipe if this touch were tracked. Neither it nor the end of touch 2
    // may disturb touch 1.
    driver.touchMoved({260, 200}, 2);
    driver.touchEnded({260, 200}, 2);
    EXPECT_EQ(events, (Events{"began(10,10)"}));
    driver.touchEnded({10, 10}, 1);
    EXPECT_EQ(events.back(), "ended");
    // Free again.
    driver.touchBegan({20, 20}, 2);
    EXPECT_EQ(events.back(), "began(20,20)");
}

TEST_F(Gesture, CancelledTouchMayStillReportALongTapButDoesNotSpoilTheNext) {
    driver.touchBegan({10, 10});
    driver.step();
    // Cancelling clears isInTouch and fires no callback of its own.
    driver.touchCancelled({10, 10});
    EXPECT_FALSE(listener->isInTouch);
    driver.advance(0.2);  // the old timer runs on
    EXPECT_EQ(events, (Events{"began(10,10)", "long(10,10)"}));
    events.clear();
    // This touch must be judged from its own start: its swipe is reported although a long tap came
    // from the cancelled one.
    driver.touchBegan({10, 10});
    driver.touchMoved({40, 10});
    driver.touchEnded({40, 10});
    EXPECT_EQ(events, (Events{"began(10,10)", "swipe4", "ended"}));
}

TEST_F(Gesture, NonPositiveThresholdsAreRefusedWithALogLine) {
    engine::Log::clearCaptured();
    listener->setLongTapThreshouldSeconds(0.f);
    listener->setSwipeThreshouldDistance(-5.f);
    // Zero and negative values leave the defaults of 0.1 s and 10 in place.
    EXPECT_FLOAT_EQ(listener->longTapThreshold, 0.1f);
    EXPECT_FLOAT_EQ(listener->swipeThreshold, 10.f);
    const std::string log = engine::Log::captured();
    EXPECT_NE(log.find("setLongTapThreshouldSeconds : EventListenerGesture::LongTapThreshouldTime can set over 0.0f!"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("setSwipeThreshouldDistance : EventListenerGesture::setSwipeThreshouldDistance can set over 0.0f!"),
              std::string::npos)
        << log;
}

TEST_F(Gesture, CheckAvailableNeedsTheBeganHandler) {
    EXPECT_TRUE(listener->checkAvailable());
    engine::Log::clearCaptured();
    // The listener passed with the handler that create gave it; taking that one away is enough to
    // fail.
    listener->onTouchBegan = nullptr;
    EXPECT_FALSE(listener->checkAvailable());
    EXPECT_NE(engine::Log::captured().find("Invalid EventListenerGesture!"), std::string::npos);
}

TEST_F(Gesture, CloneCopiesGestureCallbacksAndThresholdsOnly) {
    listener->setSwipeThreshouldDistance(20.f);
    listener->setLongTapThreshouldSeconds(0.3f);
    auto copy = listener->clone();
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->swipeThreshold, 20.f);
    EXPECT_FLOAT_EQ(copy->longTapThreshold, 0.3f);
    // The two touch callbacks stay behind, which is why the touch below gives swipe1 alone,
    // without began or ended.
    EXPECT_FALSE(copy->touchBeganCallback);
    EXPECT_FALSE(copy->touchEndedCallback);
    EXPECT_TRUE(copy->checkAvailable());

    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The copied callbacks write to the same events list, so the original has to go first or its
    // entries would be mixed in. The move of 21 below just passes the copied distance of 20.
    dispatcher->removeEventListener(listener.get());
    dispatcher->addEventListenerWithFixedPriority(copy.get(), 1);
    driver.touchBegan({0, 0});
    driver.touchMoved({0, 21});
    driver.touchEnded({0, 21});
    EXPECT_EQ(events, (Events{"swipe1"}));
}

TEST_F(Gesture, DestroyedListenerLeavesNoTimerBehind) {
    driver.touchBegan({10, 10});
    driver.touchCancelled({10, 10});  // a cancelled touch keeps its timer running
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    driver.step();
    // The fixture must hold the last reference here, or the reset below would not destroy the
    // listener and the test would prove nothing.
    ASSERT_EQ(listener->getReferenceCount(), 1u);
    listener.reset();
    driver.advance(0.3);  // a timer left behind would call into the freed listener
    EXPECT_EQ(events, (Events{"began(10,10)"}));
}
