/*
 * Builds the bodies whose category and mask bits decide which pairs meet. With categories 1, 2 and
 * 4 for ball, tile and ring, a ball's masks are 2 | 4 = 6, while tiles and rings carry mask 1.
 * Balls therefore ignore each other, and tiles ignore rings. The bits come from the manager, so a
 * changed category reaches both sides of a pair.
 */
#include "tibbo/TrialTibboPhysicsObject.h"

#include "tibbo/TrialTibboManager.h"

engine::RefPtr<engine::PhysicsBody> TrialTibboPhysicsObject::createBallBody(float radius) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0, 0, 0));
    body->setRotationEnable(false);
    // The balls move themselves, so gravity must not pull them off their path.
    body->setGravityEnable(false);
    body->setDynamic(true);
    body->setCategoryBitmask(static_cast<uint32_t>(m->ballCategory));
    body->setCollisionBitmask(static_cast<uint32_t>(m->tileCategory | m->itemCategory));
    body->setContactTestBitmask(static_cast<uint32_t>(m->tileCategory | m->itemCategory));
    return body;
}

engine::RefPtr<engine::PhysicsBody> TrialTibboPhysicsObject::createTileBody() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // The box has the cell size of 108, not the 120 of the picture, whose border reaches beyond
    // the tile.
    auto body = engine::PhysicsBody::createBox(m->tileSize, engine::PhysicsMaterial(1, 1, 1));
    body->setRotationEnable(false);
    body->setDynamic(false);
    body->setCategoryBitmask(static_cast<uint32_t>(m->tileCategory));
    body->setCollisionBitmask(static_cast<uint32_t>(m->ballCategory));
    body->setContactTestBitmask(static_cast<uint32_t>(m->ballCategory));
    return body;
}

engine::RefPtr<engine::PhysicsBody> TrialTibboPhysicsObject::createItemBody(float radius) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0, 0, 0));
    body->setRotationEnable(false);
    body->setDynamic(false);
    body->setCategoryBitmask(static_cast<uint32_t>(m->itemCategory));
    body->setCollisionBitmask(static_cast<uint32_t>(m->ballCategory));
    body->setContactTestBitmask(static_cast<uint32_t>(m->ballCategory));
    return body;
}
