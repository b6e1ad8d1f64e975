#pragma once
// A ball of the sweeping-launcher game. It flies by its own velocity (points per frame),
// reflects off the side walls and the field's top, and leaves at the floor, where a
// normal ball goes back into the player's hand. Fire and giant balls are normal balls
// changed by an item; diffuse balls come from the spray item and never return.
#include <functional>

#include "TrialKurvoCommon.h"
#include "engine/scene/Sprite.h"

namespace engine {
class AnimationPlayer;
}

class KurvoBall : public engine::Sprite {
public:
    // angle in radians from the positive x axis.
    static engine::RefPtr<KurvoBall> create(float angle, int ballType);
    using engine::Sprite::init;
    bool init(float angle, int ballType);
    const char* getDescription() const override { return "KurvoBall"; }

    void update(float dt) override;
    // Walls, top line and floor.
    void screenOutBound();
    // Sends the ball the way `point` (TrialKurvoContactPoint) says.
    void bound(int point);
    void updateFireBall();
    void updateBigBall();

    int ballType = TrialKurvoBallNormal;
    engine::Vec2 velocity;
    int sizeRate = 1;
    bool isFire = false;
    bool isBig = false;
    bool isOut = false;
    engine::Vec2 previousPosition;
    engine::Sprite* diffuseEffect = nullptr;
    engine::AnimationPlayer* fireEffect = nullptr;
    // A normal ball has reached the floor (it is already back in hand).
    std::function<void()> returnCallback;
};
