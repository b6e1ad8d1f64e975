#pragma once
// The block-fit game's plain records and its three int-valued enumerations, shared by
// the model (PutInBlockManager), the board and the pieces.
#include "engine/base/Types.h"

// Piece shape, 0 to 30 (0 and 1 are both one cell; 0 is used for fixed cells).
using PutInBlockBlockType = int;
// Rotation in degrees, clockwise as drawn: 0, 90, 180 or 270.
using PutInBlockBlockRatio = int;
// 0: a piece the player moves; any other value (the stage files use 2): a fixed cell.
using PutInBlockBlockCreateType = int;

// One board cell.
struct PutInBlockTileStructure {
    engine::Vec2 point;  // column, row (rows grow downwards)
    engine::Rect rect;   // the cell's square on screen
    bool isEmpty = true;
};

// One piece entry of a stage file.
struct PutInBlockBlockPattern {
    PutInBlockBlockType blockNumber = 0;
    PutInBlockBlockRatio rotation = 0;
    engine::Vec2 point;  // "x", "y" of the entry; kept, not used in play
};

// What a piece is made from.
struct PutInBlockBlockMassStructure {
    PutInBlockBlockCreateType createType = 0;
    PutInBlockBlockType blockType = 0;
    engine::Vec2 basePosition;  // drawing position at creation: a player piece's home in the tray
    PutInBlockBlockRatio ratio = 0;
};

// Where a dropped piece lands.
struct PutInBlockSetBlockStructure {
    engine::Vec2 stagePoint;     // board cell under the piece's anchor cell
    engine::Vec2 stagePosition;  // drawing origin of the piece's cells on the board
};
