#pragma once
// The root of one screen.
#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* getDescription() const override { return "Scene"; }
    // Physics worlds are attached by the physics module (createWithPhysics there).
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_; }
    void setPhysicsWorld(PhysicsWorld* w) { physicsWorld_ = w; }
    // Per-frame hook run by the director before actions (physics steps here).
    virtual void stepScene(float /*dt*/) {}

protected:
    PhysicsWorld* physicsWorld_ = nullptr;
};

}  // namespace engine
