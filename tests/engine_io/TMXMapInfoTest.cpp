// The TMX reader against the fixture maps and against every layer encoding, plus damaged
// maps that must fail with one clear log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/TMXMapInfo.h"

using engine::Log;
using engine::TMXMapInfo;

namespace {

const std::string kData = TESSRA_TEST_DATA;
// Flip flags occupy the top three bits of a stored GID, so 2 | kFlipH is 0x80000002, or 2147483650
// when written in decimal.
constexpr uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

// 4 x 3 layer, as stored (flip bits set on three cells) and as read back.
const std::vector<uint32_t> kStored = {1, 2, 0, 1, 1, 2 | kFlipH, 2, 0, 5, 6 | kFlipD, 4 | kFlipV, 1};
// Equals kStored with the three flag bits masked off, for instance 6 | kFlipD becomes 6. Zeros
// stay as empty cells.
const std::vector<uint32_t> kExpected = {1, 2, 0, 1, 1, 2, 2, 0, 5, 6, 4, 1};

// Writes each GID as four bytes, lowest first, whatever the byte order of the host: 0x80000002
// becomes 02 00 00 80. Twelve GIDs give the 48 bytes that a 4 x 3 layer must decode to.
std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t g : gids) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((g >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// Breaks the line after every fourth value to match the 4-wide layer, so i = 3 and i = 7 end with
// a comma and a newline. The last value gets no comma. The line breaks around and inside the text
// make the reader cope with whitespace between numbers.
std::string csv(const std::vector<uint32_t>& gids) {
    std::string text = "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        text += std::to_string(gids[i]);
        if (i + 1 < gids.size()) text += (i % 4 == 3) ? ",\n" : ",";
    }
    return text + "\n";
}

// Builds a complete map around one layer's data. Its tileset covers GIDs 1 to 6, and tile id 5 in
// it is GID 6 (1 + 5), the one with a colorType. mapAttrs changes only the attributes of <map>;
// the layer always says 4 x 3. extraTilesets goes in front of the layer, and its first GIDs should
// start at 7 unless an overlap is wanted.
std::string mapXml(const std::string& data, const std::string& mapAttrs = R"(width="4" height="3")",
                   const std::string& extraTilesets = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" )" +
           mapAttrs + R"( tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="6" columns="3">
  <image source="t.png" width="48" height="32"/>
  <tile id="5"><properties><property name="colorType" value="8"/></properties></tile>
 </tileset>
)" + extraTilesets +
           R"( <layer id="1" name="map" width="4" height="3">
  )" + data +
           R"(
 </layer>
</map>
)";
}

// The bytes must already be compressed by the caller; the second argument only labels them, which
// lets a test attach a wrong label. An empty label leaves the attribute out altogether. The
// whitespace around the payload has to be skipped by the reader.
std::string base64Data(const std::string& bytes, const std::string& compression) {
    std::string attrs = R"(encoding="base64")";
    if (!compression.empty()) attrs += R"( compression=")" + compression + "\"";
    return "<data " + attrs + ">\n   " + engine::Base64::encode(bytes) + "\n  </data>";
}

int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(TMXMapInfo, ReadsFixtureWithEmbeddedAndExternalTilesets) {
    auto info = TMXMapInfo::createFromFile(kData + "/map_csv.tmx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getMapSize(), engine::Size(4, 3));
    EXPECT_EQ(info->getTileSize(), engine::Size(32, 32));
    EXPECT_EQ(info->getProperties().at("title").asString(), "fixture");

    ASSERT_EQ(info->getLayers().size(), 2u);  // the object group is skipped
    const auto* map = info->getLayer("map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->gids, (std::vector<uint32_t>{1, 2, 0, 1, 1, 2, 2, 0, 5, 6, 4, 1}));
    // Cells are stored row by row from the top, so this is index 2 * 4 + 1 = 9.
    EXPECT_EQ(map->gidAt(1, 2), 6u);  // column 1, row 2 from the top
    // Without a check on the column, index 4 would silently give the first cell of row 1, which
    // holds GID 1.
    EXPECT_EQ(map->gidAt(4, 0), 0u);  // outside
    EXPECT_TRUE(map->visible);
    const auto* hint = info->getLayer("Hint1");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->visible);
    EXPECT_EQ(hint->gidAt(2, 0), 4u);
    EXPECT_EQ(hint->properties.at("purpose").asString(), "hints");
    EXPECT_EQ(info->getLayer("missing"), nullptr);

    ASSERT_EQ(info->getTilesets().size(), 2u);
    const auto& blocks = info->getTilesets()[0];
    EXPECT_EQ(blocks.name, "blocks");
    EXPECT_EQ(blocks.imagePath, kData + "/blocks.png");
    // The rectangle is column 1, row 1 of the image: GIDs count from 1, so GID 4 is the tile with
    // id 3.
    EXPECT_EQ(blocks.getRectForGID(4), engine::Rect(32, 32, 32, 32));
    const auto* deco = info->getTilesetForGID(6);
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->name, "deco");
    EXPECT_EQ(deco->firstGid, 5u);
    EXPECT_EQ(deco->tileCount, 2u);
    EXPECT_EQ(deco->imagePath, kData + "/sets/deco.png");  // relative to the .tsx
    // With first GID 5 this is tile id 1, so x = 1 + 1 * (32 + 2) = 35, and y is just the margin
    // of 1.
    EXPECT_EQ(deco->getRectForGID(6), engine::Rect(35, 1, 32, 32));  // margin 1, spacing 2
    // Two tiles from GID 5 cover 5 and 6, which makes 7 the first GID past the last tileset.
    EXPECT_EQ(info->getTilesetForGID(7), nullptr);

    EXPECT_EQ(info->getTilePropertyInt(1, "colorType"), 2);
    EXPECT_EQ(info->getTilePropertyInt(2 | kFlipH, "colorType"), 4);  // flip bits do not matter
    EXPECT_EQ(info->getTilePropertyInt(4, "hintType2"), 2);
    EXPECT_EQ(info->getTileProperty(4, "note"), "two\nlines");
    EXPECT_EQ(info->getTileProperty(6, "kind"), "rock");
    EXPECT_TRUE(info->getPropertiesForGID(3).empty());
    EXPECT_FALSE(info->hasTileProperty(3, "colorType"));
    // The third argument is what a tile without the property returns, so a caller can tell
    // "missing" from a stored number.
    EXPECT_EQ(info->getTilePropertyInt(3, "colorType", -1), -1);
}

TEST(TMXMapInfo, EveryLayerEncodingGivesTheSameGids) {
    std::string xmlTiles = "<data>";
    // An empty cell is written as a <tile/> without a gid attribute, which must read as GID 0 and
    // still take up its place in the layer.
    for (uint32_t g : kStored) xmlTiles += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    xmlTiles += "</data>";
    const std::string raw = littleEndian(kStored);
    // The same twelve stored GIDs in five forms. The number given to deflateBytes follows zlib's
    // window bits: 15 produces a zlib stream, and adding 16 produces a gzip one.
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"csv", "<data encoding=\"csv\">" + csv(kStored) + "</data>"},
        {"xml tiles", xmlTiles},
        {"base64", base64Data(raw, "")},
        {"base64 zlib", base64Data(iotest::deflateBytes(raw, 15), "zlib")},
        {"base64 gzip", base64Data(iotest::deflateBytes(raw, 15 + 16), "gzip")},
    };
    iotest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("m.tmx");
        iotest::writeFile(path, mapXml(c.data));
        TMXMapInfo info;
        ASSERT_TRUE(info.parseFile(path));
        ASSERT_NE(info.getLayer("map"), nullptr);
        // The comparison is with the masked list, so every form must strip the flip bits and not
        // only decode the numbers.
        EXPECT_EQ(info.getLayer("map")->gids, kExpected);
        EXPECT_EQ(info.getTilePropertyInt(6, "colorType"), 8);
    }
}

TEST(TMXMapInfo, DamagedMapsFailWithOneClearLine) {
    const std::string raw = littleEndian(kStored);
    const std::string fixture = iotest::readFile(kData + "/map_csv.tmx");
    const std::string csvOk = "<data encoding=\"csv\">" + csv(kStored) + "</data>";
    // Ten megabytes of zeros compress to very little, so this stands for a small file that
    // inflates far past the 48 bytes its layer may hold.
    std::string zeros(10u << 20, '\0');
    std::string damagedZlib = iotest::deflateBytes(raw, 15);
    // XOR with a non-zero mask is certain to change the byte, so the stream differs from a valid
    // one wherever the middle falls.
    damagedZlib[damagedZlib.size() / 2] ^= 0x5A;
    damagedZlib[damagedZlib.size() / 2 + 1] ^= 0x33;
    std::string isometric = mapXml(csvOk);
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    // The padding sits in a comment after a valid map, so only the size of the file can be the
    // reason for refusing it.
    const std::string tooLarge = mapXml(csvOk) + "<!--" + std::string(TMXMapInfo::kMaxFileBytes, 'x') + "-->";

    // Numbers behind some cases: dropping one GID leaves 44 of 48 bytes. GID 7 is the first past
    // the tileset's 1 to 6, and 2147483655 is 7 with the horizontal flip bit, reported as plain 7.
    // 1024 x 1024 keeps each side in range, but its 1048576 tiles exceed the 262144 allowed for an
    // area. A tileset starting at GID 3 runs into 1 to 6, and tile id 2 is out of range because
    // two tiles have ids 0 and 1.
    const struct {
        const char* name;
        // Either a whole document or only the contents of the layer; the loop below tells them
        // apart by how the text begins.
        std::string xml;
        std::string expected;
    } cases[] = {
        {"truncated XML", fixture.substr(0, fixture.size() / 2), "malformed XML at line"},
        {"not a map", "<tileset/>", "root element is <tileset>"},
        {"short decoded layer", base64Data(raw.substr(4), ""), "decoded data is 44 bytes, expected 48 (4 x 3 tiles x 4)"},
        {"long decoded layer", base64Data(raw + raw, ""), "decoded data is more than 48 bytes"},
        {"inflates past the layer", base64Data(iotest::deflateBytes(zeros, 15), "zlib"), "more than 48 bytes"},
        {"damaged zlib", base64Data(damagedZlib, "zlib"), "zlib compressed data is damaged"},
        {"gzip data labelled zlib", base64Data(iotest::deflateBytes(raw, 31), "zlib"), "damaged"},
        {"bad base64", "<data encoding=\"base64\">AAAA*AAA</data>", "not valid base64"},
        {"zstd", base64Data(raw, "zstd"), "unsupported compression 'zstd' (zlib or gzip expected)"},
        {"unknown encoding", "<data encoding=\"hex\">00</data>", "unsupported encoding 'hex'"},
        {"compressed csv", "<data encoding=\"csv\" compression=\"zlib\">1</data>", "needs base64"},
        {"GID beyond tilesets", "<data encoding=\"csv\">1,2,0,1,1,2,2,0,5,6,4,7</data>",
         "tile (3, 2) has GID 7, which no tileset holds"},
        {"flipped GID beyond tilesets", "<data encoding=\"csv\">1,2,0,1,1,2,2,0,5,6,4,2147483655</data>", "GID 7,"},
        {"too few CSV values", "<data encoding=\"csv\">1,2,3</data>", "CSV data has 3 values, expected 12"},
        {"CSV garbage", "<data encoding=\"csv\">1,2,x</data>", "'x' where a number was expected"},
        {"CSV overflow", "<data encoding=\"csv\">99999999999</data>", "larger than 32 bits"},
        {"no data", "", "layer 'map': has no <data>"},
        {"chunked data", "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">1</chunk></data>",
         "infinite"},
        {"huge width", mapXml(csvOk, R"(width="100000" height="3")"), "width=100000 is outside 1..1024"},
        {"huge area", mapXml(csvOk, R"(width="1024" height="1024")"), "1024 x 1024 tiles, more than 262144"},
        {"negative height", mapXml(csvOk, R"(width="4" height="-3")"), "height=-3 is outside"},
        {"missing width", mapXml(csvOk, R"(height="3")"), "<map> has no width"},
        {"non-numeric width", mapXml(csvOk, R"(width="4px" height="3")"), "width=\"4px\" is not a whole number"},
        {"isometric", isometric, "orientation 'isometric' is not supported"},
        {"infinite map", mapXml(csvOk, R"(width="4" height="3" infinite="1")"), "infinite maps are not supported"},
        {"absolute tileset path", mapXml(csvOk, R"(width="4" height="3")", R"( <tileset firstgid="7" source="/etc/passwd"/>)"),
         "tileset source '/etc/passwd' must be a relative path inside the map's folder"},
        {"tileset path leaving the folder",
         mapXml(csvOk, R"(width="4" height="3")", R"( <tileset firstgid="7" source="sets/../../x.tsx"/>)"),
         "'sets/../../x.tsx' must be a relative path"},
        {"missing tileset file", mapXml(csvOk, R"(width="4" height="3")", R"( <tileset firstgid="7" source="none.tsx"/>)"),
         "tileset 'none.tsx': cannot open"},
        {"overlapping tilesets",
         mapXml(csvOk, R"(width="4" height="3")",
                R"( <tileset firstgid="3" name="u" tilewidth="16" tileheight="16" tilecount="2"/>)"),
         "tilesets 't' and 'u' share GIDs"},
        {"tile id beyond its tileset",
         mapXml(csvOk, R"(width="4" height="3")",
                R"( <tileset firstgid="9" name="v" tilewidth="16" tileheight="16" tilecount="2"><tile id="2"/></tileset>)"),
         "tile id 2 is beyond its 2 tiles"},
        {"too large a file", tooLarge, "more than the limit of 8388608"},
    };
    iotest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.tmx");
        // rfind() with position 0 tests for a prefix. Anything else is wrapped by mapXml(),
        // including the empty string, which becomes a layer without <data>. A new case that is a
        // full document must start with one of these two prefixes, or it would be nested inside
        // another map.
        const bool wholeMap = c.xml.rfind("<?xml", 0) == 0 || c.xml.rfind("<tileset", 0) == 0;
        iotest::writeFile(path, wholeMap ? c.xml : mapXml(c.xml));
        Log::clearCaptured();
        TMXMapInfo info;
        EXPECT_FALSE(info.parseFile(path));
        const std::string log = Log::captured();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find("TMX: " + path + ": "), std::string::npos) << log;
        EXPECT_NE(log.find(c.expected), std::string::npos) << log;
        // A failed parse must not expose the layers or tilesets it had read before the error.
        EXPECT_TRUE(info.getLayers().empty());
        EXPECT_TRUE(info.getTilesets().empty());
    }
}

// Maps that stay within the file cap but would decode to far more: many compressed
// layers, many tiny layers or tilesets, a tileset file named over and over, a sea of
// properties. Each is refused with one line; the same map at its budget still reads.
TEST(TMXMapInfo, WholeMapBudgetsRefuseSmallFilesThatDecodeLarge) {
    // 512 * 512 * 4 = 1048576 zero bytes fill one 512 x 512 layer. Every cell is GID 0, so the map
    // needs no tileset.
    const std::string zeros512 = base64Data(iotest::deflateBytes(std::string(512u * 512u * 4u, '\0'), 15), "zlib");
    const std::string oneTile = R"(<data encoding="csv">0</data>)";
    // Names run from l0 upwards, so the error for a refused layer can be matched by its index. The
    // layers state no size of their own.
    auto layers = [](int count, const std::string& data) {
        std::string xml;
        for (int i = 0; i < count; ++i) xml += " <layer name=\"l" + std::to_string(i) + "\">" + data + "</layer>\n";
        return xml;
    };
    auto map = [](const std::string& size, const std::string& body) {
        return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" " + size +
               " tilewidth=\"16\" tileheight=\"16\">\n" + body + "</map>\n";
    };
    auto tilesets = [](int count, const std::string& source) {
        std::string xml;
        for (int i = 0; i < count; ++i) {
            // First GIDs go 1, 5, 9 and so on, in step with the four tiles of each tileset, so the
            // ranges touch without overlapping and the overlap check stays out of the way.
            const std::string gid = std::to_string(1 + 4 * i);
            xml += source.empty() ? " <tileset firstgid=\"" + gid + "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\"/>\n"
                                  : " <tileset firstgid=\"" + gid + "\" source=\"" + source + "\"/>\n";
        }
        return xml;
    };
    std::string manyProperties = " <properties>\n";
    // Each entry counts twice, as an element and as an attribute. Half of kMaxMarkup entries
    // therefore use up the whole budget, and the other elements of the map push it over. At 20
    // bytes each, the 131072 entries take 2621440 bytes, well within the file cap.
    for (size_t i = 0; i < TMXMapInfo::kMaxMarkup / 2; ++i) manyProperties += "<property name=\"p\"/>";
    manyProperties += "</properties>\n";
    // A tileset file of 1 MB (padding in a comment) named nine times: 9 MB read in all.
    const std::string bigTileset = "<tileset tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\"><!--" +
                                   std::string(1u << 20, 'x') + "--></tileset>";
    const std::string big = "width=\"512\" height=\"512\"", tiny = "width=\"1\" height=\"1\"";
    // 1048576 total cells divided by 262144 per layer gives 4, so layers l0 to l3 fit and l4 is
    // the one refused.
    const int atBudget = static_cast<int>(TMXMapInfo::kMaxTotalCells / (512 * 512));

    // Where a limit is a count, the table holds a map exactly at it, which must read, and one just
    // past it, which must not. This catches an off-by-one error in either direction.
    const struct {
        const char* name;
        std::string xml;
        std::string expected;  // empty: the map reads
    } cases[] = {
        {"compressed layers at the budget", map(big, layers(atBudget, zeros512)), ""},
        {"one compressed layer past the budget", map(big, layers(atBudget + 1, zeros512)),
         "layer 'l" + std::to_string(atBudget) + "': the map's layers hold more than 1048576 tiles in all"},
        {"hundreds of compressed layers", map(big, layers(500, zeros512)), "more than 1048576 tiles in all"},
        {"layers at their count", map(tiny, layers(TMXMapInfo::kMaxLayers, oneTile)), ""},
        {"too many layers", map(tiny, layers(TMXMapInfo::kMaxLayers + 1, oneTile)), "more than 256 layers"},
        {"tilesets at their count", map(tiny, tilesets(TMXMapInfo::kMaxTilesets, "") + layers(1, oneTile)), ""},
        {"too many tilesets", map(tiny, tilesets(TMXMapInfo::kMaxTilesets + 1, "") + layers(1, oneTile)),
         "more than 256 tilesets"},
        {"one tileset file named again and again", map(tiny, tilesets(9, "big.tsx") + layers(1, oneTile)),
         "the limit counts every tileset file"},
        {"a sea of properties", map(tiny, manyProperties + layers(1, oneTile)),
         "the map holds more than 262144 elements and attributes"},
    };
    iotest::TempDir dir;
    // Written next to the map because a tileset source is resolved relative to the map's folder.
    // It stays in place for all cases.
    iotest::writeFile(dir.file("big.tsx"), bigTileset);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the test honest: if a map were over the file cap, it would be refused for its size
        // and the budget would go untested.
        ASSERT_LE(c.xml.size(), TMXMapInfo::kMaxFileBytes);
        const std::string path = dir.file("budget.tmx");
        iotest::writeFile(path, c.xml);
        Log::clearCaptured();
        TMXMapInfo info;
        const bool read = info.parseFile(path);
        const std::string log = Log::captured();
        // Maps that should read end here; the checks for a single log line and no layers apply
        // only to refusals.
        if (c.expected.empty()) {
            EXPECT_TRUE(read) << log;
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find(c.expected), std::string::npos) << log;
        EXPECT_TRUE(info.getLayers().empty());
    }
}

TEST(TMXMapInfo, MissingFileFailsWithOneLine) {
    Log::clearCaptured();
    // The factory turns a failed parse into a null pointer, where parseFile() returns false.
    EXPECT_EQ(TMXMapInfo::createFromFile(kData + "/no_such_map.tmx"), nullptr);
    EXPECT_EQ(lineCount(Log::captured()), 1);
    EXPECT_NE(Log::captured().find("no_such_map.tmx: cannot open"), std::string::npos);
}

TEST(TMXMapInfo, TilesetSizeFollowsFromTheImageWhenNotStated) {
    iotest::TempDir dir;
    // Neither tilecount nor columns is given. Rows follow the same sum as the columns: (37 - 4 +
    // 1) / 17 = 2, and 3 * 2 = 6 tiles cover GIDs 7 to 12.
    const std::string ts = R"( <tileset firstgid="7" name="w" tilewidth="16" tileheight="16" spacing="1" margin="2">
  <image source="w.png" width="54" height="37"/>
 </tileset>
)";
    // The last cell uses GID 12, the highest of the derived range, so the map reads only if the
    // count comes out as at least 6.
    iotest::writeFile(dir.file("m.tmx"), mapXml("<data encoding=\"csv\">1,2,0,1,1,2,2,0,5,6,4,12</data>",
                                                R"(width="4" height="3")", ts));
    auto info = TMXMapInfo::createFromFile(dir.file("m.tmx"));
    ASSERT_NE(info, nullptr);
    const auto* w = info->getTilesetForGID(12);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->columns, 3);  // (54 - 4 + 1) / 17
    EXPECT_EQ(w->tileCount, 6u);
    // GID 12 is tile id 5, which is column 2, row 1 of three columns, and each step is 16 plus the
    // spacing of 1.
    EXPECT_EQ(w->getRectForGID(12), engine::Rect(2 + 2 * 17, 2 + 17, 16, 16));
}
