#pragma once
// One tile layer of a TMX map as a node. Tiles are drawn by the layer itself; a tile
// becomes a Sprite child the first time someone asks for it (getTileAt), so small and
// large maps cost the same until tiles are touched. Map space: tile (x, y) — x the
// column, y the row counted from the top — covers (x * tw, (H - 1 - y) * th) upwards.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/TMXMapInfo.h"
#include "engine/io/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class TMXLayer : public Node {
public:
    static RefPtr<TMXLayer> create(std::shared_ptr<const TMXMapInfo> map, size_t layerIndex);
    using Node::init;
    bool init(std::shared_ptr<const TMXMapInfo> map, size_t layerIndex);
    const char* getDescription() const override { return "TMXLayer"; }

    const std::string& getLayerName() const { return info().name; }
    Size getLayerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getMapTileSize() const { return map_->getTileSize(); }
    const ValueMap& getProperties() const { return info().properties; }
    Value getProperty(const std::string& name) const;

    // 0 for an empty cell or a coordinate outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoord) const;
    // The tile as a sprite child of the layer (made on first request), or nullptr.
    Sprite* getTileAt(const Vec2& tileCoord);
    // Empties the cell and drops its sprite, if any.
    void removeTileAt(const Vec2& tileCoord);
    // Bottom-left corner of a tile in layer space.
    Vec2 getPositionAt(const Vec2& tileCoord) const;

    void draw(RenderQueue& queue, const AffineTransform& transform, float alpha, Color3B color) override;

    TMXLayer() = default;

private:
    const TMXLayerInfo& info() const { return map_->getLayers()[layerIndex_]; }
    // Index into gids_, or -1 outside the layer.
    long cellIndex(const Vec2& tileCoord) const;
    const std::string& imageFor(const TMXTilesetInfo& tileset) const;

    std::shared_ptr<const TMXMapInfo> map_;
    size_t layerIndex_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> gids_;
    std::unordered_map<size_t, RefPtr<Sprite>> sprites_;
    // Resolved image of each tileset (by first GID); "" when it cannot be found.
    std::unordered_map<uint32_t, std::string> images_;
};

}  // namespace engine
