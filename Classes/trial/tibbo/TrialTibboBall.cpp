/*
 * Moves a ball by a fixed step per frame, in two phases. In flight it adds its velocity, reflects
 * at the walls and top, and takes tile hits through bound. At the floor it reports its x through
 * floorCallback and starts rolling on the next update. The roll reads nextStartX from the manager,
 * so the first ball's callback has to set that value before returning.
 */
#include "tibbo/TrialTibboBall.h"

#include <cmath>

#include "tibbo/TibboEnums.h"
#include "tibbo/TrialTibboManager.h"
#include "tibbo/TrialTibboPhysicsObject.h"

engine::RefPtr<TrialTibboBall> TrialTibboBall::create(float angle) { return engine::makeRef<TrialTibboBall>(angle); }

bool TrialTibboBall::init(float angle) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (!engine::Sprite::init(m->getUseBallFileName())) return false;
    setName(m->ballObjectName);
    setScale(m->ballSize.width / m->ballImageSize.width);
    setPhysicsBody(TrialTibboPhysicsObject::createBallBody(m->ballSize.width / 2).get());
    velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * 20.f;
    scheduleUpdate();
    return true;
}

void TrialTibboBall::update(float) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    const engine::Size win = m->visibleSize();
    engine::Vec2 p = getPosition();
    if (isReturning) {
        const engine::Vec2 home(m->nextStartX, m->floorPointY);
        // A rolling step is 30 points, so snapping within 30 prevents overshoot: 75 points away
        // becomes 45, then 15, then home.
        if (std::hypot(p.x - home.x, p.y - home.y) <= 30.f) {
            setPosition(home);
            unscheduleUpdate();
            removeFromParent();
            return;
        }
        setPosition(p.x + (p.x > m->nextStartX ? -30.f : 30.f), m->floorPointY);
        return;
    }
    ++flightFrames;
    p = p + velocity;
    if (p.y <= m->floorPointY) p.y = m->floorPointY;
    const float margin = m->sideSpace + m->ballSize.width / 2;
    if (p.x <= margin) {
        p.x = margin;
        velocity.x = -velocity.x;
    } else if (p.x >= win.width - margin) {
        p.x = win.width - margin;
        velocity.x = -velocity.x;
    }
    // During its first ten frames a ball at the floor line is held there without counting as
    // landed.
    if (flightFrames > 10 && p.y <= m->floorPointY) {
        p.y = m->floorPointY;
        setPosition(p);
        isReturning = true;
        if (floorCallback) floorCallback(p.x);
        return;
    }
    const float top = win.height - m->topSpace - m->ballSize.height / 2;
    if (p.y >= top) {
        p.y = top;
        velocity.y = -velocity.y;
    }
    setPosition(p);
}

void TrialTibboBall::bound(int contactPoint) {
    switch (contactPoint) {
        // Setting the sign rather than flipping it keeps a repeated contact from undoing the
        // bounce: -12 becomes 12 and stays 12.
        case TibboContactUp: velocity.y = std::fabs(velocity.y); break;
        case TibboContactDown: velocity.y = -std::fabs(velocity.y); break;
        case TibboContactLeft: velocity.x = -std::fabs(velocity.x); break;
        case TibboContactRight: velocity.x = std::fabs(velocity.x); break;
        default: break;
    }
}
