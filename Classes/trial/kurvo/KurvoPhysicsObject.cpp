/*
 * Makes the bodies for balls, tiles and items, with masks that pair a ball with a tile or an item.
 * Two balls are not paired, nor are tiles and items.
 */
#include "KurvoPhysicsObject.h"

#include "TrialKurvoCommon.h"

engine::RefPtr<engine::PhysicsBody> KurvoPhysicsObject::createBallBody(float radius) {
    auto body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0.f, 0.f, 0.f));
    body->setCategoryBitmask(TrialKurvoCommon::BALL_BITMASK);
    body->setCollisionBitmask(TrialKurvoCommon::TILE_BITMASK | TrialKurvoCommon::ITEM_BITMASK);
    // Tiles and items name the ball in their own masks too; a change to the pairing has to be made
    // on both sides.
    body->setContactTestBitmask(TrialKurvoCommon::TILE_BITMASK | TrialKurvoCommon::ITEM_BITMASK);
    body->setDynamic(true);
    body->setRotationEnable(false);
    // KurvoBall sets its own position and rotation from its velocity, so gravity or spin from the
    // world would work against it.
    body->setGravityEnable(false);
    return body;
}

engine::RefPtr<engine::PhysicsBody> KurvoPhysicsObject::createTileBody() {
    auto body = engine::PhysicsBody::createBox(TrialKurvoCommon::SetTileSize, engine::PhysicsMaterial(1.f, 1.f, 1.f));
    body->setCategoryBitmask(TrialKurvoCommon::TILE_BITMASK);
    body->setCollisionBitmask(TrialKurvoCommon::BALL_BITMASK);
    body->setContactTestBitmask(TrialKurvoCommon::BALL_BITMASK);
    // A tile moves with its layer, so the world must not push it when a ball hits.
    body->setDynamic(false);
    body->setRotationEnable(false);
    return body;
}

engine::RefPtr<engine::PhysicsBody> KurvoPhysicsObject::createItemBody(float radius) {
    auto body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0.f, 0.f, 0.f));
    body->setCategoryBitmask(TrialKurvoCommon::ITEM_BITMASK);
    body->setCollisionBitmask(TrialKurvoCommon::BALL_BITMASK);
    body->setContactTestBitmask(TrialKurvoCommon::BALL_BITMASK);
    body->setDynamic(false);
    body->setRotationEnable(false);
    return body;
}
