/*
 * Builds a single showcase screen in init: text in two scripts, drawn bands, and boxes and a title
 * that move by themselves through repeating actions. After that the only input is touch: the
 * listener raises taps_ and rewrites the counter label, and tapCount exposes the same number. Text
 * is centred from the visible size, while the bands and boxes use fixed horizontal positions.
 */
#include "EngineDemoScene.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

RefPtr<EngineDemoScene> EngineDemoScene::create() { return makeRef<EngineDemoScene>(); }

bool EngineDemoScene::init() {
    if (!Scene::init()) return false;
    setName("EngineDemo");
    const Size vs = Director::getInstance()->getVisibleSize();
    addChild(LayerColor::create(Color4B(250, 244, 232, 255)), -10);

    auto title = Label::createWithSystemFont("Tessra engine", "sans", 48);
    title->setName("title");
    title->setTextColor(Color4B(109, 38, 15, 255));
    title->setPosition(Vec2(vs.width / 2, vs.height - 120));
    addChild(title);
    auto ja = Label::createWithSystemFont("タップしてね", "IPAGothic", 40);
    ja->setName("japanese");
    ja->setTextColor(Color4B(109, 38, 15, 255));
    ja->setPosition(Vec2(vs.width / 2, vs.height - 190));
    addChild(ja);

    auto bands = DrawNode::create();
    bands->setName("bands");
    const Color4F colours[] = {Color4F(0.2f, 0.78f, 0.86f, 1), Color4F(1, 0.45f, 0.62f, 1), Color4F(0.64f, 0.43f, 0.9f, 1)};
    for (int i = 0; i < 3; ++i) {
        // The bands start at 120, 10 and -100 from mid-height, and each rises 40 units from left
        // to right.
        float y = vs.height / 2 + 120 - i * 110.f;
        bands->drawSegment(Vec2(120, y), Vec2(520, y + 40), 30, colours[i]);
    }
    addChild(bands);

    for (int i = 0; i < 5; ++i) {
        // Over the five boxes red climbs from 60 to 220 and blue falls from 200 to 80, so both
        // stay within a colour byte.
        auto box = LayerColor::create(Color4B(60 + 40 * i, 120, 200 - 30 * i, 255), 80, 80);
        box->setName("box");
        box->setTag(i);
        box->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        box->setPosition(Vec2(100 + 110 * i, 260));
        // Each box turns slightly slower than the one before, from 2 s to 4 s a turn. The fade
        // runs alongside because it changes opacity, not rotation.
        box->runAction(RepeatForever::create(RotateBy::create(2.f + i * 0.5f, 360)));
        box->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(1.f, 90), FadeTo::create(1.f, 255), nullptr)));
        addChild(box);
    }
    auto counter = Label::createWithSystemFont("taps: 0", "sans", 32);
    counter->setName("counter");
    counter->setTextColor(Color4B(60, 60, 60, 255));
    counter->setPosition(Vec2(vs.width / 2, 120));
    addChild(counter);
    // The two moves cancel out, so the title returns to its starting height each cycle and does
    // not drift.
    auto bob = Sequence::create(EaseInOut::create(MoveBy::create(0.8f, Vec2(0, 20)), 2.f),
                                EaseInOut::create(MoveBy::create(0.8f, Vec2(0, -20)), 2.f), nullptr);
    title->runAction(RepeatForever::create(bob));

    auto listener = EventListenerTouchOneByOne::create();
    // The label is captured as a plain pointer; it stays valid while the scene keeps it as a
    // child. Returning true claims the touch.
    listener->onTouchBegan = [this, counter = counter.get()](Touch*, Event*) {
        ++taps_;
        counter->setString("taps: " + std::to_string(taps_));
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), this);
    return true;
}
