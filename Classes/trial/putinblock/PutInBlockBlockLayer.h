#pragma once
// The block-fit pieces: builds the tray from the stage's pieces, places the fixed
// cells, picks up the piece under the finger and moves it, and plays the pieces' part
// of the clear.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "putinblock/PutInBlockStructures.h"

class PutInBlockBlock;

class PutInBlockBlockLayer : public engine::Layer {
public:
    static constexpr int traySlotCount = 15;

    static engine::RefPtr<PutInBlockBlockLayer> create();
    bool init() override;
    const char* getDescription() const override { return "PutInBlockBlockLayer"; }

    // Tray slot (column, row) of the i-th piece; extra pieces share slot (0, 0).
    static engine::Vec2 traySlot(size_t index);

    // The stage's pieces into the tray, then its fixed cells onto the board.
    void loadBlock();
    // A player piece at its tray home for (column, row) (row counted from 1).
    PutInBlockBlock* createBlock(int createType, const engine::Vec2& point, int type, int ratio);
    // A fixed cell landed on board cell point.
    PutInBlockBlock* createBlankBlock(int createType, const engine::Vec2& point, int type, int ratio);
    // Picks up the first player piece under the location; true when one is held.
    bool checkTouchBlock(const engine::Vec2& location);
    // Draws this piece above the other player pieces.
    void changeZOrder(PutInBlockBlock* block);
    void moveSelectedBlock(const engine::Vec2& location);
    // A refused drop: the held piece goes home.
    void endedTouch();
    // A tap: the held piece goes home.
    void resetBlockPosition();
    // The landing callback of the board.
    void placeSelectedBlock(const PutInBlockSetBlockStructure& landing);
    void removeTouchedBlock();
    // The clear: every piece, then every fixed cell, flips and fades out.
    void startAllBlockAnimation();

    PutInBlockBlock* getSelectedBlock() const { return selectedBlock.get(); }

private:
    engine::RefPtr<PutInBlockBlock> selectedBlock;
};
