#pragma once
// One tileset of a TMX map, as parsed: its GID range, its image and tile geometry.
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace engine {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    uint32_t tileCount = 0;  // GIDs firstGid .. firstGid + tileCount - 1 belong here
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    std::string imageSource;  // as written in the file
    std::string imagePath;    // imageSource joined to the folder of the file that names it
    int imageWidth = 0;
    int imageHeight = 0;

    bool containsGid(uint32_t gid) const { return gid >= firstGid && gid - firstGid < tileCount; }

    // Pixel rectangle of a tile inside the tileset image, origin at the image's top left.
    Rect getRectForGID(uint32_t gid) const {
        const uint32_t local = gid - firstGid;
        const int cols = columns > 0 ? columns : 1;
        const int col = static_cast<int>(local % static_cast<uint32_t>(cols));
        const int row = static_cast<int>(local / static_cast<uint32_t>(cols));
        return Rect(static_cast<float>(margin + col * (tileWidth + spacing)),
                    static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
                    static_cast<float>(tileHeight));
    }
};

}  // namespace engine
