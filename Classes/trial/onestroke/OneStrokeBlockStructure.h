#pragma once
// One cell of a one-stroke board: its map point (column, row from the top) and colour.
#include "engine/base/Types.h"
#include "onestroke/OneStrokeColorType.h"

struct OneStrokeBlockStructure {
    engine::Vec2 blockPoint;
    OneStrokeColorType colorType = OneStrokeEmpty;
};
