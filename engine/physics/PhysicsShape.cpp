/*
 * Stores unscaled geometry and material; fixtures_ stays empty until PhysicsWorld::createFixtures
 * fills it for a Box2D body.
 */
#include "engine/physics/PhysicsShape.h"

namespace engine {

PhysicsShape::PhysicsShape(PhysicsBody* body, Type type, const Size& size, float radius, const Vec2& offset,
                           const PhysicsMaterial& material)
    : body_(body), type_(type), size_(size), radius_(radius), offset_(offset), material_(material) {}

}  // namespace engine
