#pragma once
// The balls of the turn-based ball game: launches the whole stock in a stream,
// counts the balls back, keeps the extra balls won from rings, and shows the next
// start point with the number of balls in hand.
#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class TrialTibboBallLayer : public engine::Layer {
public:
    static engine::RefPtr<TrialTibboBallLayer> create();
    bool init() override;
    const char* getDescription() const override { return "TrialTibboBallLayer"; }

    // Fires every ball in hand at `angle` (radians), 0.12 s apart.
    void startMoveBall(float angle);
    // A ball reached the floor at x.
    void reachedBottomPoint(float x);
    // An extra ball popping out of the ring at `cell`.
    void createItemBall(const engine::Vec2& cell);
    // Sends every landed extra ball to the next start point.
    void recoverItemBall();
    // The count label: "✖️n" near x on the floor, hidden without balls.
    void updateBallCount(int count, float x);
    // The label after a turn: the balls in hand at the next start point.
    void reCalculateBallCount();

    int shotBallCount = 0;
    int launchedCount = 0;
    int returnedCount = 0;
    bool isFirstBack = false;
    engine::Sprite* nextBallSprite = nullptr;
    engine::Label* ballCountLabel = nullptr;

    std::function<void()> launchStartedCallback;
    std::function<void()> allBackCallback;
    std::function<void()> itemBallLandedCallback;
    std::function<void()> itemBallCollectedCallback;
};
