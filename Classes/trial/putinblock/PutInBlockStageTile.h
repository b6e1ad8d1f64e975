#pragma once
// One board cell of the block-fit game: a rounded-corner square in the board's
// checkerboard, its corners rounded where the board ends.
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "putinblock/PutInBlockStructures.h"

class PutInBlockStageTile : public engine::Sprite {
public:
    static engine::RefPtr<PutInBlockStageTile> create(const PutInBlockTileStructure& tile);
    using engine::Sprite::init;
    bool init(const PutInBlockTileStructure& tile);
    const char* getDescription() const override { return "PutInBlockStageTile"; }

    // Picks the picture from the neighbouring board cells and the checkerboard.
    void resetTexture();
    // Fades out over 0.5 s and leaves the board.
    void startDestroyBlock();

    const PutInBlockTileStructure& getTileStructure() const { return tileStructure; }

private:
    PutInBlockTileStructure tileStructure;
};
