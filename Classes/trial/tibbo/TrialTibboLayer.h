#pragma once
// The playable screen of the turn-based ball game, hosted by the trial hub in a
// physics scene: drag to aim (the guide shows the shot, which goes opposite to the
// drag), release to fire the whole stock, and when every ball and extra ball is
// back the board moves down a row. Clearing every hit or a tile in the bottom row
// ends the game; the finished callback comes 1.5 s after the end.
#include <functional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class PhysicsContact;
}
class TrialTibboBallLayer;
class TrialTibboTileLayer;
class TrialTibboTouchPanel;

class TrialTibboLayer : public engine::Layer {
public:
    static engine::RefPtr<TrialTibboLayer> create();
    bool init() override;
    const char* getDescription() const override { return "TrialTibboLayer"; }
    void onEnter() override;

    void createObject();
    // Installs this layer's contact rule on the screen's physics world (now, or on
    // entering the screen when the layer is not in one yet).
    void resetContactListner();
    void showTutorial();
    // Updates the aiming guide for a drag point.
    void drawTargetLine(const engine::Vec2& location);
    void endPlay();

    // The touch handlers (public so the turn can be driven without touches).
    void aimAtLocation(const engine::Vec2& location);
    void fireAtLocation(const engine::Vec2& location);
    // The contact rule; always lets the contact proceed.
    bool onContactBegin(engine::PhysicsContact& contact);

    bool isAimEnable = true;
    bool isAimValid = false;
    engine::Vec2 aimStartPoint{-1000, -1000};
    float aimAngle = 1.5707964f;  // straight up until a drag says otherwise
    bool isItemBallLanded = false;
    bool isBallBack = false;
    bool isItemBallCollected = false;
    std::vector<engine::Sprite*> targetDots;
    engine::Sprite* targetArrow = nullptr;
    TrialTibboTileLayer* tileLayer = nullptr;
    TrialTibboBallLayer* ballLayer = nullptr;
    TrialTibboTouchPanel* touchLayer = nullptr;
    engine::PhysicsWorld::ContactCallback contactListener;
    std::function<void()> finishedCallback;

    // The ball layer's turn steps.
    void onAllBallBack();
    void onItemBallLanded();
    void onItemBallCollected();

private:
    void hideTargetLine();
    // The one row step of a turn, then the end check.
    void rowStep();
    void endCheck();

    bool contactInstalled_ = false;
    bool rowStepped_ = false;
    bool ended_ = false;
};
