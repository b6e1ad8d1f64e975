#pragma once
// The trial hub: a header with the promoted game's icon, title and instruction, the game
// itself below it, and after each ended stage the offer to play the next stage (a new hub
// scene) or to get the full app from its store page. Past the visit's stage limit only
// the store is offered. Pushed on top of the screen that enters it; back pops it.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace engine

class TrialScene : public engine::Layer {
public:
    static constexpr const char* trialOverText = "続きはアプリで！";
    static constexpr int gameLayerTagBase = 100000;  // + trial type
    static constexpr int backgroundZ = 0;
    static constexpr int headerZ = 3;
    static constexpr int gameZ = 1;
    static constexpr int headerBackZ = 2;
    static constexpr int offerZ = 3;

    // A new scene for the configured trial type: with a physics world for the ball games.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<TrialScene> create();
    bool init() override;
    const char* getDescription() const override { return "TrialScene"; }
    void onEnter() override;

    // Header and hosted game, built once during creation.
    void createHeaderObject();
    // true: the result offer (made once however often it is asked for); false: its buttons go.
    void showResultLayer(bool show);

    static bool usesPhysics(int type) { return type == 4 || type == 5; }

    int trialType = 0;
    engine::Button* backButton = nullptr;
    engine::Sprite* iconImage = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* explanationLabel = nullptr;
    engine::Node* gameLayer = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* nowPlayButton = nullptr;
    engine::Button* storeButton = nullptr;
    engine::Label* trialOverLabel = nullptr;

private:
    void onNext();
    // The offer's buttons wait until no touch is down.
    void holdOfferWhileTouched();
};
