#pragma once
// Parser for orthogonal TMX tile maps: map and tile size, tile layers (CSV, XML tiles,
// base64, base64 + zlib, base64 + gzip), embedded and external (.tsx) tilesets and the
// per-tile properties of the tilesets. Object groups and image layers are skipped.
// Maps are untrusted input: sizes (of each layer and of the whole map) are bounded, every
// GID is checked against the tilesets, and a bad map gives one log line naming the file and
// the problem.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/io/TMXLayerInfo.h"
#include "engine/io/TMXTilesetInfo.h"
#include "engine/io/Value.h"

namespace engine {

class TMXMapInfo {
public:
    static constexpr size_t kMaxFileBytes = 8u << 20;  // map and tileset files
    static constexpr int kMaxSide = 1024;              // tiles per row or column
    static constexpr int kMaxCells = 262144;           // tiles per layer
    static constexpr int kMaxTilePixels = 4096;        // tile width or height
    // Whole-map budgets, so that no map within the file cap costs more than some tens of
    // MB or a fraction of a second: tiles over all layers (many small compressed layers
    // decode to far more than the file holds), layers, tilesets, and markup (elements plus
    // attributes over the map and its tileset files, which bounds objects, properties and
    // the parsed document itself).
    static constexpr long long kMaxTotalCells = 1 << 20;
    static constexpr int kMaxLayers = 256;
    static constexpr int kMaxTilesets = 256;
    static constexpr size_t kMaxMarkup = 1u << 18;
    // Horizontal, vertical, diagonal flip and hexagonal rotation bits of a stored GID.
    static constexpr uint32_t kFlipMask = 0xF0000000u;

    // nullptr (after one log line) when the map cannot be used.
    static std::unique_ptr<TMXMapInfo> createFromFile(const std::string& path);

    // External tilesets are looked up relative to the map's folder; mapPath names the map
    // in log lines and gives that folder for parseString.
    bool parseFile(const std::string& path);
    bool parseString(const std::string& xml, const std::string& mapPath);

    const std::string& getFilePath() const { return filePath_; }
    int getMapWidth() const { return width_; }
    int getMapHeight() const { return height_; }
    int getTileWidth() const { return tileWidth_; }
    int getTileHeight() const { return tileHeight_; }
    Size getMapSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getTileSize() const { return Size(static_cast<float>(tileWidth_), static_cast<float>(tileHeight_)); }

    const std::vector<TMXLayerInfo>& getLayers() const { return layers_; }
    const TMXLayerInfo* getLayer(const std::string& name) const;  // first of that name
    const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets_; }
    const TMXTilesetInfo* getTilesetForGID(uint32_t gid) const;
    const ValueMap& getProperties() const { return properties_; }

    // Tile properties by GID, every value a string as written; empty when the tile has none.
    const ValueMap& getPropertiesForGID(uint32_t gid) const;
    bool hasTileProperty(uint32_t gid, const std::string& name) const;
    std::string getTileProperty(uint32_t gid, const std::string& name, const std::string& fallback = "") const;
    int getTilePropertyInt(uint32_t gid, const std::string& name, int fallback = 0) const;

private:
    bool parse(const std::string& xml, std::string& error);
    void reset();

    std::string filePath_;
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<TMXLayerInfo> layers_;
    std::vector<TMXTilesetInfo> tilesets_;  // sorted by first GID
    std::unordered_map<uint32_t, ValueMap> tileProperties_;
    ValueMap properties_;
};

}  // namespace engine
