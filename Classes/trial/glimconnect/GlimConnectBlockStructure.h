#pragma once
// One cell of the colour-connect board: its map cell (column, row from the top) and colour.
#include "GlimConnectColorType.h"
#include "engine/base/Types.h"

struct GlimConnectBlockStructure {
    int stageType = 1;
    engine::Vec2 blockPoint;
    GlimConnectColorType colorType = GlimConnectColorNone;
};
