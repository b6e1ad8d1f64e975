#pragma once
// Where the data tests find the generated files, and how they turn a fill-puzzle map
// into a solver board the way the board view reads it (a tile with "colorType" is a
// cell; 2 empty, any other value the start panel of that group).
#include <filesystem>
#include <string>
#include <vector>

#include "TmxTestMap.h"
#include "StageBoard.h"

class ShippedData {
public:
    struct Board {
        StageBoard board;
        std::vector<int> starts;  // cell index per start panel, in map scan order
        std::vector<int> groups;  // its "colorType" value
    };

    static std::filesystem::path path(const std::string& folder, const std::string& file);

    // Reads layer "map"; problems are appended to `issues` (an empty list = well formed).
    static Board readBoard(const TmxTestMap& map, std::vector<std::string>& issues);
    // The map's size is one of the six base-map sizes.
    static bool isBaseSize(int width, int height);
    // The tileset images named by the map exist beside it.
    static void checkTilesetImages(const TmxTestMap& map, const std::filesystem::path& mapPath,
                                   std::vector<std::string>& issues);
};
