#pragma once
// Writes an orthogonal TMX map with 92-pixel tiles, the embedded stage tileset
// (image beside the map) and CSV-encoded tile layers.
#include <string>
#include <vector>

namespace stagedata {

class TmxWriter {
public:
    struct Layer {
        std::string name;
        std::vector<int> gids;  // width * height, row by row from the top; 0 = no tile
    };

    static std::string write(int width, int height, const std::vector<Layer>& layers);
};

}  // namespace stagedata
