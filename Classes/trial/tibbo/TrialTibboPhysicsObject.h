#pragma once
// The three physics bodies of the turn-based ball game. The world is used for
// contacts only: balls move themselves, so every body just reports touches.
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"

class TrialTibboPhysicsObject {
public:
    // Dynamic circle of the ball category, touching tiles and rings.
    static engine::RefPtr<engine::PhysicsBody> createBallBody(float radius);
    // Static box of the tile size, touching balls.
    static engine::RefPtr<engine::PhysicsBody> createTileBody();
    // Static circle of the ring category, touching balls.
    static engine::RefPtr<engine::PhysicsBody> createItemBody(float radius);
};
