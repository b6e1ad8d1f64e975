/*
 * Builds a node tree from a TMX file: init resolves the name, parses the map and adds one child
 * per layer, all sharing the parsed map by pointer. Map-wide getters read that shared data, while
 * layer lookups walk the live children, so they follow later removals.
 */
#include "engine/io/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

RefPtr<TMXTiledMap> TMXTiledMap::create(const std::string& file) { return makeRef<TMXTiledMap>(file); }

bool TMXTiledMap::init(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOG("TMX: %s: map not found in the search folders", file.c_str());
        return false;
    }
    auto info = std::make_shared<TMXMapInfo>();
    if (!info->parseFile(path)) return false;
    // Set only after a successful parse; until then info_ is the empty map from its initializer,
    // so the getters never meet a null pointer.
    info_ = info;
    setContentSize(Size(static_cast<float>(info->getMapWidth() * info->getTileWidth()),
                        static_cast<float>(info->getMapHeight() * info->getTileHeight())));
    // Fading the map fades its tiles.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (size_t i = 0; i < info->getLayers().size(); ++i) {
        auto layer = TMXLayer::create(info_, i);
        if (!layer) return false;
        addChild(layer.get(), static_cast<int>(i), info->getLayers()[i].name);
    }
    return true;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
    std::vector<TMXLayer*> out;
    for (const auto& child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child.get())) out.push_back(layer);
    return out;
}

// With duplicate names the first match in child order wins.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (TMXLayer* layer : getLayers())
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

// An absent name gives a default Value.
Value TMXTiledMap::getProperty(const std::string& name) const {
    const auto& props = info_->getProperties();
    const auto it = props.find(name);
    return it == props.end() ? Value() : it->second;
}

}  // namespace engine
