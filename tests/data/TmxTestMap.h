#pragma once
// A small TMX reader for the data tests, independent of the engine's and of the
// generator's code: map attributes, embedded tilesets with per-tile properties, and
// tile layers in CSV or uncompressed base64.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TmxTestMap {
public:
    struct Tileset {
        int firstGid = 1;
        int tileCount = 0;
        std::string image;
        std::map<int, std::map<std::string, int>> properties;  // local id -> name -> value
    };

    // Nothing, with `error` set, when the file is missing or malformed.
    static std::optional<TmxTestMap> load(const std::filesystem::path& path, std::string& error);

    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::string orientation;
    std::vector<Tileset> tilesets;
    std::map<std::string, std::vector<int>> layers;  // name -> GIDs row by row, flip bits cleared

    bool hasLayer(const std::string& name) const { return layers.count(name) != 0; }
    int gid(const std::string& layer, int x, int y) const;
    // The properties of the tile at (x, y) of a layer; empty for no tile.
    std::map<std::string, int> properties(const std::string& layer, int x, int y) const;
    std::map<std::string, int> propertiesOfGid(int gid) const;
};
