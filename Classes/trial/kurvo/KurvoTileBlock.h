#pragma once
// A numbered tile: its colour follows the hits it has left, it flashes when hit and
// shrinks away at 0. Once the descent has started it watches for the game-over line.
#include <functional>

#include "TrialKurvoCommon.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Label;
}

class KurvoTileBlock : public engine::Sprite {
public:
    static engine::RefPtr<KurvoTileBlock> create(const TrialKurvoTileStructure& structure);
    using engine::Sprite::init;
    bool init(const TrialKurvoTileStructure& structure);
    const char* getDescription() const override { return "KurvoTileBlock"; }

    void update(float dt) override;
    // Stores the colour of the hits left and returns its picture.
    const char* getBlockFileName();
    void startGlimGlimAnimation();
    void contactedBall(int damage);
    void contactedFireBall();
    void tileRemoveAnimation();

    TrialKurvoTileStructure tileStructure;
    bool isMoving = false;
    engine::Sprite* colorSprite = nullptr;
    engine::Sprite* numberPlate = nullptr;
    engine::Label* numberLabel = nullptr;
    std::function<void()> gameOverCallback;

private:
    void removeBody();
};
