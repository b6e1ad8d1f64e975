// The reward-points popup alone: its parts, the panel bounds, the outside-touch rule while
// shown and hidden, the fades and the three buttons' call-backs.
#include "RakutenRewardLayer.h"
#include "TitleTestSupport.h"
#include "TouchPanel.h"
#include "engine/scene/Sprite.h"

using namespace titletest;

namespace {

// Each callback adds its word to calls, so one comparison checks which callbacks ran, how often
// and in what order.
class RewardLayerTest : public TitleTest {
protected:
    // The scene owns the layer once it is added, and the fixture holds the scene, so the plain
    // pointer returned stays good for the test.
    RakutenRewardLayer* makeLayer() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        auto layer = RakutenRewardLayer::create();
        scene->addChild(layer.get());
        layer->firstButtonCallback = [this] { calls.push_back("first"); };
        layer->secondButtonCallback = [this] { calls.push_back("second"); };
        layer->closeCallback = [this] { calls.push_back("close"); };
        return layer.get();
    }
    // Counts the effects played since the start of the test; clearing calls does not set it back.
    static size_t clicks() { return audio()->callsNamed("playEffect").size(); }
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::string> calls;
};

TEST_F(RewardLayerTest, PartsInOrderButtonsHiddenUntilShown) {
    RakutenRewardLayer* layer = makeLayer();
    EXPECT_EQ(layer->getName(), Common::rakutenLayerName);
    const auto& kids = layer->getChildren();
    // Fatal, because the lines below index six children.
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids[0].get(), layer->backgroundImage);
    EXPECT_EQ(kids[1].get(), layer->popupImage);
    EXPECT_EQ(kids[2].get(), layer->firstButton);
    EXPECT_EQ(kids[3].get(), layer->secondButton);
    EXPECT_EQ(kids[4].get(), layer->closeButton);
    EXPECT_EQ(kids[5].get(), layer->touchPanel);
    EXPECT_EQ(layer->backgroundImage->getPosition(), Vec2(320, 568));
    // The scales are 640 / 10 and 1136 / 10, and the position is the middle of that same screen
    // area.
    EXPECT_FLOAT_EQ(layer->backgroundImage->getScaleX(), 64.f);
    EXPECT_FLOAT_EQ(layer->backgroundImage->getScaleY(), 113.6f);
    EXPECT_EQ(layer->firstButton->getPosition(), Vec2(320, 538));
    EXPECT_EQ(layer->secondButton->getPosition(), Vec2(320, 438));
    EXPECT_EQ(layer->closeButton->getPosition(), Vec2(523, 777));
    EXPECT_TRUE(layer->backgroundImage->isVisible());
    EXPECT_TRUE(layer->popupImage->isVisible());
    EXPECT_FALSE(layer->isShown);
    for (engine::Button* b : {layer->firstButton, layer->secondButton, layer->closeButton}) {
        EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(b->isTouchEnabled());
    }
    // The fade changes the layer's own opacity. Without cascading, the children would stay fully
    // opaque while the layer fades.
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    EXPECT_TRUE(layer->firstButton->isCascadeOpacityEnabled());
}

TEST_F(RewardLayerTest, PanelBoundsCountAsInside) {
    RakutenRewardLayer* layer = makeLayer();
    // The panel is centred on (320, 568), 487 wide and 454 high: x from 76.5 to 563.5 and y from
    // 341 to 795. Points on the edge count as inside, and a tenth beyond it is outside.
    const struct {
        Vec2 p;
        bool outside;
    } cases[] = {{{320, 568}, false},         {{563.5f, 568}, false},  {{76.5f, 568}, false},
                 {{320, 795}, false},          {{320, 341}, false},     {{563.5f, 795}, false},
                 {{563.6f, 568}, true},        {{76.4f, 568}, true},    {{320, 795.1f}, true},
                 {{320, 340.9f}, true},        {{0, 0}, true},          {{150, 1071}, true}};
    for (const auto& c : cases) EXPECT_EQ(layer->isTouchedOutOfPopup(c.p), c.outside) << c.p.x << "," << c.p.y;
}

TEST_F(RewardLayerTest, HiddenPopupIgnoresEveryTouch) {
    RakutenRewardLayer* layer = makeLayer();
    // This point is outside the panel and would ask for a close if the popup were shown.
    driver.tap({10, 10});
    driver.tap(centreOf(layer->firstButton));
    driver.tap(centreOf(layer->closeButton));
    EXPECT_TRUE(calls.empty());
}

TEST_F(RewardLayerTest, ShownPopupFadesInAndCloseIsAskedOnEveryOutsideTouchAndMove) {
    RakutenRewardLayer* layer = makeLayer();
    layer->setRakutenButtonVisible(true);
    EXPECT_TRUE(layer->isShown);
    // Showing starts from fully transparent, and the opacity then rises over the following frames.
    EXPECT_EQ(layer->getOpacity(), 0);
    // Just long enough for the fade to have ended.
    driver.advance(0.36);
    EXPECT_EQ(layer->getOpacity(), 255);
    for (engine::Button* b : {layer->firstButton, layer->secondButton, layer->closeButton}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(b->isTouchEnabled());
    }

    driver.tap({563.5f, 568});  // on the edge: inside
    EXPECT_TRUE(calls.empty());
    driver.touchBegan({30, 30});
    driver.touchMoved({40, 30});
    driver.touchMoved({50, 30});
    driver.touchEnded({50, 30});
    // One close for the touch and one for each of the two moves; lifting the finger adds none. The
    // owner has to cope with being asked more than once.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "close", "close"}));

    layer->setRakutenButtonVisible(false);
    EXPECT_FALSE(layer->isShown);
    // The panel picture goes at once, although the layer's fade has only begun.
    EXPECT_FALSE(layer->popupImage->isVisible());
    EXPECT_TRUE(layer->backgroundImage->isVisible()) << "it fades out with the layer";
    driver.advance(0.36);
    EXPECT_EQ(layer->getOpacity(), 0);
    for (engine::Button* b : {layer->firstButton, layer->secondButton, layer->closeButton}) {
        EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(b->isTouchEnabled());
    }
    driver.tap({30, 30});
    // Still the three from before: once hidden, the popup no longer reacts to touches outside it.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RewardLayerTest, ButtonsClickOnPressAndActOnReleaseInside) {
    RakutenRewardLayer* layer = makeLayer();
    layer->setRakutenButtonVisible(true);
    driver.advance(0.4);
    driver.tap(centreOf(layer->firstButton));
    driver.tap(centreOf(layer->secondButton));
    driver.tap(centreOf(layer->closeButton));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "close"}));
    EXPECT_EQ(clicks(), 3u);
    for (const auto& c : audio()->callsNamed("playEffect")) EXPECT_EQ(c.file, SoundManager::ButtonSE);

    // Pressed, then released off the button (still on the panel): nothing.
    calls.clear();
    driver.touchBegan(centreOf(layer->firstButton));
    // Off the button but within the panel's 341 to 795, so the outside rule cannot add a close and
    // blur the result.
    driver.touchMoved({320, 700});
    driver.touchEnded({320, 700});
    EXPECT_TRUE(calls.empty());
    // Three earlier taps and this press: the sound belongs to the press, so it has played even
    // though the action was dropped.
    EXPECT_EQ(clicks(), 4u);
}

TEST_F(RewardLayerTest, UnsetCallbacksOnlyClick) {
    RakutenRewardLayer* layer = makeLayer();
    layer->firstButtonCallback = nullptr;
    layer->closeCallback = nullptr;
    layer->setRakutenButtonVisible(true);
    driver.advance(0.4);
    driver.tap(centreOf(layer->firstButton));
    driver.tap({5, 5});
    EXPECT_TRUE(calls.empty());
    // The button still sounds without a callback. The touch outside makes no sound, so the count
    // is one and not two.
    EXPECT_EQ(clicks(), 1u);
}

}  // namespace
