#pragma once
// One block-fit piece (or a fixed cell): the piece picture drawn from its lower-left
// corner and turned with its rotation, small in the tray and at board size while held
// or lying on the board. It knows which squares its cells cover as drawn.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "putinblock/PutInBlockStructures.h"

class PutInBlockBlock : public engine::Sprite {
public:
    static engine::RefPtr<PutInBlockBlock> create(const PutInBlockBlockMassStructure& mass);
    using engine::Sprite::init;
    bool init(const PutInBlockBlockMassStructure& mass);
    const char* getDescription() const override { return "PutInBlockBlock"; }

    // The square of one of blockTiles as drawn now (board or tray geometry).
    engine::Rect getTileRect(const engine::Vec2& cell) const;
    // True when the location lies on one of the piece's cells; a hit plays the flip.
    bool isTouchedContainedTile(const engine::Vec2& location);
    void startFlipAnimation();
    // true: board scale (picked up). false: home at tray scale, unless on the board.
    void setBlockSelectedStaus(bool selected);
    // Snaps the piece onto the board at the landing.
    void setBlockStageStatus(const PutInBlockSetBlockStructure& landing);
    // Lifts the piece off the board: its cells become empty again.
    void resetStageData();
    // Home in the tray at tray scale, off the board.
    void resetBlockPosition();
    // The clear: flip, then fade out and leave.
    void startDestroyBlock();

    float stageTileScale = 1.f;
    float baseTileScale = 1.f;
    PutInBlockSetBlockStructure setBlockStructure;
    bool isSetStage = false;
    PutInBlockBlockMassStructure massStructure;
    std::vector<engine::Vec2> blockTiles;

    static constexpr int flipActionTag = 2001;
};
