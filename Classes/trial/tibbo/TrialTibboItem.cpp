/*
 * Shows a ring in a board cell and takes it away once, either when a ball touches it or when it
 * steps down from the bottom row. Both ways out set taken_ first, leave the physics world and end
 * in a removal action. The sprite thus outlives its role for a moment, and callers use isTaken to
 * tell.
 */
#include "tibbo/TrialTibboItem.h"

#include "engine/action/Animate.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "tibbo/TrialTibboManager.h"
#include "tibbo/TrialTibboPhysicsObject.h"

engine::RefPtr<TrialTibboItem> TrialTibboItem::create(const engine::Vec2& cell) {
    return engine::makeRef<TrialTibboItem>(cell);
}

bool TrialTibboItem::init(const engine::Vec2& at) {
    if (!engine::Sprite::init("hall_blue_anime_10001.png")) return false;
    TrialTibboManager* m = TrialTibboManager::getInstance();
    cell = at;
    setName(m->itemObjectName);
    setScale(m->itemSize.width / m->itemImageSize.width);
    setPosition(m->getTilePoint(cell));
    setPhysicsBody(TrialTibboPhysicsObject::createItemBody(m->itemImageSize.width / 2).get());
    // A random start keeps the rings of a row from turning in step.
    const float delay = static_cast<float>(engine::Random::randomInt(1000, 9999)) / 10000.f;
    auto loop = engine::RepeatForever::create(engine::Animate::create(m->getItemAnimationVector().get()).get());
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), loop, nullptr).get());
    return true;
}

void TrialTibboItem::moveDown() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (taken_) return;  // already leaving
    // Rows count from 0, so with a bottomLineCount of 10 a ring in row 9 leaves instead of moving.
    // Setting taken_ stops a ball from collecting it during the fade.
    if (static_cast<int>(cell.y) == m->bottomLineCount - 1) {
        taken_ = true;
        if (getPhysicsBody()) getPhysicsBody()->removeFromWorld();
        runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::DelayTime::create(1.f),
                                           engine::RemoveSelf::create(), nullptr)
                      .get());
        return;
    }
    // The cell changes before the slide ends, so a ring hit on its way down already gives its new
    // cell to the extra ball.
    cell.y += 1;
    runAction(engine::MoveTo::create(m->tileDownDuration, m->getTilePoint(cell)).get());
}

void TrialTibboItem::getItem() {
    // Two balls can touch the ring before it is gone; the second call must not start a second
    // removal.
    if (taken_) return;
    taken_ = true;
    if (getPhysicsBody()) getPhysicsBody()->removeFromWorld();
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.f), engine::DelayTime::create(0.1f),
                                       engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create(), nullptr)
                  .get());
}
