#pragma once
// One stage cell of the turn-based ball game: a tile's hits or a ring, and where it is.
#include "engine/base/Types.h"

struct TibboTileStructure {
    int tileType = 0;      // TibboTileType
    int count = 0;         // hits left
    int colorType = 4;     // TibboColorType
    engine::Vec2 point;    // (column, row); for stage entries the row is the reveal order "y"
};
