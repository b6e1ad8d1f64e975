/*
 * Turns one parsed tile layer into a scene node that draws its own tiles and hands out sprites on
 * demand. init copies the GIDs and resolves an image path for the tilesets, and draw, getTileAt
 * and removeTileAt then work from that state. A cell is shown in one of two ways: draw emits a
 * quad for it, or, once it has an entry in sprites_, draw leaves it to the sprite. The parsed map
 * is shared and read only, so removing a tile changes this layer's copy alone. init must succeed
 * before the other methods are used, because they read map_ without a check.
 */
#include "engine/io/TMXLayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FilePath.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

const std::string kNoImage;

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

RefPtr<TMXLayer> TMXLayer::create(std::shared_ptr<const TMXMapInfo> map, size_t layerIndex) {
    return makeRef<TMXLayer>(std::move(map), layerIndex);
}

bool TMXLayer::init(std::shared_ptr<const TMXMapInfo> map, size_t layerIndex) {
    if (!map || layerIndex >= map->getLayers().size()) return false;
    map_ = std::move(map);
    layerIndex_ = layerIndex;
    const TMXLayerInfo& layer = info();
    width_ = layer.width;
    height_ = layer.height;
    // A copy, because removeTileAt writes zeros into it while the shared map has to stay as
    // parsed.
    gids_ = layer.gids;
    setName(layer.name);
    setVisible(layer.visible);
    // Clamped before scaling, so an out-of-range opacity cannot wrap in the byte: 0.5 gives 127.5,
    // rounded to 128, and 1.7 gives 255.
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(layer.opacity, 0.f, 1.f) * 255.f)));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setContentSize(Size(static_cast<float>(width_ * map_->getTileWidth()),
                        static_cast<float>(height_ * map_->getTileHeight())));

    // The image sits beside the file that names it; failing that, the search folders
    // know it by its bare name (which also keeps "../" in a map from leaving them).
    for (const TMXTilesetInfo& ts : map_->getTilesets()) {
        std::string found;
        if (!ts.imageSource.empty()) {
            if (FilePath::isContainedRelative(ts.imageSource) && isRegularFile(ts.imagePath)) {
                std::error_code ec;
                const auto absolute = std::filesystem::absolute(ts.imagePath, ec);
                found = ec ? ts.imagePath : absolute.string();
            } else {
                found = FileUtils::getInstance()->fullPathForFilename(FilePath::fileNameOf(ts.imageSource));
            }
            if (found.empty()) {
                ENGINE_LOG("TMX: %s: image '%s' of tileset '%s' not found; its tiles stay blank",
                           map_->getFilePath().c_str(), ts.imageSource.c_str(), ts.name.c_str());
            }
        }
        // Stored even when empty, so a missing image is looked up and logged once here and not on
        // each draw.
        images_[ts.firstGid] = found;
    }
    return true;
}

const std::string& TMXLayer::imageFor(const TMXTilesetInfo& tileset) const {
    const auto it = images_.find(tileset.firstGid);
    return it == images_.end() ? kNoImage : it->second;
}

Value TMXLayer::getProperty(const std::string& name) const {
    const auto& props = info().properties;
    const auto it = props.find(name);
    return it == props.end() ? Value() : it->second;
}

// Coordinates are rounded to the nearest cell, so (2.6, 1) means column 3. In a layer 10 wide, (3,
// 2) gives 3 + 2 * 10 = 23.
long TMXLayer::cellIndex(const Vec2& tileCoord) const {
    const long x = std::lround(tileCoord.x);
    const long y = std::lround(tileCoord.y);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return x + y * width_;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoord) const {
    const long i = cellIndex(tileCoord);
    return i < 0 ? 0 : gids_[static_cast<size_t>(i)];
}

// Does no range check, so coordinates outside the layer give positions outside it. Rows count down
// while y grows upwards: with 10 rows of 32 pixels, row 0 starts at 9 * 32 = 288 and row 9 at 0.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoord) const {
    return Vec2(std::round(tileCoord.x) * static_cast<float>(map_->getTileWidth()),
                static_cast<float>(height_ - 1 - std::lround(tileCoord.y)) * static_cast<float>(map_->getTileHeight()));
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoord) {
    const long i = cellIndex(tileCoord);
    if (i < 0) return nullptr;
    const uint32_t gid = gids_[static_cast<size_t>(i)];
    if (gid == 0) return nullptr;
    auto found = sprites_.find(static_cast<size_t>(i));
    // Repeated requests return the same sprite, so changes made to it by game code persist.
    if (found != sprites_.end()) return found->second.get();

    const TMXTilesetInfo* ts = map_->getTilesetForGID(gid);
    if (!ts) return nullptr;  // the parser checked every GID; kept for safety
    const Rect rect = ts->getRectForGID(gid);
    const std::string& image = imageFor(*ts);
    RefPtr<Sprite> sprite = image.empty() ? Sprite::create() : Sprite::create(image, rect);
    if (!sprite) sprite = Sprite::create();
    // Without its picture the tile is still there, just blank: game code relies on it.
    if (sprite->getContentSize() == Size::ZERO) sprite->setTextureRect(rect);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(getPositionAt(tileCoord));
    // The cell index serves as the child's tag. The entry made in sprites_ next is what stops draw
    // from painting this cell a second time.
    addChild(sprite.get(), 0, static_cast<int>(i));
    sprites_[static_cast<size_t>(i)] = sprite;
    return sprite.get();
}

void TMXLayer::removeTileAt(const Vec2& tileCoord) {
    const long i = cellIndex(tileCoord);
    if (i < 0) return;
    gids_[static_cast<size_t>(i)] = 0;
    const auto found = sprites_.find(static_cast<size_t>(i));
    if (found == sprites_.end()) return;
    // This reference keeps the sprite alive after its entry is erased, since the parent check and
    // removeChild still use it.
    RefPtr<Sprite> sprite = found->second;
    sprites_.erase(found);
    // Game code may have moved the sprite to another parent, and in that case it is left there.
    if (sprite->getParent() == this) removeChild(sprite.get(), true);
}

void TMXLayer::draw(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    if (alpha <= 0.f) return;
    const Color4B tint(color, static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f)));
    const float th = static_cast<float>(map_->getTileHeight());
    const float tw = static_cast<float>(map_->getTileWidth());
    const TMXTilesetInfo* ts = nullptr;
    for (size_t i = 0; i < gids_.size(); ++i) {
        const uint32_t gid = gids_[i];
        // Cells with a sprite are skipped because the sprite draws itself as a child.
        if (gid == 0 || sprites_.count(i)) continue;
        // The last tileset is kept across cells, so a run of tiles from one tileset needs a single
        // lookup.
        if (!ts || !ts->containsGid(gid)) ts = map_->getTilesetForGID(gid);
        if (!ts) continue;
        const std::string& image = imageFor(*ts);
        if (image.empty()) continue;
        const int x = static_cast<int>(i % static_cast<size_t>(width_));
        const int y = static_cast<int>(i / static_cast<size_t>(width_));
        const float left = static_cast<float>(x) * tw;
        const float bottom = static_cast<float>(height_ - 1 - y) * th;
        // The quad takes the tileset's tile size, not the map's. A 32 x 64 tile on a 32 x 32 grid
        // keeps its bottom-left corner in its cell and covers the cell above.
        const float w = static_cast<float>(ts->tileWidth);
        const float h = static_cast<float>(ts->tileHeight);
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Image;
        cmd.image = image;
        cmd.source = ts->getRectForGID(gid);
        // Corners run bottom-left, bottom-right, top-right, top-left, each passed through the
        // node's transform.
        cmd.corners[0] = t.apply({left, bottom});
        cmd.corners[1] = t.apply({left + w, bottom});
        cmd.corners[2] = t.apply({left + w, bottom + h});
        cmd.corners[3] = t.apply({left, bottom + h});
        cmd.color = tint;
        queue.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
