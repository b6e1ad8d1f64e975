/*
 * Checks when scheduled work runs, by stepping the virtual clock frame by frame and recording what
 * was called. Callbacks write to locals of the test, and the expected values are frame numbers or
 * call counts at 60 frames per second. Nodes have to be in the running scene for their schedules
 * to fire.
 */
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Scheduler.h"

using namespace engine;

using SchedulerTest = EngineFixture;

namespace {
class Recorder : public Node {
public:
    // Borrowed from the test; must be set before the first frame, as update() does not check it.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void update(float) override { log->push_back(label); }
};
}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    std::vector<std::string> log;
    auto make = [&](const std::string& label, int prio) {
        auto r = makeRef<Recorder>();
        r->log = &log;
        r->label = label;
        scene->addChild(r.get());
        r->scheduleUpdateWithPriority(prio);
        return r;
    };
    // b goes first by priority, a and c tie and keep arrival order, and a's timer still waits for
    // d at priority 5.
    auto a = make("a0", 0), b = make("b-1", -1), c = make("c0", 0), d = make("d5", 5);
    a->schedule([&](float) { log.push_back("timer"); }, "t");
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "a0", "c0", "d5", "timer"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelayCountFrames) {
    auto n = Node::create();
    scene->addChild(n.get());
    std::vector<int> frames;
    int frame = 0;
    // First call after 0.5 s, then every 0.25 s, 2 repeats (3 calls in all).
    n->schedule([&](float) { frames.push_back(frame); }, 0.25f, 2, 0.5f, "k");
    int once = -1;
    n->scheduleOnce([&](float) { once = frame; }, 0.1f, "once");
    // The counter is set before the step, so callbacks read the number of the frame they run in.
    // 0.5 s is 30 frames and 0.25 s is 15, giving 30, 45 and 60; 0.1 s is frame 6.
    for (frame = 1; frame <= 120; ++frame) driver.step();
    EXPECT_EQ(frames, (std::vector<int>{30, 45, 60}));
    EXPECT_EQ(once, 6);
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(SchedulerTest, UnscheduleInsideCallbackAndDestroyedTargets) {
    auto n = Node::create();
    scene->addChild(n.get());
    int calls = 0;
    n->schedule([&](float) {
        // The timer removes itself while it is being called. Without that, the 30 frames below
        // would give 30 calls.
        if (++calls == 3) n->unschedule("k");
    }, "k");
    driver.advance(0.5);
    EXPECT_EQ(calls, 3);
    bool late = false;
    {
        auto m = Node::create();
        scene->addChild(m.get());
        m->scheduleOnce([&](float) { late = true; }, 0.2f, "late");
        // Removed well before the 0.2 s are up, and the local reference ends with the block; the
        // 0.5 s advance would expose a timer that survived.
        m->removeFromParent();
    }
    driver.advance(0.5);
    EXPECT_FALSE(late);
}

TEST_F(SchedulerTest, MainThreadQueueRunsOnTheNextFrame) {
    auto* sched = Director::getInstance()->getScheduler();
    std::atomic<int> ran{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) sched->performFunctionInMainThread([&] { ++ran; });
    });
    // Joining first means all 100 functions are queued before the check, so zero proves that none
    // ran on the worker.
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    driver.step();
    EXPECT_EQ(ran.load(), 100);
}

TEST_F(SchedulerTest, DestroyedNodesLeaveNoPausedStateBehind) {
    auto* sched = Director::getInstance()->getScheduler();
    // Compared with a starting count, since the running scene may account for entries of its own.
    const size_t before = sched->getPausedTargetCount();
    for (int i = 0; i < 500; ++i) {
        auto n = Node::create();
        scene->addChild(n.get());
        // Each node is scheduled and removed without a frame in between, so leftover bookkeeping
        // would add up over 500 rounds.
        n->scheduleUpdate();
        n->removeFromParent();
    }
    driver.step();
    EXPECT_EQ(sched->getPausedTargetCount(), before);
    // A fresh node that runs gets its schedules running, whatever address it lands on.
    auto fresh = Node::create();
    scene->addChild(fresh.get());
    int calls = 0;
    fresh->schedule([&](float) { ++calls; }, "k");
    driver.step();
    EXPECT_EQ(calls, 1);
}
