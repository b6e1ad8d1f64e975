#pragma once
// One tile layer of a TMX map, as parsed: size, GIDs (flip bits masked off), properties.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Value.h"

namespace engine {

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.f;
    // Row-major from the top-left: gids[x + y * width]; 0 = no tile.
    std::vector<uint32_t> gids;
    ValueMap properties;

    uint32_t gidAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return gids[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
    }
};

}  // namespace engine
