/*
 * Builds one map as an XML tree in memory and returns it as text: header, embedded tileset, then
 * the layers in the order given. The tileset part uses local tile ids, while the layer data holds
 * GIDs, which are offset by the first GID. The tileset picture is referred to by name and not
 * produced here.
 */
#include "stagedata/TmxWriter.h"

#include <pugixml.hpp>

#include <sstream>

#include "stagedata/StageTileset.h"

namespace stagedata {

std::string TmxWriter::write(int width, int height, const std::vector<Layer>& layers) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";

    auto map = doc.append_child("map");
    map.append_attribute("version") = "1.10";
    map.append_attribute("orientation") = "orthogonal";
    map.append_attribute("renderorder") = "right-down";
    map.append_attribute("width") = width;
    map.append_attribute("height") = height;
    map.append_attribute("tilewidth") = StageTileset::tileSize;
    map.append_attribute("tileheight") = StageTileset::tileSize;
    map.append_attribute("infinite") = 0;
    // Layer ids are given out from 1 below, so two layers take 1 and 2 and leave 3 as the next
    // free id.
    map.append_attribute("nextlayerid") = static_cast<int>(layers.size()) + 1;
    map.append_attribute("nextobjectid") = 1;

    auto ts = map.append_child("tileset");
    ts.append_attribute("firstgid") = StageTileset::firstGid;
    ts.append_attribute("name") = StageTileset::name;
    ts.append_attribute("tilewidth") = StageTileset::tileSize;
    ts.append_attribute("tileheight") = StageTileset::tileSize;
    ts.append_attribute("tilecount") = StageTileset::tileCount;
    ts.append_attribute("columns") = StageTileset::columns;
    auto image = ts.append_child("image");
    image.append_attribute("source") = StageTileset::imageName;
    image.append_attribute("width") = StageTileset::columns * StageTileset::tileSize;
    image.append_attribute("height") = StageTileset::rows * StageTileset::tileSize;
    for (int id = 0; id < StageTileset::tileCount; ++id) {
        const auto props = StageTileset::properties(id);
        // A tile without properties needs no element, as tilecount already covers it; here that is
        // id 6, the outside tile.
        if (props.empty()) continue;
        auto tile = ts.append_child("tile");
        tile.append_attribute("id") = id;
        auto list = tile.append_child("properties");
        for (const auto& p : props) {
            auto prop = list.append_child("property");
            prop.append_attribute("name") = p.name.c_str();
            prop.append_attribute("type") = "int";
            prop.append_attribute("value") = p.value;
        }
    }

    int layerId = 1;
    for (const Layer& layer : layers) {
        auto node = map.append_child("layer");
        node.append_attribute("id") = layerId++;
        node.append_attribute("name") = layer.name.c_str();
        node.append_attribute("width") = width;
        node.append_attribute("height") = height;
        auto data = node.append_child("data");
        data.append_attribute("encoding") = "csv";
        std::ostringstream csv;
        csv << '\n';
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y * width + x);
                // A layer list shorter than the map is padded with 0, so the data still holds
                // width * height values.
                csv << (i < layer.gids.size() ? layer.gids[i] : 0);
                // The comma also goes in at the end of a row, and just the very last value has
                // none: a 2 x 2 map has three commas.
                if (x + 1 < width || y + 1 < height) csv << ',';
            }
            csv << '\n';
        }
        data.append_child(pugi::node_pcdata).set_value(csv.str().c_str());
    }

    std::ostringstream out;
    doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace stagedata
