// Frame update cost of 2,000 sprites, each running a move, a rotation and a
// fading sequence, on the headless director (no drawing).
#include <benchmark/benchmark.h>

#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

static void BM_Update2000Sprites(benchmark::State& state) {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto s = Sprite::create();
        s->setPosition(Vec2(static_cast<float>(i % 640), static_cast<float>(i % 1136)));
        s->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
        s->runAction(RepeatForever::create(RotateBy::create(1.f, 360)));
        s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.3f, 80), FadeTo::create(0.3f, 255), nullptr)));
        scene->addChild(s.get());
    }
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(1.f / 60.f);
    // The reported time per iteration is the time of one frame.
    scene.reset();
    Director::destroyInstance();
}
BENCHMARK(BM_Update2000Sprites)->Arg(2000)->Unit(benchmark::kMicrosecond);
