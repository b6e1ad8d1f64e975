#pragma once
// The physics world of one screen: a Box2D world without gravity used to find
// contacts. Each step places every body at its node (bodies follow nodes, never
// the other way round), runs Box2D, then calls the contact-begin callbacks.
// Bodies join when their node is in the screen and leave when it is not.
// Removing bodies or nodes from a callback is safe: Box2D bodies are destroyed
// after the callbacks, and a contact whose body or node has gone is skipped.
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsShape;
class Scene;

class PhysicsWorld : public Ref {
public:
    // Design points per Box2D metre.
    static constexpr float PTM_RATIO = 32.f;

    // Return false to stop Box2D resolving this pair as a collision until it separates.
    using ContactCallback = std::function<bool(PhysicsContact&)>;

    static RefPtr<PhysicsWorld> create(Scene* scene);
    bool init(Scene* scene);
    ~PhysicsWorld() override;

    Scene* getScene() const { return scene_; }
    // The owning screen is going away: every body leaves, callbacks are dropped.
    void detachScene();

    // Points per second squared; zero unless set.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const { return gravity_; }
    // When off, the screen does not step the world; callers step it themselves.
    void setAutoStep(bool autoStep) { autoStep_ = autoStep; }
    bool isAutoStep() const { return autoStep_; }

    void step(float dt);

    // One callback per owner: setting it again for the same owner replaces the
    // old one. With an owner, the world keeps it alive and calls only while the
    // owner is part of this world's screen. nullptr fn removes the callback.
    // Callbacks run after the step, in the order they were first set.
    void setContactBeginCallback(ContactCallback fn, Node* owner = nullptr);
    void removeContactBeginCallback(Node* owner = nullptr) { setContactBeginCallback(nullptr, owner); }

    // Bodies now in the world, in the order they joined.
    std::vector<PhysicsBody*> getAllBodies() const;
    size_t getBodyCount() const { return bodies_.size(); }

private:
    friend class PhysicsBody;
    class Bridge;

    struct PendingContact {
        RefPtr<PhysicsBody> bodyA, bodyB;
        PhysicsShape* shapeA;
        PhysicsShape* shapeB;
        Vec2 normal;
        std::vector<Vec2> points;
        b2Contact* contact;
    };
    struct Callback {
        Node* owner;
        RefPtr<Node> hold;  // keeps the owner alive; empty for the screen itself (no cycle)
        ContactCallback fn;
    };

    void syncBodies();
    void syncNode(Node* node, const AffineTransform& parentTransform);
    void placeBody(PhysicsBody* body, Node* node, const AffineTransform& nodeToWorld);
    void createB2Body(PhysicsBody* body, const Vec2& position, float angle, float rx, float ry);
    void createFixtures(PhysicsShape* shape, float rx, float ry);
    void resizeFixtures(PhysicsShape* shape, float rx, float ry);
    void destroyB2Body(PhysicsBody* body);
    // Mass from the fixtures; massless dynamic bodies get 1 kg so collisions can push them.
    static void resetMass(b2Body* body);
    // Out now, or after the step when called from inside one.
    void requestRemoval(PhysicsBody* body);
    void flushRemovals();
    void dispatchContacts();
    bool isLive(const PhysicsBody* body) const;
    bool isInScene(const Node* node) const;

    Scene* scene_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Bridge> bridge_;
    Vec2 gravity_;
    bool autoStep_ = true;
    bool stepping_ = false;
    unsigned mark_ = 0;
    std::vector<RefPtr<PhysicsBody>> bodies_;
    std::vector<RefPtr<PhysicsBody>> removals_;
    std::vector<PendingContact> pending_;
    std::vector<Callback> callbacks_;
    std::unordered_set<b2Contact*> reported_;  // touching pairs already reported
    std::unordered_set<b2Contact*> ignored_;   // pairs a callback answered false for
};

}  // namespace engine
