#pragma once
// A body that follows its node: while the node is in a screen with a physics
// world, the world places the body at the node's anchor point (world position,
// rotation and scale) before every step and reports the contacts it makes.
// Nodes are moved by the game, never by the physics.
//
// Contacts: a pair is reported when (A.category & B.contactTest) != 0 or
// (B.category & A.contactTest) != 0, and only when at least one of the two
// bodies is dynamic. Collision masks (both ways, A.category & B.collision and
// B.category & A.collision) decide whether the pair is resolved as a collision.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

class b2Body;

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    static RefPtr<PhysicsBody> create();
    static RefPtr<PhysicsBody> createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                            const Vec2& offset = Vec2::ZERO);
    static RefPtr<PhysicsBody> createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                         const Vec2& offset = Vec2::ZERO);
    // Four thin walls around a rectangle centred on the node (border is kept for
    // callers' bookkeeping; the walls have no thickness). Usually static.
    static RefPtr<PhysicsBody> createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                             float border = 1.f, const Vec2& offset = Vec2::ZERO);
    bool init() { return true; }
    ~PhysicsBody() override;

    PhysicsShape* addCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                            const Vec2& offset = Vec2::ZERO);
    PhysicsShape* addBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                         const Vec2& offset = Vec2::ZERO);
    PhysicsShape* addEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                             const Vec2& offset = Vec2::ZERO);
    const std::vector<std::unique_ptr<PhysicsShape>>& getShapes() const { return shapes_; }
    PhysicsShape* getFirstShape() const { return shapes_.empty() ? nullptr : shapes_.front().get(); }

    // Dynamic by default; Box2D pairs nothing with two static bodies.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }

    void setCategoryBitmask(uint32_t mask);
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t mask);
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t mask);
    uint32_t getContactTestBitmask() const { return contactTest_; }

    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotationEnabled_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravityEnabled_; }
    // Points per second. Kept for collision solving only: it never moves the node.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;

    // A disabled body stays attached to its node but is out of the world until
    // enabled again. removeFromWorld() is setEnabled(false); safe inside a
    // contact callback (the body is taken out after the step).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void removeFromWorld() { setEnabled(false); }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    Node* getNode() const { return node_; }
    // The world the body is in now, nullptr when it is out.
    PhysicsWorld* getWorld() const { return world_; }
    // World position (design points) where the body was last placed.
    const Vec2& getPosition() const { return position_; }

private:
    friend class Node;
    friend class PhysicsWorld;

    // Called by Node::setPhysicsBody and by the node's destructor.
    void setNode(Node* node);
    void refilter();

    std::vector<std::unique_ptr<PhysicsShape>> shapes_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    b2Body* b2body_ = nullptr;
    bool dynamic_ = true;
    bool enabled_ = true;
    bool rotationEnabled_ = true;
    bool gravityEnabled_ = true;
    uint32_t category_ = 0xFFFFFFFFu;
    uint32_t collision_ = 0xFFFFFFFFu;
    uint32_t contactTest_ = 0;
    int tag_ = 0;
    Vec2 velocity_;
    Vec2 position_;
    // Shapes are sized for the node's own scale when it was attached; later
    // changes of the node's world scale scale them by the ratio.
    float attachScaleX_ = 1.f, attachScaleY_ = 1.f;
    float appliedRatioX_ = 1.f, appliedRatioY_ = 1.f;
    unsigned seenMark_ = 0;
    bool removalPending_ = false;
};

}  // namespace engine
