#pragma once
// Draws board outlines for hand-made looking stages: a rectangle inside the map with
// cells taken away from its outline (notched corners, bays) and from its inside
// (holes), often in mirror or point symmetry. The result is always one connected
// piece with no isolated cell and at most two cells that have a single neighbour.
#include <optional>

#include "StageBoard.h"

namespace engine {
class Random;
}

namespace stagedata {


class BoardShapeMaker {
public:
    // A board of exactly `cells` cells inside a mapWidth x mapHeight map, or nothing
    // when this draw did not work out (the caller draws again).
    static std::optional<StageBoard> make(engine::Random& rng, int mapWidth, int mapHeight, int cells);
};

}  // namespace stagedata
