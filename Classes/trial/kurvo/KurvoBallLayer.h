#pragma once
// Holds the flying balls of the sweeping-launcher game and fires a launch: every ball
// in hand, 0.15 s apart. While a launch runs the ball-count label shows 0 and balls
// that come back are counted silently; the label catches up when the launch ends.
#include <functional>

#include "engine/scene/Layer.h"

class KurvoBallLayer : public engine::Layer {
public:
    static constexpr float launchInterval = 0.15f;

    static engine::RefPtr<KurvoBallLayer> create();
    bool init() override;
    const char* getDescription() const override { return "KurvoBallLayer"; }

    // angle in radians; position in this layer's space.
    void startMoveBall(float angle, const engine::Vec2& position);
    void updateBallCount(int count);
    void actionFireItem();
    void actionBigBallItem();
    // Three spray balls from `position` (world space), 0.2 s apart.
    void actionDiffuseItem(const engine::Vec2& position);

    bool isUpdateBallCount = true;
    std::function<void()> launchFinishedCallback;
    std::function<void(int)> countChangedCallback;

private:
    void addNormalBall(float angle, const engine::Vec2& position);
    void endLaunch();
    int launchSerial_ = 0;
    int diffuseSerial_ = 0;
};
