#pragma once
// A screen that owns a physics world and steps it once per frame, after the
// frame's actions and updates have moved the nodes.
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsScene : public Scene {
public:
    static RefPtr<PhysicsScene> createWithPhysics();
    bool init() override;
    ~PhysicsScene() override;
    const char* getDescription() const override { return "PhysicsScene"; }

    void stepScene(float dt) override;

private:
    RefPtr<PhysicsWorld> world_;
};

}  // namespace engine
