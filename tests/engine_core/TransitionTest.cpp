/*
 * Drives the Director through scene changes and checks which scene runs, which callbacks fire and
 * what is drawn. A requested change is followed by a driver step before its effect is checked.
 * During a fade both scenes stay entered and touches are off; the old scene exits only at the
 * handover.
 */
#include "EngineFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {
// Counts lifecycle calls, so a scene entered or left twice shows up as well as one never told.
class Tracked : public Scene {
public:
    int entered = 0, exited = 0, finished = 0;
    void onEnter() override { Scene::onEnter(); ++entered; }
    void onExit() override { Scene::onExit(); ++exited; }
    void onEnterTransitionDidFinish() override { ++finished; }
};
}  // namespace

using Transition = EngineFixture;

TEST_F(Transition, CrossFadeDrawsBothScreensThenHandsOver) {
    auto from = makeRef<Tracked>();
    auto to = makeRef<Tracked>();
    from->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    to->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director* d = Director::getInstance();
    d->replaceScene(from.get());
    driver.step();
    EXPECT_EQ(d->getRunningScene(), from.get());

    d->replaceScene(TransitionScene::create(0.5f, to.get()));
    driver.step();
    EXPECT_EQ(to->entered, 1);
    EXPECT_EQ(from->exited, 0);
    EXPECT_FALSE(d->getEventDispatcher()->isEnabled());  // no touches mid-fade

    driver.advance(0.25);  // 16 frames into the fade, counting the frame it began on
    RenderQueue q;
    d->buildRenderQueue(q);
    // One command for each scene's colour layer; together they fill the two sides of the fade
    // range.
    ASSERT_EQ(q.commands.size(), 2u);
    // Each screen at its own opacity, marked as the two sides of a fade the renderer mixes.
    EXPECT_EQ(q.commands[0].color.a, 255);
    EXPECT_EQ(q.commands[1].color.a, 255);
    ASSERT_TRUE(q.fade.active);
    EXPECT_EQ(q.fade.begin, 0u);
    EXPECT_EQ(q.fade.split, 1u);  // outgoing first
    EXPECT_EQ(q.fade.end, 2u);
    // Half a second is 30 frames, so the share is 16/30, about 0.533. One frame is worth 0.033, so
    // the tolerance catches a fade that is off by a single frame.
    EXPECT_NEAR(q.fade.weight, 16 / 30.0, 0.01);  // the incoming one's share

    driver.advance(0.25);
    EXPECT_EQ(d->getRunningScene(), to.get());
    EXPECT_EQ(from->exited, 1);
    EXPECT_EQ(to->finished, 1);
    // The incoming scene was entered when the fade began; the handover must not enter it again.
    EXPECT_EQ(to->entered, 1);
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());
}

TEST_F(Transition, PushAndPopKeepTheStack) {
    Director* d = Director::getInstance();
    auto second = makeRef<Tracked>();
    d->pushScene(second.get());
    driver.step();
    EXPECT_EQ(d->getSceneCount(), 2u);
    EXPECT_EQ(d->getRunningScene(), second.get());
    // The covered scene stays on the stack but stops running until the pop brings it back.
    EXPECT_FALSE(scene->isRunning());
    d->popScene();
    driver.step();
    EXPECT_EQ(d->getSceneCount(), 1u);
    EXPECT_EQ(d->getRunningScene(), scene.get());
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(second->exited, 1);
    d->popScene();  // the last screen: the run ends
    EXPECT_TRUE(d->isEnding());
}
