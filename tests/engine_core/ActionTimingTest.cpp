/*
 * Checks when actions fire and where they leave their node, to the exact frame. Actions run on
 * nodes in the fixture's scene and move on when the driver steps, by default 1/60 s at a time or
 * by a given number of seconds. Time left over when one action ends must go to the next, and a
 * node that leaves the scene stops or pauses its actions. Most checks compare positions or call
 * counts with values worked out from elapsed time.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"

using namespace engine;

using ActionTiming = EngineFixture;

// Frame (1-based, 60 Hz) on which a callback placed after `delays` fires.
static int frameOfCall(HeadlessDriver& driver, Node* n, const std::vector<float>& delays) {
    // The callback reads frame by reference, so it stores the number of the step that is running
    // when it fires.
    int fired = -1, frame = 0;
    std::vector<RefPtr<Action>> steps;
    for (float d : delays) steps.emplace_back(DelayTime::create(d).get());
    steps.emplace_back(CallFunc::create([&] { fired = frame; }).get());
    n->runAction(Sequence::createWithVector(steps));
    // Gives up after 600 frames, or 10 s, and then returns -1, which matches none of the expected
    // frames.
    for (frame = 1; frame <= 600 && fired < 0; ++frame) driver.step();
    return fired;
}

TEST_F(ActionTiming, DelaysInSequenceFireOnTheExpectedFrame) {
    struct Case { std::vector<float> delays; int frame; };
    // Expected frames are the total delay times 60: 0.2 + 0.3 s gives 30 and 1.05 s gives 63. The
    // split delays must not lose a frame to rounding, and a delay of 0 fires on the first step,
    // not inside runAction.
    const Case cases[] = {
        {{0.5f}, 30}, {{0.2f, 0.3f}, 30}, {{1.0f / 60}, 1}, {{0.f}, 1}, {{0.1f, 0.1f, 0.1f, 0.7f}, 60}, {{1.05f}, 63},
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        scene->addChild(n.get());
        EXPECT_EQ(frameOfCall(driver, n.get(), c.delays), c.frame) << "first delay " << c.delays[0];
    }
}

TEST_F(ActionTiming, LeftoverTimeCarriesIntoTheNextStep) {
    auto n = Node::create();
    scene->addChild(n.get());
    // 0.25 s then a 0.5 s move: after 0.5 s the move is half done, exactly.
    n->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.5f, Vec2(100, 0)), nullptr));
    // The delay uses 0.25 of the 0.3 s, and the other 0.05 s goes to the move: 0.05 / 0.5 of 100
    // is 10.
    driver.step(0.3);
    EXPECT_NEAR(n->getPositionX(), 10.f, 1e-3);
    driver.step(0.2);
    EXPECT_NEAR(n->getPositionX(), 50.f, 1e-3);
    // A step far past the end must still land on the target exactly, and the finished sequence
    // must leave the node's list.
    driver.step(1.0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Halfway through, rate 2 gives 0.5 squared = 0.25 for the ease in and the square root of 0.5,
// about 0.707, for the ease out. The sine ease gives 1 - cos(45 degrees), about 0.293.
TEST_F(ActionTiming, EasesShapeProgressAndEndExactly) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    for (Node* n : {a.get(), b.get(), c.get()}) scene->addChild(n);
    a->runAction(EaseIn::create(MoveTo::create(1.f, Vec2(100, 0)), 2.f));
    b->runAction(EaseOut::create(MoveTo::create(1.f, Vec2(100, 0)), 2.f));
    c->runAction(EaseSineIn::create(MoveTo::create(1.f, Vec2(100, 0))));
    driver.advance(0.5);
    EXPECT_NEAR(a->getPositionX(), 25.f, 0.01f);
    EXPECT_NEAR(b->getPositionX(), 100.f * std::sqrt(0.5f), 0.01f);
    EXPECT_NEAR(c->getPositionX(), 100.f * (1.f - std::cos(0.5f * 1.5707963f)), 0.01f);
    driver.advance(0.5);
    for (Node* n : {a.get(), b.get(), c.get()}) EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
}

TEST_F(ActionTiming, RepeatSpawnAndRepeatForeverCountRounds) {
    auto n = Node::create();
    scene->addChild(n.get());
    int calls = 0;
    // Three rounds of 0.1 s are over at 0.3 s, so the count is 3 at the first check and must still
    // be 3 a second later.
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr), 3));
    auto m = Node::create();
    scene->addChild(m.get());
    int forever = 0;
    // Rounds of 0.25 s give 2 calls by 0.5 s and 6 by 1.5 s, with none lost where rounds meet.
    m->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++forever; }), nullptr)));
    auto s = Node::create();
    scene->addChild(s.get());
    // The parts start together and each keeps its own length. At 0.5 s the move and the fade are
    // done while the scale is halfway from 1 to 2.
    s->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(1.f, 2.f), FadeTo::create(0.25f, 0), nullptr));
    driver.advance(0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(forever, 2);
    EXPECT_FLOAT_EQ(s->getPositionX(), 10.f);
    EXPECT_NEAR(s->getScale(), 1.5f, 1e-3);
    EXPECT_EQ(s->getOpacity(), 0);
    driver.advance(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(forever, 6);
    EXPECT_FLOAT_EQ(s->getScale(), 2.f);
}

TEST_F(ActionTiming, ActionsStopWithTheirNodeAndCanBeStoppedByTag) {
    bool fired = false;
    {
        // The node reference lives in this block, so nothing here keeps the node alive once it is
        // off the scene.
        auto n = Node::create();
        scene->addChild(n.get());
        n->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { fired = true; }), nullptr));
        driver.step();
        n->removeFromParent();  // leaves the screen and is destroyed
    }
    driver.advance(1.0);
    EXPECT_FALSE(fired);

    auto m = Node::create();
    scene->addChild(m.get());
    auto move = MoveBy::create(1.f, Vec2(100, 0));
    move->setTag(7);
    m->runAction(move.get());
    m->runAction(ScaleTo::create(1.f, 3.f));
    driver.advance(0.5);
    // Stops the tagged move at half its way, x 50, while the untagged scale on the same node runs
    // on to 3.
    m->stopActionByTag(7);
    driver.advance(0.5);
    EXPECT_NEAR(m->getPositionX(), 50.f, 0.01f);
    EXPECT_FLOAT_EQ(m->getScale(), 3.f);
}

TEST_F(ActionTiming, NodeOffScreenIsPausedAndResumesWhenAddedAgain) {
    auto n = Node::create();
    scene->addChild(n.get());
    n->runAction(MoveTo::create(1.f, Vec2(60, 0)));
    driver.advance(0.5);
    // An extra reference held while the node is off the scene, given back by the release at the
    // end.
    n->retain();
    // Passing false keeps the actions, so the move waits at x 30 and later needs just its
    // remaining 0.5 s.
    n->removeFromParentAndCleanup(false);
    driver.advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 30.f, 0.01f);
    scene->addChild(n.get());
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    n->release();
}

TEST_F(ActionTiming, CallbackThatRemovesItsNodeIsSafe) {
    auto n = Node::create();
    scene->addChild(n.get());
    Node* raw = n.get();
    // Leaves the scene as the owner, so the removal in the callback takes away the last reference
    // held here while the node's own sequence is still running.
    n.reset();
    int after = 0;
    raw->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                    CallFunc::create([&] { ++after; }), nullptr));
    driver.advance(0.1);
    // The second callback of the sequence must not run once the first has removed the node.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTiming, AChainOfActionsStaysExactToTheFrame) {
    // Each link ends by starting the next one, as screens chain their steps. A link of
    // 0.25 s on 0.1 s frames ends 0.05 s into a frame: that rest belongs to the next link,
    // so four links end at 1.0 s (frame 10), not a frame later per link.
    auto n = Node::create();
    scene->addChild(n.get());
    int links = 0, frame = 0, lastFrame = -1;
    // The type is written out because the lambda calls itself through this variable, which must
    // outlive the actions that refer to it.
    std::function<void()> link = [&] {
        // The first call starts link 1, so the fifth call marks the end of link 4. If each link
        // lost its rest it would take 3 frames, and the end would come at frame 12.
        if (++links > 4) {
            lastFrame = frame;
            return;
        }
        n->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { link(); }), nullptr));
    };
    link();
    for (frame = 1; frame <= 30 && lastFrame < 0; ++frame) driver.step(0.1);
    EXPECT_EQ(lastFrame, 10);

    // A move started by a finished action is already under way in that frame.
    auto m = Node::create();
    scene->addChild(m.get());
    m->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                      m->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
                                  }),
                                  nullptr));
    // Three steps make 0.3 s. The delay ends at 0.25 s and the new move gets the last 0.05 s, a
    // tenth of its length, so x is 10.
    driver.step(0.1);
    driver.step(0.1);
    driver.step(0.1);
    EXPECT_NEAR(m->getPositionX(), 10.f, 1e-3) << "0.05 s of 0.5 s";
}
