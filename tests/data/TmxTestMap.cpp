/*
 * Reads an XML tile map into plain tables and answers which integer properties belong to the tile
 * at a position. Loading stops at the first problem with a message and no map, so a loaded map has
 * a positive size and a full grid in each layer. Lookups rely on that: they go from position to
 * global tile number, then to the owning tileset and its local tile id, and give an empty result
 * when a stage finds nothing.
 */
#include "TmxTestMap.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>

namespace {

// Collects six bits per character and emits a byte once eight are ready; `bits` starts at -8 and
// is the number of bits left over below that byte. For "TWFu", T (19) gives -2, then W (22) makes
// the value 1238 with 4 bits spare, and 1238 >> 4 is 77, the letter M. On false, `out` may already
// hold some bytes.
bool decodeBase64(const std::string& in, std::string& out) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int val = 0, bits = -8;
    for (char c : in) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        const auto pos = chars.find(c);
        if (pos == std::string::npos) return false;
        val = (val << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return true;
}

}  // namespace

std::optional<TmxTestMap> TmxTestMap::load(const std::filesystem::path& path, std::string& error) {
    pugi::xml_document doc;
    const auto parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = std::string("not readable XML: ") + parsed.description();
        return std::nullopt;
    }
    const auto map = doc.child("map");
    if (!map) {
        error = "no <map> element";
        return std::nullopt;
    }
    TmxTestMap m;
    // A missing attribute reads as 0, so a map without width or height is caught by the size check
    // below.
    m.width = map.attribute("width").as_int();
    m.height = map.attribute("height").as_int();
    m.tileWidth = map.attribute("tilewidth").as_int();
    m.tileHeight = map.attribute("tileheight").as_int();
    m.orientation = map.attribute("orientation").as_string();
    if (m.width <= 0 || m.height <= 0) {
        error = "map has no size";
        return std::nullopt;
    }
    for (auto ts : map.children("tileset")) {
        // Such a tileset keeps its tiles and image in another file, so there would be no
        // properties to read here.
        if (ts.attribute("source")) {
            error = "external tilesets are not expected";
            return std::nullopt;
        }
        Tileset t;
        t.firstGid = ts.attribute("firstgid").as_int();
        t.tileCount = ts.attribute("tilecount").as_int();
        t.image = ts.child("image").attribute("source").as_string();
        for (auto tile : ts.children("tile")) {
            // A tile without an id is filed under -1, which no lookup reaches because local ids
            // start at 0.
            const int id = tile.attribute("id").as_int(-1);
            for (auto p : tile.child("properties").children("property")) {
                const std::string value = p.attribute("value").as_string();
                char* end = nullptr;
                const long v = std::strtol(value.c_str(), &end, 10);
                // The whole value must be consumed: "12a" stops at the a and is refused. Empty
                // text needs its own test, since there the end pointer already stands on the
                // terminator.
                if (value.empty() || *end != '\0') {
                    error = "tile " + std::to_string(id) + ": property " + p.attribute("name").as_string() +
                            " is not an integer";
                    return std::nullopt;
                }
                t.properties[id][p.attribute("name").as_string()] = static_cast<int>(v);
            }
        }
        m.tilesets.push_back(std::move(t));
    }
    for (auto layer : map.children("layer")) {
        const std::string name = layer.attribute("name").as_string();
        const auto data = layer.child("data");
        const std::string encoding = data.attribute("encoding").as_string();
        std::vector<int> gids;
        if (encoding == "csv") {
            std::stringstream in(data.text().as_string());
            std::string item;
            while (std::getline(in, item, ',')) {
                const auto first = item.find_first_not_of(" \t\r\n");
                // Blank items, such as the one after a trailing comma, are not tiles.
                if (first == std::string::npos) continue;
                // The top three bits of a tile number hold flip flags, so they are masked off:
                // 2147483653 (0x80000005) becomes tile 5.
                gids.push_back(static_cast<int>(std::strtoul(item.c_str() + first, nullptr, 10) & 0x1FFFFFFFu));
            }
        } else if (encoding == "base64" && !data.attribute("compression")) {
            std::string bytes;
            if (!decodeBase64(data.text().as_string(), bytes) || bytes.size() % 4 != 0) {
                error = "layer " + name + ": bad base64 data";
                return std::nullopt;
            }
            for (size_t i = 0; i < bytes.size(); i += 4) {
                uint32_t g = 0;
                // Tile numbers are stored lowest byte first, so the bytes are joined from the last
                // to the first: 05 00 00 80 gives 0x80000005, again tile 5 after the mask.
                for (int k = 3; k >= 0; --k) g = (g << 8) | static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
                gids.push_back(static_cast<int>(g & 0x1FFFFFFFu));
            }
        } else {
            error = "layer " + name + ": encoding '" + encoding + "' is not read by this check";
            return std::nullopt;
        }
        // Lookups index the layer without checking its length, so a short one must not get
        // through.
        if (static_cast<int>(gids.size()) != m.width * m.height) {
            error = "layer " + name + " holds " + std::to_string(gids.size()) + " tiles, not " +
                    std::to_string(m.width * m.height);
            return std::nullopt;
        }
        m.layers[name] = std::move(gids);
    }
    return m;
}

// An unknown layer or a position outside the map gives 0, the same as an empty cell. Rows are
// stored one after another: at width 5, (2, 1) is entry 7.
int TmxTestMap::gid(const std::string& layer, int x, int y) const {
    const auto it = layers.find(layer);
    if (it == layers.end() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return it->second[static_cast<size_t>(y * width + x)];
}

std::map<std::string, int> TmxTestMap::propertiesOfGid(int g) const {
    if (g <= 0) return {};
    const Tileset* owner = nullptr;
    for (const auto& t : tilesets)
        if (t.firstGid <= g && (!owner || t.firstGid > owner->firstGid)) owner = &t;
    if (!owner) return {};
    const auto it = owner->properties.find(g - owner->firstGid);
    return it == owner->properties.end() ? std::map<std::string, int>{} : it->second;
}

// An empty result does not tell an empty cell from a tile without properties or an unknown layer;
// callers who care must check the layer first.
std::map<std::string, int> TmxTestMap::properties(const std::string& layer, int x, int y) const {
    return propertiesOfGid(gid(layer, x, y));
}
