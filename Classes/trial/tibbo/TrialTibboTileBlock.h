#pragma once
// A numbered tile: a colour picture chosen by its hits left, a number plate and the
// number. Each ball hit takes one; at 0 it leaves the physics world and shrinks away.
// It moves down one row per turn and ends the game when it enters the bottom row.
#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tibbo/TibboTileStructure.h"

class TrialTibboTileBlock : public engine::Sprite {
public:
    static engine::RefPtr<TrialTibboTileBlock> create(const TibboTileStructure& structure);
    bool init(const TibboTileStructure& structure);
    const char* getDescription() const override { return "TrialTibboTileBlock"; }

    // Stores the colour of the current count and returns its picture.
    std::string getBlockFileName();
    // One hit: the count drops by one; at 0 the tile is removed.
    void contactedBall();
    // One row down; entering the bottom row calls the game-over callback.
    void moveDown();
    // Flash of the colour animation on the colour picture.
    void startGlimGlimAnimation();
    void tileRemoveAnimation();

    TibboTileStructure tileStructure;
    engine::Sprite* colorSprite = nullptr;
    engine::Sprite* numberPlate = nullptr;
    engine::Label* numberLabel = nullptr;
    std::function<void()> gameOverCallback;
};
