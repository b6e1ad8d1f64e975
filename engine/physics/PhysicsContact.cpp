/*
 * Resolves a contact's bodies and nodes through its shapes on each call rather than storing them,
 * so a node detached after the contact was queued reads as null.
 */
#include "engine/physics/PhysicsContact.h"

#include <utility>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

PhysicsContact::PhysicsContact(PhysicsShape* a, PhysicsShape* b, const Vec2& normal, std::vector<Vec2> points)
    : shapeA_(a), shapeB_(b), normal_(normal), points_(std::move(points)) {}

// Null shapes give a null body, and a null body a null node.
PhysicsBody* PhysicsContact::getBodyA() const { return shapeA_ ? shapeA_->getBody() : nullptr; }
PhysicsBody* PhysicsContact::getBodyB() const { return shapeB_ ? shapeB_->getBody() : nullptr; }
Node* PhysicsContact::getNodeA() const { return getBodyA() ? getBodyA()->getNode() : nullptr; }
Node* PhysicsContact::getNodeB() const { return getBodyB() ? getBodyB()->getNode() : nullptr; }

}  // namespace engine
