// Tile maps: any bytes as a map file, then every query the game makes of a parsed map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/io/TMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    engine::TMXMapInfo map;
    // External tilesets resolve beside the map: the scratch folder holds none.
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (map.parseString(xml, fuzzsupport::scratchDir() + "/map.tmx")) {
        // A map that reads stays small in memory, whatever its layers.
        long long cells = 0;
        for (const engine::TMXLayerInfo& layer : map.getLayers()) cells += static_cast<long long>(layer.gids.size());
        if (cells > engine::TMXMapInfo::kMaxTotalCells || map.getLayers().size() > static_cast<size_t>(engine::TMXMapInfo::kMaxLayers))
            __builtin_trap();
        for (const engine::TMXLayerInfo& layer : map.getLayers()) {
            for (int y = 0; y < layer.height; ++y)
                for (int x = 0; x < layer.width; ++x) {
                    const uint32_t gid = layer.gidAt(x, y);
                    if (gid == 0) continue;
                    map.getTilesetForGID(gid);
                    map.getTilePropertyInt(gid, "colorType");
                    map.hasTileProperty(gid, "hintType1");
                }
            map.getLayer(layer.name);
        }
    }
    fuzzsupport::endInput();
    return 0;
}
