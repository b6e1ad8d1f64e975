/*
 * Keeps a physics body's shapes and settings, and mirrors them into a Box2D body while one exists.
 * Each setter stores its value first, so settings can be made before the body enters a world. Code
 * that touches fixtures relies on world_ being set whenever b2body_ is. Leaving a world goes
 * through a removal request to that world.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr float kPtm = PhysicsWorld::PTM_RATIO;

// Drops the sign of a mirrored scale and replaces a near-zero one by 1, so the result is always
// positive: -2 gives 2, 0 gives 1.
float attachScale(float s) {
    const float a = std::fabs(s);
    return a > 1e-6f ? a : 1.f;
}
}  // namespace

RefPtr<PhysicsBody> PhysicsBody::create() { return makeRef<PhysicsBody>(); }

RefPtr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    RefPtr<PhysicsBody> b = create();
    b->addCircle(radius, material, offset);
    return b;
}

RefPtr<PhysicsBody> PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    RefPtr<PhysicsBody> b = create();
    b->addBox(size, material, offset);
    return b;
}

RefPtr<PhysicsBody> PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float /*border*/,
                                               const Vec2& offset) {
    RefPtr<PhysicsBody> b = create();
    b->addEdgeBox(size, material, offset);
    return b;
}

PhysicsBody::~PhysicsBody() = default;

// The body owns the returned shape, and the pointer stays valid as shapes_ grows because each
// shape has its own allocation. If the Box2D body already exists, fixtures are made at once with
// the ratios now applied to it, then the mass is reset to account for them.
PhysicsShape* PhysicsBody::addCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    shapes_.push_back(std::make_unique<PhysicsShape>(this, PhysicsShape::Type::CIRCLE, Size::ZERO, radius, offset, material));
    PhysicsShape* s = shapes_.back().get();
    if (b2body_) {
        world_->createFixtures(s, appliedRatioX_, appliedRatioY_);
        PhysicsWorld::resetMass(b2body_);
    }
    return s;
}

PhysicsShape* PhysicsBody::addBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    shapes_.push_back(std::make_unique<PhysicsShape>(this, PhysicsShape::Type::BOX, size, 0.f, offset, material));
    PhysicsShape* s = shapes_.back().get();
    if (b2body_) {
        world_->createFixtures(s, appliedRatioX_, appliedRatioY_);
        PhysicsWorld::resetMass(b2body_);
    }
    return s;
}

PhysicsShape* PhysicsBody::addEdgeBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    shapes_.push_back(std::make_unique<PhysicsShape>(this, PhysicsShape::Type::EDGE_BOX, size, 0.f, offset, material));
    PhysicsShape* s = shapes_.back().get();
    if (b2body_) {
        world_->createFixtures(s, appliedRatioX_, appliedRatioY_);
        PhysicsWorld::resetMass(b2body_);
    }
    return s;
}

void PhysicsBody::setNode(Node* node) {
    // Setting the same node again changes nothing, not even the recorded scales.
    if (node_ == node) return;
    // Leaves the old node's world now; the next step places it for the new node.
    if (world_) world_->requestRemoval(this);
    node_ = node;
    if (node) {
        // The scale is sampled at attachment; passing null keeps the previous sample.
        attachScaleX_ = attachScale(node->getScaleX());
        attachScaleY_ = attachScale(node->getScaleY());
    }
}

void PhysicsBody::setDynamic(bool dynamic) {
    dynamic_ = dynamic;
    if (b2body_) {
        b2body_->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
        // SetType makes Box2D recompute the mass from the fixtures, so this must come after it.
        PhysicsWorld::resetMass(b2body_);
    }
}

void PhysicsBody::refilter() {
    // Box2D keeps its earlier filtering decision for existing contacts until a fixture is flagged,
    // so without this a new mask would miss pairs already in contact.
    for (auto& s : shapes_)
        for (b2Fixture* f : s->fixtures_) f->Refilter();
}

void PhysicsBody::setCategoryBitmask(uint32_t mask) {
    category_ = mask;
    refilter();
}

void PhysicsBody::setCollisionBitmask(uint32_t mask) {
    collision_ = mask;
    refilter();
}

void PhysicsBody::setContactTestBitmask(uint32_t mask) {
    contactTest_ = mask;
    refilter();
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotationEnabled_ = enable;
    if (b2body_) b2body_->SetFixedRotation(!enable);
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravityEnabled_ = enable;
    if (b2body_) b2body_->SetGravityScale(enable ? 1.f : 0.f);
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    velocity_ = velocity;
    // Callers use engine units per second and Box2D uses metres, hence the division; with a ratio
    // of 32, a speed of 64 would become 2.
    if (b2body_) b2body_->SetLinearVelocity(b2Vec2(velocity.x / kPtm, velocity.y / kPtm));
}

Vec2 PhysicsBody::getVelocity() const {
    // Before a Box2D body exists this is the last velocity set; afterwards it is the simulated
    // one, which collisions and gravity may have changed.
    if (!b2body_) return velocity_;
    const b2Vec2 v = b2body_->GetLinearVelocity();
    return Vec2(v.x * kPtm, v.y * kPtm);
}

void PhysicsBody::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling asks the world to drop the body, while enabling only sets the flag.
    if (!enabled && world_) world_->requestRemoval(this);
}

}  // namespace engine
