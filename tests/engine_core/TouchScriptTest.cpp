/*
 * Parses a touch script, plays it in steps of 0.1 s and checks the resulting phases and points,
 * then checks that malformed scripts are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/TouchScript.h"

TEST(TouchScriptParse, TapsAndDragsBecomeFrameEvents) {
    engine::TouchScript s;
    std::string err;
    // Entries are parted by semicolons: time:x,y is a tap, and a path of points joined by > with
    // /seconds at the end is a drag.
    ASSERT_TRUE(s.parse("0.5:100,200; 1:0,0>100,0>100,100/0.5", err)) << err;
    ASSERT_EQ(s.entries().size(), 2u);
    using P = engine::TouchScript::Phase;
    std::vector<std::pair<P, engine::Vec2>> events;
    const double dt = 0.1;
    // Twenty frames reach 2.0 s, past the drag's end at 1.5 s.
    for (int f = 1; f <= 20; ++f)
        for (auto& e : s.eventsForFrame(f * dt, dt)) events.push_back({e.phase, e.point});
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0].first, P::Began);
    EXPECT_EQ(events[1].first, P::Ended);  // one frame later
    EXPECT_EQ(events[2].first, P::Began);
    EXPECT_EQ(events[2].second, engine::Vec2(0, 0));
    // 0.3 s into a 0.5 s drag along a 200-long path of two segments: 120 along, past the corner.
    bool sawTurn = false;
    for (auto& e : events)
        if (e.first == P::Moved && e.second.equals(engine::Vec2(100, 20))) sawTurn = true;
    EXPECT_TRUE(sawTurn);
    EXPECT_EQ(events.back().first, P::Ended);
    EXPECT_TRUE(events.back().second.equals(engine::Vec2(100, 100)));
    EXPECT_TRUE(s.finished());

    // In order: a time that is no number, a missing y, a path without duration, a duration without
    // path, and coordinates that are no numbers.
    for (const char* bad : {"x:1,2", "1:1", "1:1,2>3,4", "1:1,2/0.5", "1:a,b"}) {
        engine::TouchScript t;
        EXPECT_FALSE(t.parse(bad, err)) << bad;
    }
}
