#pragma once
// The sweeping-launcher ball game as the trial hub hosts it: a launcher swinging
// between about -80 and +80 degrees, a tap that fires every ball in hand, the sinking
// field, the contact rules between balls, tiles and items, and the end signal (clear
// or game over, alike) through the finished callback, one second after the end.
#include <functional>
#include <set>
#include <utility>

#include "engine/scene/Layer.h"

namespace engine {
class AnimationPlayer;
class Label;
class Node;
class PhysicsContact;
class Sprite;
class Touch;
}  // namespace engine

class KurvoBall;
class KurvoBallLayer;
class KurvoItem;
class KurvoTileBlock;
class KurvoTileLayer;
class KurvoTouchPanel;

class TrialKurvoLayer : public engine::Layer {
public:
    static constexpr int layerTag = 100005;
    static constexpr int warningActionTag = 110;

    static engine::RefPtr<TrialKurvoLayer> create();
    bool init() override;
    const char* getDescription() const override { return "TrialKurvoLayer"; }

    void createObject();
    // Installs this layer's contact rule on its screen's physics world (again).
    void resetContactListner();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void createPlusLabel(const engine::Vec2& position);
    void setWarningSprite(bool on);
    void endFreezeItemAnimation();
    void finished();

    // The contact rule; always lets the contact proceed.
    bool onContactBegin(engine::PhysicsContact& contact);
    // The shot.
    void touchBegan(engine::Touch* touch);
    // Where the next ball leaves from (the launcher's tip), in this layer's space.
    const engine::Vec2& getLaunchPoint() const { return launchPoint; }

    bool isReady = true;
    int moveDirection = 0;  // 0 rising, 1 falling
    int shotCount = 0;
    engine::Vec2 launchPoint;
    engine::AnimationPlayer* effectPlayer = nullptr;
    engine::Label* ballCountLabel = nullptr;  // the face of ballCountNode
    engine::Node* ballCountNode = nullptr;
    engine::Sprite* lunchPad = nullptr;
    engine::Sprite* nextBallSprite = nullptr;
    engine::Sprite* warningSprite = nullptr;
    KurvoTileLayer* tileLayer = nullptr;
    KurvoBallLayer* ballLayer = nullptr;
    KurvoTouchPanel* touchPanel = nullptr;
    std::function<void()> finishedCallback;

private:
    void updateLaunchPoint();
    void contactWithTile(KurvoBall* ball, KurvoTileBlock* tile, const engine::Vec2& normal);
    void contactWithItem(KurvoItem* item);
    // A ball still overlapping a tile a frame after touching it, and moving further in,
    // hits it again: the contact report comes only when a touch begins, and a ball turned
    // away from one tile (or grown over two) must not drift through the next.
    void resolveTileOverlaps();
    bool endSignalled_ = false;
    std::set<std::pair<const KurvoBall*, const KurvoTileBlock*>> overlapping_;
};
