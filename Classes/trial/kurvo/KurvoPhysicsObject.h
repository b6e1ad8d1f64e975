#pragma once
// The physics bodies of the sweeping-launcher ball game. The world only reports
// contacts: balls move themselves and tiles and items never move by physics.
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"

class KurvoPhysicsObject {
public:
    static engine::RefPtr<engine::PhysicsBody> createBallBody(float radius);
    static engine::RefPtr<engine::PhysicsBody> createTileBody();
    static engine::RefPtr<engine::PhysicsBody> createItemBody(float radius);
};
