/*
 * Finds contacts by copying node transforms into a Box2D world and stepping it. In step(),
 * syncBodies walks the scene tree and creates, moves, resizes or destroys Box2D bodies; the Bridge
 * hooks then queue new contacts in pending_ while Box2D runs; dispatchContacts hands them to the
 * callbacks, and flushRemovals destroys bodies that were asked to leave meanwhile. The stepping_
 * flag decides whether requestRemoval destroys at once or queues. reported_ and ignored_ are keyed
 * by Box2D contact and must lose an entry when its contact ends.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kPtm = PhysicsWorld::PTM_RATIO;
// Shapes scaled towards nothing keep a sliver so Box2D's mass code stays valid.
constexpr float kMinExtent = 0.001f;

// Divides by 32, so 64 points become 2 m; velocities and gravity scale the same way.
b2Vec2 toMetres(const Vec2& p) { return b2Vec2(p.x / kPtm, p.y / kPtm); }
Vec2 toPoints(const b2Vec2& p) { return Vec2(p.x * kPtm, p.y * kPtm); }

PhysicsShape* shapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }

// One direction is enough: with A category 1, contactTest 2 and B category 2, contactTest 0, the
// first test gives 0 but the second gives 2, so the pair is reported.
bool reportable(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.getCategoryBitmask() & b.getContactTestBitmask()) != 0 ||
           (b.getCategoryBitmask() & a.getContactTestBitmask()) != 0;
}

// Both directions must agree, unlike in reportable(): one mask that leaves out the other's
// category turns the response off.
bool collides(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.getCategoryBitmask() & b.getCollisionBitmask()) != 0 &&
           (b.getCategoryBitmask() & a.getCollisionBitmask()) != 0;
}

// The four corners of a rectangle, counter-clockwise from the bottom left, in metres.
void corners(const PhysicsShape* s, float rx, float ry, b2Vec2 out[4]) {
    // Half extents: a 64-point width at ratio 1 gives 64 / 2 / 32 = 1 m.
    const float hw = std::max(s->getSize().width * rx / 2.f / kPtm, kMinExtent);
    const float hh = std::max(s->getSize().height * ry / 2.f / kPtm, kMinExtent);
    const b2Vec2 c = toMetres(Vec2(s->getOffset().x * rx, s->getOffset().y * ry));
    out[0] = c + b2Vec2(-hw, -hh);
    out[1] = c + b2Vec2(hw, -hh);
    out[2] = c + b2Vec2(hw, hh);
    out[3] = c + b2Vec2(-hw, hh);
}
}  // namespace

// Box2D's hooks: the pair filter (contact-test or collision masks), the queue of
// beginning contacts, and switching off collision response where masks say so.
class PhysicsWorld::Bridge : public b2ContactListener, public b2ContactFilter {
public:
    explicit Bridge(PhysicsWorld* world) : world_(world) {}

    // Box2D asks this before it creates a contact, so pairs that are only to be reported must pass
    // too; PreSolve then switches off their response.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const PhysicsShape* a = shapeOf(fa);
        const PhysicsShape* b = shapeOf(fb);
        if (!a || !b) return false;
        return reportable(*a->getBody(), *b->getBody()) || collides(*a->getBody(), *b->getBody());
    }

    // Box2D calls PreSolve on every step for every touching pair, right after
    // BeginContact for a new one. Reporting from here also catches a touching
    // pair whose masks have just started to allow a report.
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (!reportable(*a->getBody(), *b->getBody())) {
            // Forgetting the pair lets it be reported again if the masks later allow it while it
            // still touches.
            world_->reported_.erase(c);
        } else if (world_->reported_.insert(c).second) {
            // First sighting of the pair. The geometry is copied now because callbacks run after
            // the step, when the solver may have moved the bodies.
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            std::vector<Vec2> points;
            for (int i = 0; i < c->GetManifold()->pointCount; ++i) points.push_back(toPoints(wm.points[i]));
            world_->pending_.push_back(
                {a->getBody(), b->getBody(), a, b, Vec2(wm.normal.x, wm.normal.y), std::move(points), c});
        }
        // Box2D enables a contact again at each update, so this is repeated on every step the pair
        // touches.
        if (!collides(*a->getBody(), *b->getBody()) || world_->ignored_.count(c)) c->SetEnabled(false);
    }

    // Box2D may reuse a contact's address, so a stale entry would silence or disable an unrelated
    // pair.
    void EndContact(b2Contact* c) override {
        world_->reported_.erase(c);
        world_->ignored_.erase(c);
    }

private:
    PhysicsWorld* world_;
};

RefPtr<PhysicsWorld> PhysicsWorld::create(Scene* scene) { return makeRef<PhysicsWorld>(scene); }

bool PhysicsWorld::init(Scene* scene) {
    scene_ = scene;
    world_ = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
    bridge_ = std::make_unique<Bridge>(this);
    world_->SetContactListener(bridge_.get());
    world_->SetContactFilter(bridge_.get());
    // Bodies are placed, not simulated: a resting ball must still see contacts,
    // and sweeping between placements would invent contacts that never happened.
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(false);
    return true;
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies can outlive the world through other references, so their pointers into it are cleared
    // first.
    for (auto& b : bodies_) {
        b->b2body_ = nullptr;
        b->world_ = nullptr;
        b->removalPending_ = false;
        for (auto& s : b->shapes_) s->fixtures_.clear();
    }
    for (auto& b : removals_) b->removalPending_ = false;
    // Reset by hand so that the Box2D world goes while bridge_, its listener and filter, still
    // exists; member order would destroy bridge_ first.
    world_.reset();
}

void PhysicsWorld::detachScene() {
    // With scene_ null, isInScene() fails for every node, so a dispatch in progress skips its
    // remaining contacts and later steps place no bodies.
    scene_ = nullptr;
    callbacks_.clear();
    // A copy, because requestRemoval may erase from bodies_ during the loop.
    std::vector<PhysicsBody*> all = getAllBodies();
    for (PhysicsBody* b : all) requestRemoval(b);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    gravity_ = gravity;
    world_->SetGravity(toMetres(gravity));
}

std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const {
    std::vector<PhysicsBody*> out;
    out.reserve(bodies_.size());
    for (const auto& b : bodies_) out.push_back(b.get());
    return out;
}

void PhysicsWorld::setContactBeginCallback(ContactCallback fn, Node* owner) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [owner](const Callback& c) { return c.owner == owner; });
    // Replacing keeps the callback's place in the calling order. A null owner is a slot of its
    // own.
    if (it != callbacks_.end()) {
        if (fn)
            it->fn = std::move(fn);
        else
            callbacks_.erase(it);
    } else if (fn) {
        callbacks_.push_back({owner, owner == scene_ ? nullptr : RefPtr<Node>(owner), std::move(fn)});
    }
}

void PhysicsWorld::step(float dt) {
    if (stepping_) return;  // a step from inside a callback would re-enter Box2D
    // A callback may drop the last outside reference to this world.
    RefPtr<PhysicsWorld> keep(this);
    syncBodies();
    stepping_ = true;
    // 8 velocity and 3 position iterations. Where the solver moves a body, the next placeBody puts
    // it back on its node.
    world_->Step(dt, 8, 3);
    dispatchContacts();
    flushRemovals();
    stepping_ = false;
}

// --- bodies follow nodes ---

void PhysicsWorld::syncBodies() {
    // 0 is the initial mark of a body not yet placed, so the counter skips it when it wraps.
    if (++mark_ == 0) mark_ = 1;
    if (scene_) syncNode(scene_, AffineTransform());
    // Collected first, since destroyB2Body erases from bodies_.
    std::vector<PhysicsBody*> gone;
    for (const auto& b : bodies_)
        if (b->seenMark_ != mark_) gone.push_back(b.get());
    for (PhysicsBody* b : gone) destroyB2Body(b);
}

void PhysicsWorld::syncNode(Node* node, const AffineTransform& parentTransform) {
    const AffineTransform t = parentTransform.concat(node->getNodeToParentTransform());
    PhysicsBody* body = node->getPhysicsBody();
    if (body && body->enabled_) placeBody(body, node, t);
    for (const auto& child : node->getChildren()) syncNode(child.get(), t);
}

void PhysicsWorld::placeBody(PhysicsBody* body, Node* node, const AffineTransform& t) {
    // The other world lets go at once unless it is stepping; in that case the body is tried again
    // in the next sync.
    if (body->world_ && body->world_ != this) body->world_->requestRemoval(body);
    if (body->world_ && body->world_ != this) return;  // still leaving the other world
    body->seenMark_ = mark_;
    const Vec2 pos = t.apply(node->getAnchorPointInPoints());
    const float angle = std::atan2(t.b, t.a);  // counter-clockwise, as Box2D wants
    // Length of the transformed x axis relative to the scale at attachment: attached at 2 and now
    // at 3 gives 1.5.
    const float rx = std::hypot(t.a, t.b) / body->attachScaleX_;
    const float ry = std::hypot(t.c, t.d) / body->attachScaleY_;
    body->position_ = pos;
    if (!body->b2body_) {
        createB2Body(body, pos, angle, rx, ry);
        return;
    }
    b2Body* b2 = body->b2body_;
    bool force = false;
    // Compared with the last applied ratio, not the last step's, so slow scaling adds up until it
    // passes the threshold.
    if (std::fabs(rx - body->appliedRatioX_) > 1e-4f || std::fabs(ry - body->appliedRatioY_) > 1e-4f) {
        // Resize in place: new fixtures would end the pair and begin it again.
        for (auto& s : body->shapes_) resizeFixtures(s.get(), rx, ry);
        body->appliedRatioX_ = rx;
        body->appliedRatioY_ = ry;
        resetMass(b2);
        force = true;  // SetTransform refreshes the broad-phase boxes
    }
    const b2Vec2 p = toMetres(pos);
    if (force || b2->GetPosition() != p || b2->GetAngle() != angle) b2->SetTransform(p, angle);
}

void PhysicsWorld::createB2Body(PhysicsBody* body, const Vec2& position, float angle, float rx, float ry) {
    b2BodyDef def;
    def.type = body->dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.position = toMetres(position);
    def.angle = angle;
    def.fixedRotation = !body->rotationEnabled_;
    def.gravityScale = body->gravityEnabled_ ? 1.f : 0.f;
    def.linearVelocity = toMetres(body->velocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    // Must be set before createFixtures, which reads b2body_ through the shape.
    body->b2body_ = world_->CreateBody(&def);
    body->world_ = this;
    body->appliedRatioX_ = rx;
    body->appliedRatioY_ = ry;
    for (auto& s : body->shapes_) createFixtures(s.get(), rx, ry);
    resetMass(body->b2body_);
    bodies_.push_back(body);
}

void PhysicsWorld::resetMass(b2Body* body) {
    // Needed after a resize, since Box2D is not told when a shape is changed through its pointer.
    body->ResetMassData();
    // Box2D 2.4 leaves a dynamic body without dense fixtures at zero mass, which
    // the solver treats as immovable; the balls are massless by design.
    if (body->GetType() == b2_dynamicBody && body->GetMass() <= 0.f) {
        b2MassData md;
        md.mass = 1.f;
        md.center = b2Vec2_zero;
        md.I = 0.f;
        body->SetMassData(&md);
    }
}

void PhysicsWorld::createFixtures(PhysicsShape* shape, float rx, float ry) {
    b2FixtureDef fd;
    fd.density = shape->getMaterial().density;
    fd.friction = shape->getMaterial().friction;
    fd.restitution = shape->getMaterial().restitution;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(shape);
    b2Body* b2 = shape->getBody()->b2body_;
    switch (shape->getType()) {
        case PhysicsShape::Type::CIRCLE: {
            b2CircleShape c;
            // A circle cannot become an ellipse, so it takes the mean ratio: radius 16 at ratios 1
            // and 3 gives 16 * 4 / 2 / 32 = 1 m.
            c.m_radius = std::max(shape->getRadius() * (rx + ry) / 2.f / kPtm, kMinExtent);
            c.m_p = toMetres(Vec2(shape->getOffset().x * rx, shape->getOffset().y * ry));
            fd.shape = &c;
            // CreateFixture clones the shape, so the local one may go out of scope.
            shape->fixtures_.push_back(b2->CreateFixture(&fd));
            break;
        }
        case PhysicsShape::Type::BOX: {
            b2Vec2 v[4];
            corners(shape, rx, ry, v);
            b2PolygonShape p;
            // Turns the corners back into half extents and a centre, the midpoint of two opposite
            // corners.
            p.SetAsBox((v[1].x - v[0].x) / 2.f, (v[3].y - v[0].y) / 2.f, 0.5f * (v[0] + v[2]), 0.f);
            fd.shape = &p;
            shape->fixtures_.push_back(b2->CreateFixture(&fd));
            break;
        }
        case PhysicsShape::Type::EDGE_BOX: {
            b2Vec2 v[4];
            corners(shape, rx, ry, v);
            for (int i = 0; i < 4; ++i) {
                b2EdgeShape e;
                // Edges run 0-1, 1-2, 2-3 and 3-0, the modulo closing the loop.
                e.SetTwoSided(v[i], v[(i + 1) % 4]);
                fd.shape = &e;
                shape->fixtures_.push_back(b2->CreateFixture(&fd));
            }
            break;
        }
    }
}

// Mirrors the geometry in createFixtures, so the two must change together. Mass and broad-phase
// boxes are stale afterwards until placeBody refreshes them.
void PhysicsWorld::resizeFixtures(PhysicsShape* shape, float rx, float ry) {
    switch (shape->getType()) {
        case PhysicsShape::Type::CIRCLE: {
            auto* c = static_cast<b2CircleShape*>(shape->fixtures_.front()->GetShape());
            c->m_radius = std::max(shape->getRadius() * (rx + ry) / 2.f / kPtm, kMinExtent);
            c->m_p = toMetres(Vec2(shape->getOffset().x * rx, shape->getOffset().y * ry));
            break;
        }
        case PhysicsShape::Type::BOX: {
            b2Vec2 v[4];
            corners(shape, rx, ry, v);
            auto* p = static_cast<b2PolygonShape*>(shape->fixtures_.front()->GetShape());
            p->SetAsBox((v[1].x - v[0].x) / 2.f, (v[3].y - v[0].y) / 2.f, 0.5f * (v[0] + v[2]), 0.f);
            break;
        }
        case PhysicsShape::Type::EDGE_BOX: {
            b2Vec2 v[4];
            corners(shape, rx, ry, v);
            for (size_t i = 0; i < shape->fixtures_.size() && i < 4; ++i)
                static_cast<b2EdgeShape*>(shape->fixtures_[i]->GetShape())->SetTwoSided(v[i], v[(i + 1) % 4]);
            break;
        }
    }
}

void PhysicsWorld::destroyB2Body(PhysicsBody* body) {
    // Erasing the entry in bodies_ may release the last other reference.
    RefPtr<PhysicsBody> keep(body);
    if (body->b2body_) world_->DestroyBody(body->b2body_);  // ends its touching contacts
    body->b2body_ = nullptr;
    for (auto& s : body->shapes_) s->fixtures_.clear();
    body->world_ = nullptr;
    body->removalPending_ = false;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [body](const RefPtr<PhysicsBody>& b) { return b.get() == body; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld::requestRemoval(PhysicsBody* body) {
    if (body->world_ != this) return;
    if (!stepping_) {
        destroyB2Body(body);
    } else if (!body->removalPending_) {
        // Box2D is locked during Step, and dispatchContacts still uses its contacts, so the body
        // is only queued. The flag queues it once and makes isLive() false immediately.
        body->removalPending_ = true;
        removals_.push_back(body);
    }
}

void PhysicsWorld::flushRemovals() {
    while (!removals_.empty()) {
        // Swapped out so that a removal requested while this list is handled goes to the emptied
        // removals_ and gets its own round.
        std::vector<RefPtr<PhysicsBody>> list;
        list.swap(removals_);
        for (auto& b : list) {
            if (b->world_ == this)
                destroyB2Body(b.get());
            else
                b->removalPending_ = false;
        }
    }
}

// --- contacts ---

bool PhysicsWorld::isInScene(const Node* node) const {
    if (!scene_) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (n == scene_) return true;
    return false;
}

bool PhysicsWorld::isLive(const PhysicsBody* body) const {
    return body->world_ == this && body->b2body_ && body->enabled_ && !body->removalPending_ && body->node_ &&
           isInScene(body->node_);
}

void PhysicsWorld::dispatchContacts() {
    if (pending_.empty()) return;
    std::vector<PendingContact> list;
    // The entries hold references to the bodies, which own the shapes, so the raw shape pointers
    // stay valid through the callbacks.
    list.swap(pending_);
    // Nodes removed by a callback stay allocated until every contact of this step is handled.
    std::vector<RefPtr<Node>> keepNodes;
    for (const PendingContact& p : list) {
        if (p.bodyA->node_) keepNodes.emplace_back(p.bodyA->node_);
        if (p.bodyB->node_) keepNodes.emplace_back(p.bodyB->node_);
    }
    for (PendingContact& p : list) {
        // Copies: a callback may replace or remove callbacks while it runs.
        const std::vector<Callback> callbacks = callbacks_;
        bool proceed = true;
        for (const Callback& cb : callbacks) {
            // Tested before each callback, because an earlier one may have disabled or detached
            // either body.
            if (!isLive(p.bodyA.get()) || !isLive(p.bodyB.get())) break;
            if (cb.owner && !isInScene(cb.owner)) continue;
            PhysicsContact contact(p.shapeA, p.shapeB, p.normal, p.points);
            // One false answer marks the pair but does not stop the remaining callbacks. It takes
            // effect from the next step, as this one is already resolved.
            if (!cb.fn(contact)) proceed = false;
        }
        // Only while the pair still exists (a callback may have changed a body's type).
        if (!proceed && reported_.count(p.contact)) ignored_.insert(p.contact);
    }
}

}  // namespace engine
