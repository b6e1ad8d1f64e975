// The map and layer nodes: sizes, GIDs by tile coordinate, tile sprites placed the
// orthogonal way (row 0 at the top), removal, and what the layers draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/io/TMXTiledMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const std::string kData = TESSRA_TEST_DATA;

// Points the shared FileUtils instance at the fixture folder before each test, so maps can be
// named without a path.
class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(kData);
        FileUtils::getInstance()->setSearchPaths({"."});
    }
    // The instance is global, so it is destroyed here to keep one test's root and search paths
    // from reaching the next.
    void TearDown() override { FileUtils::destroyInstance(); }

    // Visits the node with an identity transform, full opacity and white, so the recorded corners
    // contain only what the node and its children add themselves.
    static RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, AffineTransform{}, 1.f, Color3B::WHITE);
        return q;
    }
};

}  // namespace

TEST_F(TMXTiledMapTest, BuildsLayersWithSizesAndProperties) {
    auto map = TMXTiledMap::create("map_csv.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    // 4 * 32 by 3 * 32, the map size in tiles times the tile size.
    EXPECT_EQ(map->getContentSize(), Size(128, 96));
    EXPECT_EQ(map->getProperty("title").asString(), "fixture");
    ASSERT_EQ(map->getLayers().size(), 2u);
    EXPECT_EQ(map->getChildrenCount(), 2u);
    TMXLayer* layer = map->getLayer("map");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), map.get());
    EXPECT_EQ(layer->getLayerSize(), Size(4, 3));
    EXPECT_EQ(map->getLayer("Hint1")->getProperty("purpose").asString(), "hints");
    EXPECT_FALSE(map->getLayer("Hint1")->isVisible());
    {
        // A layer taken off the map is no longer listed (and never dangles).
        auto other = TMXTiledMap::create("map_csv.tmx");
        other->removeChild(other->getLayer("Hint1"));
        EXPECT_EQ(other->getLayer("Hint1"), nullptr);
        EXPECT_EQ(other->getLayers().size(), 1u);
    }
    EXPECT_EQ(map->getLayer("nope"), nullptr);

    EXPECT_EQ(map->getPropertiesForGID(1).at("colorType").asInt(), 2);
    EXPECT_EQ(map->getPropertiesForGID(layer->getTileGIDAt(Vec2(1, 0))).at("colorType").asInt(), 4);
    EXPECT_TRUE(map->getPropertiesForGID(3).empty());
    // GID 0 marks an empty cell and belongs to no tileset, so it has no properties either.
    EXPECT_TRUE(map->getPropertiesForGID(0).empty());
}

TEST_F(TMXTiledMapTest, GidsAndTileSpritesFollowTileCoordinates) {
    auto map = TMXTiledMap::create("map_csv.tmx");
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("map");
    // The last three coordinates lie just outside the left, right and bottom edges. They must give
    // 0, not a neighbouring cell or an out-of-range read.
    const struct {
        Vec2 coord;
        uint32_t gid;
    } gids[] = {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 0}, {{1, 1}, 2}, {{1, 2}, 6}, {{2, 2}, 4},
                {{-1, 0}, 0}, {{4, 0}, 0}, {{0, 3}, 0}};
    for (const auto& g : gids) EXPECT_EQ(layer->getTileGIDAt(g.coord), g.gid) << g.coord.x << "," << g.coord.y;

    EXPECT_EQ(layer->getTileAt(Vec2(2, 0)), nullptr);  // empty cell
    EXPECT_EQ(layer->getTileAt(Vec2(9, 9)), nullptr);
    // Positions count upwards from the bottom, so y = (3 - 1 - row) * 32: row 0 lands at 64 and
    // row 2 at 0. The rectangle is the tile's place in its tileset image, not on the map.
    const struct {
        Vec2 coord;
        Vec2 position;
        Rect rect;
        const char* image;
    } tiles[] = {
        {{0, 0}, {0, 64}, {0, 0, 32, 32}, "/blocks.png"},  // top row is drawn highest
        {{3, 2}, {96, 0}, {0, 0, 32, 32}, "/blocks.png"},
        {{2, 2}, {64, 0}, {32, 32, 32, 32}, "/blocks.png"},
        {{1, 2}, {32, 0}, {35, 1, 32, 32}, "/sets/deco.png"},  // external tileset, margin and spacing
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.image);
        Sprite* s = layer->getTileAt(t.coord);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), layer);
        EXPECT_EQ(s->getPosition(), t.position);
        EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
        EXPECT_EQ(s->getTextureRect(), t.rect);
        EXPECT_EQ(s->getContentSize(), Size(32, 32));
        const std::string path = s->getImagePath();
        // Compares only the end of the path, because the folder in front of it depends on where
        // the test data lives.
        EXPECT_EQ(path.substr(path.size() - std::string(t.image).size()), t.image);
        // Asking again returns the same sprite, so changes a caller makes to it are kept and no
        // second child is added.
        EXPECT_EQ(layer->getTileAt(t.coord), s);  // made once
    }
}

TEST_F(TMXTiledMapTest, RemovedTilesAreGoneAndNotDrawn) {
    auto map = TMXTiledMap::create("map_csv.tmx");
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("map");
    // 10 tiles in "map"; "Hint1" is invisible.
    EXPECT_EQ(drawn(map.get()).commands.size(), 10u);
    // Asking for the sprite adds a child to the layer. From then on the child draws this cell and
    // the layer has to skip it, or the count below would be 11.
    Sprite* s = layer->getTileAt(Vec2(1, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(drawn(map.get()).commands.size(), 10u);  // drawn by its sprite now, not twice

    layer->removeTileAt(Vec2(1, 2));  // a tile with a sprite
    layer->removeTileAt(Vec2(0, 0));  // one without
    layer->removeTileAt(Vec2(7, 7));  // outside: nothing
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 2)), 0u);
    // Looking up a removed tile must not build its sprite again; the child count of 0 below
    // confirms it.
    EXPECT_EQ(layer->getTileAt(Vec2(1, 2)), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Ten tiles less the two removed; the call outside the layer took nothing away.
    EXPECT_EQ(drawn(map.get()).commands.size(), 8u);
}

TEST_F(TMXTiledMapTest, LayerDrawsEachTileInItsCell) {
    auto map = TMXTiledMap::create("map_csv.tmx");
    ASSERT_TRUE(map);
    map->setPosition(Vec2(100, 200));
    const RenderQueue q = drawn(map.get());
    ASSERT_EQ(q.commands.size(), 10u);
    // First cell in storage order is (0, 0): the top-left tile.
    const DrawCommand& first = q.commands.front();
    // The map's offset (100, 200) plus the top-left cell at (0, 64); corner 2 is the opposite one,
    // 32 further along both axes.
    EXPECT_EQ(first.corners[0], Vec2(100, 264));
    EXPECT_EQ(first.corners[2], Vec2(132, 296));
    EXPECT_EQ(first.source, Rect(0, 0, 32, 32));
    // Tile (1, 2) comes from the external tileset at the bottom row.
    bool sawDeco = false;
    for (const auto& c : q.commands) {
        if (c.image.find("deco.png") == std::string::npos) continue;
        // Cell (1, 2) is drawn at (100 + 32, 200 + 0). The position is needed to pick it out,
        // because its left neighbour with GID 5 uses the same image.
        if (c.corners[0] == Vec2(132, 200)) {
            sawDeco = true;
            EXPECT_EQ(c.source, Rect(35, 1, 32, 32));
        }
    }
    EXPECT_TRUE(sawDeco);
}

TEST_F(TMXTiledMapTest, MissingOrBadMapsGiveNothing) {
    Log::clearCaptured();
    EXPECT_FALSE(TMXTiledMap::create("no_such.tmx"));
    EXPECT_NE(Log::captured().find("TMX: no_such.tmx: map not found"), std::string::npos);

    iotest::TempDir dir;
    // The map has no tileset at all, so its single non-empty cell cannot be resolved and the whole
    // map is refused.
    iotest::writeFile(dir.file("bad.tmx"), "<map width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
                                           "<layer name=\"map\"><data encoding=\"csv\">1,0,0,0</data></layer></map>");
    Log::clearCaptured();
    EXPECT_FALSE(TMXTiledMap::create(dir.file("bad.tmx")));
    EXPECT_NE(Log::captured().find("GID 1, which no tileset holds"), std::string::npos);
}

TEST_F(TMXTiledMapTest, MissingTilesetImageLeavesBlankTiles) {
    iotest::TempDir dir;
    // gone.png is named here but never written to the folder, so the map itself is valid and only
    // its picture is missing.
    iotest::writeFile(dir.file("m.tmx"), R"(<map width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="gone" tilewidth="8" tileheight="8" tilecount="2" columns="2">
  <image source="gone.png" width="16" height="8"/>
  <tile id="1"><properties><property name="colorType" value="2"/></properties></tile>
 </tileset>
 <layer name="map"><data encoding="csv">1,2</data></layer>
</map>)");
    Log::clearCaptured();
    auto map = TMXTiledMap::create(dir.file("m.tmx"));
    ASSERT_TRUE(map);
    EXPECT_NE(Log::captured().find("image 'gone.png' of tileset 'gone' not found"), std::string::npos);
    Sprite* s = map->getLayer("map")->getTileAt(Vec2(1, 0));
    ASSERT_NE(s, nullptr);  // the board still sees the tile
    // With no image to measure, the sprite still has the size of a tile, so layout and hit areas
    // can rely on it.
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    // Column 1 starts at x = 8, and the only row is the bottom one, hence y = 0.
    EXPECT_EQ(s->getPosition(), Vec2(8, 0));
}
