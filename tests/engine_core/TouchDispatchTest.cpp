/*
 * Checks which listeners hear a touch, a custom event or the back key, and in what order. Headless
 * driver calls go in, listeners append labels to a shared log, and the tests compare the whole
 * log, so an extra or misplaced call fails as well as a lost one. A listener's answer to the began
 * phase decides whether it hears the rest of that touch. Screen changes need a driver step before
 * input reaches the new screen.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Layer.h"

using namespace engine;

class TouchDispatch : public EngineFixture {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // A node with a listener that records its phases under `label`.
    Node* addListener(Node* parent, int z, const std::string& label, bool claim, bool swallow) {
        auto n = Layer::create();
        parent->addChild(n.get(), z);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The result is the claim: a listener that returns false gets no moved or ended for this
        // touch.
        l->onTouchBegan = [this, label, claim](Touch*, Event*) {
            log.push_back(label + ":began");
            return claim;
        };
        l->onTouchMoved = [this, label](Touch*, Event*) { log.push_back(label + ":moved"); };
        l->onTouchEnded = [this, label](Touch*, Event*) { log.push_back(label + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n.get());
        // A bare pointer is enough because the parent keeps the node alive.
        return n.get();
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatch, TopmostDrawnNodeFirstAndSwallowingStops) {
    addListener(scene.get(), 0, "bottom", true, false);
    Node* mid = addListener(scene.get(), 5, "mid", true, true);
    // Asked first because it is drawn last, but its refusal lets the touch through to mid. Mid
    // claims and swallows, so bottom is not even asked.
    addListener(mid, 1, "midChild", false, false);  // drawn above mid, refuses
    driver.touchBegan({10, 10});
    driver.touchMoved({12, 12});
    driver.touchEnded({12, 12});
    EXPECT_EQ(log, (std::vector<std::string>{"midChild:began", "mid:began", "mid:moved", "mid:ended"}));
}

TEST_F(TouchDispatch, NonSwallowingClaimersAllGetTheTouch) {
    addListener(scene.get(), 0, "a", true, false);
    // The higher z is asked first, and the later phases keep that order. Neither swallows, so both
    // hear the end.
    addListener(scene.get(), 1, "b", true, false);
    driver.touchBegan({1, 1});
    driver.touchEnded({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began", "b:ended", "a:ended"}));
}

TEST_F(TouchDispatch, FixedPrioritiesAroundTheSceneGraph) {
    addListener(scene.get(), 0, "graph", false, false);
    auto early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [this](Touch*, Event*) { log.push_back("fixed-1"); return false; };
    auto late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) { log.push_back("fixed+1"); return false; };
    dispatcher()->addEventListenerWithFixedPriority(late.get(), 1);
    // Registered after the other one yet called first: negative priorities run before the scene
    // graph and positive ones after it, whatever the order of registration. All three refuse, so
    // nothing cuts the round short.
    dispatcher()->addEventListenerWithFixedPriority(early.get(), -1);
    driver.touchBegan({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1", "graph:began", "fixed+1"}));
}

TEST_F(TouchDispatch, HiddenAndOffScreenNodesHearNothing) {
    Node* hidden = addListener(scene.get(), 0, "hidden", true, false);
    // The listener would claim the touch, so an empty log means it was not asked.
    hidden->setVisible(false);
    auto other = Scene::create();
    // This scene is never run, so its listener must stay silent although it is registered.
    addListener(other.get(), 0, "otherScene", true, false);
    driver.touchBegan({1, 1});
    EXPECT_TRUE(log.empty());
    // A pushed screen takes over; the old one goes quiet.
    auto next = Scene::create();
    addListener(next.get(), 0, "next", true, false);
    Director::getInstance()->pushScene(next.get());
    // The push takes effect on this step; a touch before it would still belong to the old screen.
    driver.step();
    driver.touchBegan({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"next:began"}));
}

TEST_F(TouchDispatch, CustomEventsInRegistrationOrderWithData) {
    std::vector<int> seen;
    int payload = 42;
    // The dispatcher hands over the bare pointer, so the listener has to know its type and the
    // payload must outlive the dispatch.
    dispatcher()->addCustomEventListener("k", [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    dispatcher()->addCustomEventListener("k", [&](EventCustom*) { seen.push_back(-1); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { seen.push_back(99); });
    dispatcher()->dispatchCustomEvent("k", &payload);
    EXPECT_EQ(seen, (std::vector<int>{42, -1}));
    dispatcher()->removeCustomEventListeners("k");
    dispatcher()->dispatchCustomEvent("k", &payload);
    // Still the two entries from the first dispatch: removal took both "k" listeners.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TouchDispatch, TheBackKeyPressesOnlyTheNewestShownBackButtonThatCouldBeTapped) {
    auto pressed = [this](const std::string& label) {
        auto b = Button::create();
        b->addClickEventListener([this, label](Ref*) { log.push_back(label); });
        b->setBackKeyEnabled(true);
        scene->addChild(b.get());
        // The scene holds the button, so this pointer is good until the button is removed.
        return b.get();
    };
    Button* screen = pressed("screen");
    Button* popup = pressed("popup");
    // Both buttons accept the key, and the one added later wins.
    EXPECT_TRUE(driver.pressBack());
    // A popup that cannot be tapped yet swallows the key rather than letting it reach the screen.
    popup->setTouchEnabled(false);
    // True means the key was consumed, not that a button was clicked; this press adds nothing to
    // the log.
    EXPECT_TRUE(driver.pressBack());
    popup->setVisible(false);
    // A hidden popup no longer blocks, so the press reaches the screen's button.
    EXPECT_TRUE(driver.pressBack());
    // This may free the popup, so the pointer is not used again.
    popup->removeFromParent();
    screen->setBackKeyEnabled(false);
    EXPECT_FALSE(driver.pressBack());
    // Three presses were consumed but two clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "screen"}));
}
