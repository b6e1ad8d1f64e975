#pragma once
// One beginning contact between two shapes, handed to contact-begin callbacks
// after the world step. The normal points from shape A towards shape B.
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;
class PhysicsBody;
class PhysicsShape;

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, const Vec2& normal, std::vector<Vec2> points);

    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }
    PhysicsBody* getBodyA() const;
    PhysicsBody* getBodyB() const;
    // The bodies' nodes; nullptr when a node has gone.
    Node* getNodeA() const;
    Node* getNodeB() const;
    // Unit vector from A towards B, in world (design) space.
    const Vec2& getNormal() const { return normal_; }
    // Contact points in world design points (one or two).
    const std::vector<Vec2>& getContactPoints() const { return points_; }

private:
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
    Vec2 normal_;
    std::vector<Vec2> points_;
};

}  // namespace engine
