#pragma once
// One ball of a shot. It flies by its own per-frame velocity, bounces off the side
// walls, the top line and (through the contact rule) the tiles, and once it is back
// on the floor rolls to the next start point and goes away.
#include <functional>

#include "engine/scene/Sprite.h"

class TrialTibboBall : public engine::Sprite {
public:
    // angle in radians, counter-clockwise from the right.
    static engine::RefPtr<TrialTibboBall> create(float angle);
    bool init(float angle);
    const char* getDescription() const override { return "TrialTibboBall"; }

    void update(float dt) override;
    // Sends the ball the way a contact says (TibboContactPoint).
    void bound(int contactPoint);

    engine::Vec2 velocity;  // points per frame
    bool isReturning = false;
    int flightFrames = 0;
    // Called once with the x where the ball reached the floor.
    std::function<void(float)> floorCallback;
};
