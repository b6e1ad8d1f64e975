/*
 * Parses an orthogonal TMX map, with its embedded or external tilesets, into checked tables of
 * tilesets, layers and properties. parseFile and parseString both lead to parse, which lets a
 * Parser fill the tilesets and tile properties directly and collects the layers it returns.
 * Tilesets are read, sorted and checked for overlap before the first layer, because layer GIDs are
 * checked against them by binary search. Size, markup and cell budgets are charged before the
 * costly step they guard, and the first error stops the parse. The public entry points then reset
 * the object, so a failed load leaves no half-read map.
 */
#include "engine/io/TMXMapInfo.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FilePath.h"
#include "engine/io/SafeFile.h"

namespace engine {
namespace {

// Lets getPropertiesForGID return a reference even for a tile without properties.
const ValueMap kNoProperties;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string xmlError(const std::string& text, const pugi::xml_parse_result& parsed) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)));
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
    return "malformed XML at line " + std::to_string(line) + " (" + parsed.description() + ")";
}

// Strict decimal integer attribute in [minValue, maxValue]; a missing attribute gives fallback
// unless it is required.
bool intAttribute(const pugi::xml_node& node, const char* name, bool required, long long fallback,
                  long long minValue, long long maxValue, long long& out, std::string& error) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        if (required) {
            error = std::string("<") + node.name() + "> has no " + name;
            return false;
        }
        out = fallback;
        return true;
    }
    const char* text = attr.value();
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // The whole text must be consumed: "12px" stops at the p and is refused, and an empty value
    // fails because end never moves.
    if (end == text || *end != '\0' || errno == ERANGE) {
        error = std::string("<") + node.name() + "> " + name + "=\"" + text + "\" is not a whole number";
        return false;
    }
    if (v < minValue || v > maxValue) {
        error = std::string("<") + node.name() + "> " + name + "=" + std::to_string(v) + " is outside " +
                std::to_string(minValue) + ".." + std::to_string(maxValue);
        return false;
    }
    out = v;
    return true;
}

// The int form used for sizes. Its limits are ints, so the narrowing cannot lose bits, and out
// keeps its old value on failure.
bool intAttribute(const pugi::xml_node& node, const char* name, bool required, int fallback, int minValue,
                  int maxValue, int& out, std::string& error) {
    long long v = 0;
    if (!intAttribute(node, name, required, fallback, minValue, maxValue, v, error)) return false;
    out = static_cast<int>(v);
    return true;
}

// <properties> of a node: name -> value text (the value attribute, or the element text for
// multi-line strings).
ValueMap readProperties(const pugi::xml_node& node) {
    ValueMap props;
    for (pugi::xml_node p : node.child("properties").children("property")) {
        const std::string name = p.attribute("name").value();
        // A property without a name could not be looked up, so it is dropped. If a name occurs
        // twice, the later value replaces the earlier one.
        if (name.empty()) continue;
        const pugi::xml_attribute value = p.attribute("value");
        props[name] = Value(std::string(value ? value.value() : p.text().get()));
    }
    return props;
}

// Upper bound of the elements plus attributes a parsed document will hold: every element
// needs a '<' and every attribute a '='. Counted before parsing, so that a file of tiny
// elements is refused before its tree (several times the file's size) is built.
size_t markupIn(const char* data, size_t size) {
    size_t n = 0;
    // Each byte adds 0 or 1 without a branch. The text <a b="1"></a> counts 3: two for the angle
    // brackets that open tags and one for the equals sign. Closing tags and signs inside text only
    // push the bound up.
    for (size_t i = 0; i < size; ++i) n += (data[i] == '<') | (data[i] == '=');
    return n;
}

// Unpacks in into at most expected + 1 bytes. Despite the name it does not compare the size
// itself: a result that is too short or too long is returned as success, and readBase64 compares
// it with expected.
bool inflateExactly(const std::string& in, int windowBits, size_t expected, std::string& out, std::string& error) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start the decompressor";
        return false;
    }
    // One spare byte shows data that decodes to more than the layer holds, without
    // inflating all of it.
    out.assign(expected + 1, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // The loop ends at the end of the stream, on an error, when the input runs out (inflate then
    // returns Z_BUF_ERROR), or when the output including the spare byte is full.
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0) rc = inflate(&zs, Z_NO_FLUSH);
    const size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    // zs.msg points to static text inside zlib, so it can still be read after inflateEnd.
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
        error = std::string("compressed data is damaged (") + (zs.msg ? zs.msg : "inflate error") + ")";
        return false;
    }
    // Output space left over without a stream end means the input stopped early. A full buffer is
    // not truncation: it means too much data, which the caller reports by size.
    if (rc != Z_STREAM_END && zs.avail_out > 0) {
        error = "compressed data is truncated";
        return false;
    }
    out.resize(produced);
    return true;
}

// The tileset of a GID in tilesets sorted by first GID with disjoint ranges.
const TMXTilesetInfo* tilesetHolding(const std::vector<TMXTilesetInfo>& tilesets, uint32_t gid) {
    // Finds the first tileset that starts after gid and steps back one. With first GIDs 1 and 101,
    // GID 100 steps back to the tileset at 1, and GID 101 steps back from the end to the one at
    // 101.
    auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                               [](uint32_t g, const TMXTilesetInfo& ts) { return g < ts.firstGid; });
    if (it == tilesets.begin()) return nullptr;
    --it;
    // The candidate may end before gid, since ranges can have gaps between them.
    return it->containsGid(gid) ? &*it : nullptr;
}

// Holds the budgets and the error text for one map. It writes into the map's own tilesets and tile
// properties through references, so the map must outlive it and has to discard partial results on
// failure. Calls go in order: readTileset for each tileset, sortAndCheckTilesets once, then
// readLayer for each layer.
class Parser {
public:
    Parser(std::string mapDir, std::vector<TMXTilesetInfo>& tilesets,
           std::unordered_map<uint32_t, ValueMap>& tileProperties)
        : mapDir_(std::move(mapDir)), tilesets_(tilesets), tileProperties_(tileProperties) {}

    std::string error;

    // Charges the markup of one document to the map's budget.
    bool chargeMarkup(const std::string& text, const std::string& what) {
        // The count adds up over the map and its external tilesets, so splitting markup across
        // files does not get around the limit.
        markup_ += markupIn(text.data(), text.size());
        if (markup_ <= TMXMapInfo::kMaxMarkup) return true;
        error = what + " holds more than " + std::to_string(TMXMapInfo::kMaxMarkup) +
                " elements and attributes in all";
        return false;
    }

    bool readTileset(const pugi::xml_node& ref) {
        if (tilesets_.size() >= static_cast<size_t>(TMXMapInfo::kMaxTilesets)) {
            error = "more than " + std::to_string(TMXMapInfo::kMaxTilesets) + " tilesets";
            return false;
        }
        TMXTilesetInfo ts;
        long long firstGid = 0;
        // A GID must stay below the flip mask, or masking off the flip bits would turn it into
        // another tile. Zero is excluded because it marks an empty cell.
        if (!intAttribute(ref, "firstgid", true, 0, 1, TMXMapInfo::kFlipMask - 1, firstGid, error)) return false;
        ts.firstGid = static_cast<uint32_t>(firstGid);

        const pugi::xml_attribute source = ref.attribute("source");
        if (source) {
            const std::string rel = source.value();
            // Checked before the path is joined and opened, so a map cannot make the loader read a
            // tileset outside its own folder.
            if (!FilePath::isContainedRelative(rel)) {
                error = "tileset source " + quoted(rel) + " must be a relative path inside the map's folder";
                return false;
            }
            const std::string path = FilePath::join(mapDir_, rel);
            std::string data, readError;
            // Every reference reads its file again: the budget covers the bytes of all of them.
            if (!SafeFile::readAll(path, TMXMapInfo::kMaxFileBytes - tilesetBytes_, data, readError)) {
                error = "tileset " + quoted(rel) + ": " + readError +
                        (tilesetBytes_ > 0 ? " (the limit counts every tileset file of the map)" : "");
                return false;
            }
            // readAll was capped at the remaining budget, so this sum cannot pass kMaxFileBytes
            // and the subtraction for the next tileset cannot wrap.
            tilesetBytes_ += data.size();
            if (!chargeMarkup(data, "tileset " + quoted(rel) + ": the map with its tilesets")) return false;
            pugi::xml_document doc;
            const pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size());
            if (!parsed) {
                error = "tileset " + quoted(rel) + ": " + xmlError(data, parsed);
                return false;
            }
            const pugi::xml_node root = doc.document_element();
            if (std::strcmp(root.name(), "tileset") != 0) {
                error = "tileset " + quoted(rel) + ": root element is <" + root.name() + ">, not <tileset>";
                return false;
            }
            // An external tileset names its image relative to its own folder, while an embedded
            // one uses the map's folder.
            if (!readTilesetBody(root, FilePath::directoryOf(path), ts)) {
                error = "tileset " + quoted(rel) + ": " + error;
                return false;
            }
        } else if (!readTilesetBody(ref, mapDir_, ts)) {
            return false;
        }
        tilesets_.push_back(std::move(ts));
        return true;
    }

    // Ranges must not overlap, or a GID would name two tiles.
    bool sortAndCheckTilesets() {
        // The file may list tilesets in another order, but tilesetHolding needs them ascending by
        // first GID.
        std::stable_sort(tilesets_.begin(), tilesets_.end(),
                         [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
        for (size_t i = 1; i < tilesets_.size(); ++i) {
            const auto& prev = tilesets_[i - 1];
            // Added in 64 bits so the sum cannot wrap. A tileset at 1 with 100 tiles ends at GID
            // 100, so the next may start at 101 but not at 100.
            if (static_cast<uint64_t>(prev.firstGid) + prev.tileCount > tilesets_[i].firstGid) {
                error = "tilesets " + quoted(prev.name) + " and " + quoted(tilesets_[i].name) + " share GIDs";
                return false;
            }
        }
        return true;
    }

    // Reads one layer into layer and checks it completely. Needs the tilesets sorted already, as
    // the GID check at the end searches them. Width and height default to the map's when the layer
    // does not give its own.
    bool readLayer(const pugi::xml_node& node, int mapWidth, int mapHeight, TMXLayerInfo& layer) {
        layer.name = node.attribute("name").value();
        if (!intAttribute(node, "width", false, mapWidth, 1, TMXMapInfo::kMaxSide, layer.width, error) ||
            !intAttribute(node, "height", false, mapHeight, 1, TMXMapInfo::kMaxSide, layer.height, error)) {
            return prefixLayer(layer);
        }
        // Multiplied as long long and checked before anything is sized from it.
        const long long cells = static_cast<long long>(layer.width) * layer.height;
        if (cells > TMXMapInfo::kMaxCells) {
            error = "layer is " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                    " tiles, more than " + std::to_string(TMXMapInfo::kMaxCells);
            return prefixLayer(layer);
        }
        // Checked before decoding, so a refused map costs no more than its budget.
        if (++layers_ > TMXMapInfo::kMaxLayers) {
            error = "the map has more than " + std::to_string(TMXMapInfo::kMaxLayers) + " layers";
            return prefixLayer(layer);
        }
        // Many layers could each pass the per-layer limit and still be too much together, so their
        // cells are also summed over the map.
        totalCells_ += cells;
        if (totalCells_ > TMXMapInfo::kMaxTotalCells) {
            error = "the map's layers hold more than " + std::to_string(TMXMapInfo::kMaxTotalCells) + " tiles in all";
            return prefixLayer(layer);
        }
        layer.visible = node.attribute("visible").as_int(1) != 0;
        layer.opacity = node.attribute("opacity").as_float(1.f);
        layer.properties = readProperties(node);

        const pugi::xml_node data = node.child("data");
        if (!data) {
            error = "has no <data>";
            return prefixLayer(layer);
        }
        if (data.child("chunk")) {
            error = "chunked (infinite) layer data is not supported";
            return prefixLayer(layer);
        }
        const std::string encoding = data.attribute("encoding").value();
        const std::string compression = data.attribute("compression").value();
        // From here the cell count is fixed, and each decoder must deliver exactly this many
        // values or fail.
        const size_t count = static_cast<size_t>(cells);
        std::vector<uint32_t> raw;
        bool ok = false;
        // No encoding attribute means one <tile> element per cell. Compression yields bytes, not
        // text, so it is accepted with base64 only.
        if (encoding.empty() || encoding == "csv") {
            if (!compression.empty()) {
                error = "compression " + quoted(compression) + " needs base64 encoding";
                return prefixLayer(layer);
            }
            ok = encoding.empty() ? readXmlTiles(data, count, raw) : readCsv(data.text().get(), count, raw);
        } else if (encoding == "base64") {
            ok = readBase64(data.text().get(), compression, layer, count, raw);
        } else {
            error = "unsupported encoding " + quoted(encoding) + " (csv or base64 expected)";
            return prefixLayer(layer);
        }
        if (!ok) return prefixLayer(layer);

        layer.gids.resize(count);
        // Remembers the tileset of the previous tile, so the search runs again only when a tile
        // falls outside it.
        const TMXTilesetInfo* last = nullptr;
        for (size_t i = 0; i < count; ++i) {
            // The top flip bits are dropped here, so the stored GIDs can be compared with tileset
            // ranges directly. A value with only flip bits set becomes 0, an empty cell.
            const uint32_t gid = raw[i] & ~TMXMapInfo::kFlipMask;
            layer.gids[i] = gid;
            if (gid == 0 || (last && last->containsGid(gid))) continue;
            last = findTileset(gid);
            if (!last) {
                // The index is turned back into column and row for the message: index 23 in a
                // layer 10 wide is tile (3, 2).
                error = "tile (" + std::to_string(i % static_cast<size_t>(layer.width)) + ", " +
                        std::to_string(i / static_cast<size_t>(layer.width)) + ") has GID " + std::to_string(gid) +
                        ", which no tileset holds";
                return prefixLayer(layer);
            }
        }
        return true;
    }

private:
    // Puts the layer's name in front of the message already in error. Returns false so that a
    // failing step can return its result directly.
    bool prefixLayer(const TMXLayerInfo& layer) {
        error = "layer " + quoted(layer.name) + ": " + error;
        return false;
    }

    const TMXTilesetInfo* findTileset(uint32_t gid) const { return tilesetHolding(tilesets_, gid); }

    // Fills ts from a <tileset> element, either embedded in the map or the root of its own file.
    // ts.firstGid must be set before the call, since the range check and the property keys use it.
    bool readTilesetBody(const pugi::xml_node& node, const std::string& baseDir, TMXTilesetInfo& ts) {
        ts.name = node.attribute("name").value();
        const int maxPx = TMXMapInfo::kMaxTilePixels;
        if (!intAttribute(node, "tilewidth", true, 0, 1, maxPx, ts.tileWidth, error) ||
            !intAttribute(node, "tileheight", true, 0, 1, maxPx, ts.tileHeight, error) ||
            !intAttribute(node, "spacing", false, 0, 0, maxPx, ts.spacing, error) ||
            !intAttribute(node, "margin", false, 0, 0, maxPx, ts.margin, error)) {
            return false;
        }
        const pugi::xml_node image = node.child("image");
        if (image) {
            ts.imageSource = image.attribute("source").value();
            if (!ts.imageSource.empty()) {
                ts.imagePath = ts.imageSource.front() == '/' ? ts.imageSource : FilePath::join(baseDir, ts.imageSource);
            }
            if (!intAttribute(image, "width", false, 0, 0, 1 << 16, ts.imageWidth, error) ||
                !intAttribute(image, "height", false, 0, 0, 1 << 16, ts.imageHeight, error)) {
                return false;
            }
        }
        int columnsFromImage = 0;
        int rowsFromImage = 0;
        // Without both image sizes there is no grid to compute, and the counts stay 0.
        if (ts.imageWidth > 0 && ts.imageHeight > 0) {
            // The last tile has no spacing after it, so one spacing is added before dividing. An
            // image 136 wide with margin 1, spacing 2 and tiles of 32 gives (136 - 2 + 2) / 34 = 4
            // columns. The divisor is at least 1 because tile sizes are, and margins wider than
            // the image give 0, not a negative count.
            columnsFromImage = std::max(0, (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
            rowsFromImage = std::max(0, (ts.imageHeight - 2 * ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing));
        }
        if (!intAttribute(node, "columns", false, columnsFromImage, 0, 1 << 16, ts.columns, error)) return false;

        // Tile ids seen, for tilesets that do not state their size.
        long long maxId = -1;
        for (pugi::xml_node tile : node.children("tile")) {
            long long id = 0;
            if (!intAttribute(tile, "id", true, 0, 0, TMXMapInfo::kFlipMask - 1, id, error)) return false;
            maxId = std::max(maxId, id);
        }
        long long tileCount = 0;
        // A stated tilecount wins, then the image grid, then the highest tile id plus one. Ids 0,
        // 5 and 9 without an image size give 10 tiles, and no ids at all give -1 + 1 = 0.
        const long long fallbackCount =
            columnsFromImage > 0 ? static_cast<long long>(columnsFromImage) * rowsFromImage : maxId + 1;
        if (!intAttribute(node, "tilecount", false, fallbackCount, 0, TMXMapInfo::kFlipMask - 1, tileCount, error)) {
            return false;
        }
        // The last GID is firstGid + tileCount - 1, so a sum equal to the mask is still allowed.
        // After this check the casts to 32 bits lose nothing.
        if (static_cast<long long>(ts.firstGid) + tileCount > static_cast<long long>(TMXMapInfo::kFlipMask)) {
            error = "tileset " + quoted(ts.name) + " reaches past the largest GID";
            return false;
        }
        ts.tileCount = static_cast<uint32_t>(tileCount);
        // A second pass over the tiles, because an id can be compared with the tile count only
        // once that count is settled. The first pass has already refused malformed ids.
        for (pugi::xml_node tile : node.children("tile")) {
            const long long id = tile.attribute("id").as_llong();
            if (id >= tileCount) {
                error = "tileset " + quoted(ts.name) + ": tile id " + std::to_string(id) + " is beyond its " +
                        std::to_string(tileCount) + " tiles";
                return false;
            }
            ValueMap props = readProperties(tile);
            // Local ids become map-wide GIDs, so tile 4 of a tileset starting at 101 is stored
            // under 105. Tiles without properties get no entry.
            if (!props.empty()) tileProperties_[ts.firstGid + static_cast<uint32_t>(id)] = std::move(props);
        }
        return true;
    }

    bool readXmlTiles(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& out) {
        out.reserve(count);
        for (pugi::xml_node tile : data.children("tile")) {
            // Checked before the push, so surplus entries stop the loop at once and out never
            // grows past the reserved space.
            if (out.size() == count) {
                error = "more than " + std::to_string(count) + " <tile> entries";
                return false;
            }
            long long gid = 0;
            // The range covers the full 32 bits because flip bits are still present at this stage.
            // A <tile> without a gid reads as 0, an empty cell.
            if (!intAttribute(tile, "gid", false, 0, 0, 0xFFFFFFFFll, gid, error)) return false;
            out.push_back(static_cast<uint32_t>(gid));
        }
        if (out.size() != count) {
            error = std::to_string(out.size()) + " <tile> entries, expected " + std::to_string(count);
            return false;
        }
        return true;
    }

    // Scans the text by hand in one pass and relies on its terminating zero, which stops both the
    // digit loop and the space skipping.
    bool readCsv(const char* text, size_t count, std::vector<uint32_t>& out) {
        out.reserve(count);
        const char* p = text;
        auto skipSpace = [&] {
            while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        };
        for (;;) {
            skipSpace();
            // Also reached after a final comma, so "1,2," reads as two values. A doubled comma
            // fails the digit check below.
            if (*p == '\0') break;
            if (*p < '0' || *p > '9') {
                error = std::string("CSV data has '") + *p + "' where a number was expected";
                return false;
            }
            uint64_t v = 0;
            while (*p >= '0' && *p <= '9') {
                v = v * 10 + static_cast<uint64_t>(*p - '0');
                // Tested after each digit: v was at most 32 bits wide before the step, so v * 10 +
                // 9 cannot overflow 64 bits however long the number is.
                if (v > 0xFFFFFFFFull) {
                    error = "CSV data holds a number larger than 32 bits";
                    return false;
                }
                ++p;
            }
            if (out.size() == count) {
                error = "CSV data has more than " + std::to_string(count) + " values";
                return false;
            }
            out.push_back(static_cast<uint32_t>(v));
            skipSpace();
            if (*p == ',') {
                ++p;
            } else if (*p != '\0') {
                error = std::string("CSV data has '") + *p + "' where a comma was expected";
                return false;
            }
        }
        if (out.size() != count) {
            error = "CSV data has " + std::to_string(out.size()) + " values, expected " + std::to_string(count);
            return false;
        }
        return true;
    }

    bool readBase64(const char* text, const std::string& compression, const TMXLayerInfo& layer, size_t count,
                    std::vector<uint32_t>& out) {
        std::string packed;
        if (!Base64::decode(text, packed)) {
            error = "layer data is not valid base64";
            return false;
        }
        // Each cell takes four bytes, so a 10 x 10 layer must decode to exactly 400.
        const size_t expected = count * 4;
        std::string bytes;
        if (compression.empty()) {
            bytes = std::move(packed);
        } else if (compression == "zlib" || compression == "gzip") {
            // zlib takes the container format from the window bits: 15 is the largest window with
            // a zlib header, and adding 16 asks for a gzip header instead.
            if (!inflateExactly(packed, compression == "zlib" ? 15 : 15 + 16, expected, bytes, error)) {
                error = compression + " " + error;
                return false;
            }
        } else {
            error = "unsupported compression " + quoted(compression) + " (zlib or gzip expected)";
            return false;
        }
        // Unpacking stops one byte past expected, so the real size of oversized data is unknown
        // and the message says only "more than".
        if (bytes.size() != expected) {
            error = "decoded data is " + (bytes.size() > expected ? "more than " + std::to_string(expected)
                                                                   : std::to_string(bytes.size())) +
                    " bytes, expected " + std::to_string(expected) + " (" + std::to_string(layer.width) + " x " +
                    std::to_string(layer.height) + " tiles x 4)";
            return false;
        }
        out.resize(count);
        // Read as unsigned, since a negative char would spread its sign bits over the upper bytes.
        // The bytes 5, 1, 0, 0 give 5 + 256 = 261, whatever the byte order of the machine.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < count; ++i) {
            // Little-endian 32-bit GIDs.
            out[i] = static_cast<uint32_t>(b[4 * i]) | (static_cast<uint32_t>(b[4 * i + 1]) << 8) |
                     (static_cast<uint32_t>(b[4 * i + 2]) << 16) | (static_cast<uint32_t>(b[4 * i + 3]) << 24);
        }
        return true;
    }

    std::string mapDir_;
    size_t markup_ = 0;
    // Bytes read so far from external tilesets. A file referenced twice counts twice.
    size_t tilesetBytes_ = 0;
    int layers_ = 0;
    long long totalCells_ = 0;
    std::vector<TMXTilesetInfo>& tilesets_;
    std::unordered_map<uint32_t, ValueMap>& tileProperties_;
};

}  // namespace

std::unique_ptr<TMXMapInfo> TMXMapInfo::createFromFile(const std::string& path) {
    auto info = std::make_unique<TMXMapInfo>();
    if (!info->parseFile(path)) return nullptr;
    return info;
}

// Clears the parsed content but keeps filePath_, which parse needs for resolving tilesets.
void TMXMapInfo::reset() {
    width_ = height_ = tileWidth_ = tileHeight_ = 0;
    layers_.clear();
    tilesets_.clear();
    tileProperties_.clear();
    properties_.clear();
}

// Replaces whatever the object held before. Pointers and references handed out earlier by the
// getters are invalid after this call, whether it succeeds or not.
bool TMXMapInfo::parseFile(const std::string& path) {
    filePath_ = path;
    reset();
    std::string data, error;
    if (!SafeFile::readAll(path, kMaxFileBytes, data, error) || !parse(data, error)) {
        reset();
        ENGINE_LOG("TMX: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Parses text already in memory. mapPath is not opened: it names the map in the log, and its
// folder is where external tilesets are looked for.
bool TMXMapInfo::parseString(const std::string& xml, const std::string& mapPath) {
    filePath_ = mapPath;
    reset();
    std::string error;
    // The same cap that parseFile gets from readAll.
    if (xml.size() > kMaxFileBytes) {
        error = "map is larger than the limit of " + std::to_string(kMaxFileBytes) + " bytes";
    }
    if (!error.empty() || !parse(xml, error)) {
        reset();
        ENGINE_LOG("TMX: %s: %s", mapPath.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Works straight on the members and returns at the first problem with the reason in error, leaving
// partial content for the caller to reset.
bool TMXMapInfo::parse(const std::string& xml, std::string& error) {
    Parser parser(FilePath::directoryOf(filePath_), tilesets_, tileProperties_);
    // Must come before load_buffer, because it limits the size of the tree that call builds.
    if (!parser.chargeMarkup(xml, "the map")) {
        error = parser.error;
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = xmlError(xml, parsed);
        return false;
    }
    const pugi::xml_node map = doc.document_element();
    if (std::strcmp(map.name(), "map") != 0) {
        error = std::string("root element is <") + map.name() + ">, not <map>";
        return false;
    }
    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        error = "orientation " + quoted(orientation) + " is not supported (orthogonal only)";
        return false;
    }
    if (map.attribute("infinite").as_int(0) != 0) {
        error = "infinite maps are not supported";
        return false;
    }
    if (!intAttribute(map, "width", true, 0, 1, kMaxSide, width_, error) ||
        !intAttribute(map, "height", true, 0, 1, kMaxSide, height_, error) ||
        !intAttribute(map, "tilewidth", true, 0, 1, kMaxTilePixels, tileWidth_, error) ||
        !intAttribute(map, "tileheight", true, 0, 1, kMaxTilePixels, tileHeight_, error)) {
        return false;
    }
    // Each side may be within its limit while the product is not. These sizes are also the
    // defaults for layers that state none.
    if (static_cast<long long>(width_) * height_ > kMaxCells) {
        error = "map is " + std::to_string(width_) + " x " + std::to_string(height_) + " tiles, more than " +
                std::to_string(kMaxCells);
        return false;
    }
    properties_ = readProperties(map);

    // All tilesets are read before any layer, wherever they stand in the file, because the layers'
    // GIDs are checked against the complete set.
    for (pugi::xml_node ts : map.children("tileset")) {
        if (!parser.readTileset(ts)) {
            error = parser.error;
            return false;
        }
    }
    if (!parser.sortAndCheckTilesets()) {
        error = parser.error;
        return false;
    }
    for (pugi::xml_node node : map.children("layer")) {
        TMXLayerInfo layer;
        if (!parser.readLayer(node, width_, height_, layer)) {
            error = parser.error;
            return false;
        }
        // Layers keep their file order, and TMXLayer addresses them by this index.
        layers_.push_back(std::move(layer));
    }
    return true;
}

// Names need not be unique: the first layer in file order wins, and an unknown name gives null.
// The pointer refers into layers_, so it lasts only until the next parse.
const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const {
    for (const auto& layer : layers_) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

const TMXTilesetInfo* TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    // Flip bits are masked here too, so a raw GID from map data finds the same tileset as a masked
    // one.
    return tilesetHolding(tilesets_, gid & ~kFlipMask);
}

// Never fails: a GID without properties, or one outside the tilesets, gives the shared empty map.
const ValueMap& TMXMapInfo::getPropertiesForGID(uint32_t gid) const {
    const auto it = tileProperties_.find(gid & ~kFlipMask);
    return it == tileProperties_.end() ? kNoProperties : it->second;
}

bool TMXMapInfo::hasTileProperty(uint32_t gid, const std::string& name) const {
    // Tests presence only, so a property with an empty value still counts.
    return getPropertiesForGID(gid).count(name) != 0;
}

std::string TMXMapInfo::getTileProperty(uint32_t gid, const std::string& name, const std::string& fallback) const {
    const ValueMap& props = getPropertiesForGID(gid);
    const auto it = props.find(name);
    // The fallback covers a missing property only. One that is present but empty is returned as it
    // is.
    return it == props.end() ? fallback : it->second.asString();
}

int TMXMapInfo::getTilePropertyInt(uint32_t gid, const std::string& name, int fallback) const {
    const ValueMap& props = getPropertiesForGID(gid);
    const auto it = props.find(name);
    // Values are stored as text, so the conversion to a number is made by asInt on each call.
    return it == props.end() ? fallback : it->second.asInt();
}

}  // namespace engine
