/*
 * Animates an extra ball in two separate stages. Creation starts the hop and the drop, ending in
 * landedCallback; recover later starts the roll, ending in collectedCallback and removal. Between
 * them the ball rests on the floor until its owner calls recover.
 */
#include "tibbo/TrialTibboItemBall.h"

#include <cmath>

#include "engine/action/CallFunc.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "tibbo/TrialTibboManager.h"

engine::RefPtr<TrialTibboItemBall> TrialTibboItemBall::create(const engine::Vec2& cell) {
    return engine::makeRef<TrialTibboItemBall>(cell);
}

bool TrialTibboItemBall::init(const engine::Vec2& cell) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (!engine::Sprite::init("Tibbo_ball_aqua.png")) return false;
    setName(m->itemBallName);
    setScale(m->ballSize.width / m->ballImageSize.width);
    const engine::Vec2 from = m->getTilePoint(cell);
    setPosition(from);
    const float top = from.y + 50.f;
    // Dividing the distance by 800 keeps the average speed equal for high and low rings: a fall of
    // 320 points takes 0.4 s.
    const float fall = std::fabs(top - m->floorPointY);
    runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveBy::create(0.2f, engine::Vec2(0, 50)).get()),
        engine::EaseSineIn::create(engine::MoveTo::create(fall / 800.f, engine::Vec2(from.x, m->floorPointY)).get()),
        engine::CallFunc::create([this] {
            if (landedCallback) landedCallback();
        }),
        nullptr).get());
    return true;
}

void TrialTibboItemBall::recover() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Also cuts short a ball that is still dropping, in which case landedCallback is not called
    // for it.
    stopAllActions();
    setTexture(m->getUseBallFileName());
    const engine::Vec2 to(m->nextStartX, m->floorPointY);
    const engine::Vec2 p = getPosition();
    // nextStartX must be final by now, because the target is read once. A roll of 250 points takes
    // 0.25 s.
    const float distance = std::hypot(to.x - p.x, to.y - p.y);
    runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(distance / 1000.f, to).get()),
        engine::CallFunc::create([this] {
            if (collectedCallback) collectedCallback();
        }),
        engine::RemoveSelf::create(), nullptr).get());
}
