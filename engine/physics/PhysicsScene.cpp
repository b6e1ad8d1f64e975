#include "engine/physics/PhysicsScene.h"

namespace engine {

RefPtr<PhysicsScene> PhysicsScene::createWithPhysics() { return makeRef<PhysicsScene>(); }

bool PhysicsScene::init() {
    if (!Scene::init()) return false;
    world_ = PhysicsWorld::create(this);
    if (!world_) return false;
    setPhysicsWorld(world_.get());
    return true;
}

PhysicsScene::~PhysicsScene() {
    // The world may be held elsewhere; it must not reach back into a dead screen.
    if (world_) world_->detachScene();
    setPhysicsWorld(nullptr);
}

void PhysicsScene::stepScene(float dt) {
    Scene::stepScene(dt);
    if (world_ && world_->isAutoStep()) world_->step(dt);
}

}  // namespace engine
