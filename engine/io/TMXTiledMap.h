#pragma once
// A TMX tile map as a node: its content size is the whole map in pixels, and each tile
// layer is a TMXLayer child (in file order, named as in the file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/TMXLayer.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/io/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    // file is a resource name found through the search folders (or a full path);
    // nothing (after one log line) when the map is missing or bad.
    static RefPtr<TMXTiledMap> create(const std::string& file);
    using Node::init;
    bool init(const std::string& file);
    const char* getDescription() const override { return "TMXTiledMap"; }

    Size getMapSize() const { return info_->getMapSize(); }    // in tiles
    Size getTileSize() const { return info_->getTileSize(); }  // in pixels
    TMXLayer* getLayer(const std::string& name) const;
    // The layers still on the map (a layer removed from it is no longer listed).
    std::vector<TMXLayer*> getLayers() const;
    // Tile properties of a GID (flip bits ignored); empty when the tile has none.
    ValueMap getPropertiesForGID(uint32_t gid) const { return info_->getPropertiesForGID(gid); }
    const ValueMap& getProperties() const { return info_->getProperties(); }
    Value getProperty(const std::string& name) const;
    const TMXMapInfo& getMapInfo() const { return *info_; }

    TMXTiledMap() = default;

private:
    std::shared_ptr<const TMXMapInfo> info_ = std::make_shared<TMXMapInfo>();
};

}  // namespace engine
