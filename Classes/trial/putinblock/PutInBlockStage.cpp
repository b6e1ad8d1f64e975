/*
 * Turns the stage map into board cells and decides whether a dropped piece fits. loadStage works
 * in two passes: the first measures the extent, which fixes the cell size and the centring, and
 * the second creates the cells from those values. checkAblePutBlock finds the board cell under the
 * piece's anchor, checks the whole shape against the model, fills it and reports through the two
 * callbacks. The model lives in PutInBlockManager, so the piece layer works on the same cells.
 */
#include "putinblock/PutInBlockStage.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/TMXLayer.h"
#include "engine/io/TMXTiledMap.h"
#include "putinblock/PutInBlockBlock.h"
#include "putinblock/PutInBlockManager.h"
#include "putinblock/PutInBlockStageTile.h"

using engine::Vec2;

namespace {
// Only this top-left corner of the map can hold board cells.
constexpr int kBoardAreaSize = 8;
}  // namespace

engine::RefPtr<PutInBlockStage> PutInBlockStage::create() { return engine::makeRef<PutInBlockStage>(); }

bool PutInBlockStage::init() {
    if (!engine::Node::init()) return false;
    loadStage();
    return true;
}

void PutInBlockStage::loadStage() {
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    // Cleared before the map is opened, so a missing map or layer leaves an empty board instead of
    // the previous one.
    manager->tileStructures.clear();
    manager->isTouchBlock = 0;

    auto map = engine::TMXTiledMap::create(PutInBlockManager::stageMapFile);
    if (!map) {
        ENGINE_LOG("%s: block-fit map missing; the board has no cells", PutInBlockManager::stageMapFile);
        return;
    }
    engine::TMXLayer* layer = map->getLayer("map");
    if (!layer) {
        ENGINE_LOG("%s: no layer \"map\"; the board has no cells", PutInBlockManager::stageMapFile);
        return;
    }
    // A GID of 0 means no tile at that place, so it yields an empty map without asking the
    // tileset.
    auto propertiesAt = [&](int c, int r) -> engine::ValueMap {
        const uint32_t gid = layer->getTileGIDAt(Vec2(static_cast<float>(c), static_cast<float>(r)));
        return gid == 0 ? engine::ValueMap{} : map->getPropertiesForGID(gid);
    };

    // Board extent: every tile that carries properties counts.
    const engine::Size mapSize = map->getMapSize();
    const int mapWidth = static_cast<int>(mapSize.width);
    const int mapHeight = static_cast<int>(mapSize.height);
    bool found = false;
    int lastColumn = 0, minRow = 100, maxRow = -1;
    for (int c = 0; c < mapWidth; ++c) {
        for (int r = 0; r < mapHeight; ++r) {
            if (propertiesAt(c, r).empty()) continue;
            // Columns are walked left to right, so the first hit is the left edge and the last one
            // the right edge; rows need min and max.
            if (!found) manager->stageStartX = c;
            found = true;
            lastColumn = c;
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
        }
    }
    if (found) {
        manager->stageWidthCount = lastColumn - manager->stageStartX + 1;
        manager->stageStartY = minRow;
        manager->stageHeightCount = maxRow - minRow + 1;
    } else {
        ENGINE_LOG("%s: no tile with properties; the board has no cells", PutInBlockManager::stageMapFile);
    }
    // Has to come after the extent is known and before stageTileSize is copied or getPanelPoint is
    // called, since both depend on it.
    manager->resetBlockSize();

    const engine::Size s = manager->stageTileSize;
    std::vector<PutInBlockStageTile*> tiles;
    for (int c = 0; c < kBoardAreaSize; ++c) {
        for (int r = 0; r < kBoardAreaSize; ++r) {
            const engine::ValueMap props = propertiesAt(c, r);
            // Stricter than the extent scan: a tile with other properties widens the board but
            // gets no cell.
            if (props.find("TileType") == props.end()) continue;
            PutInBlockTileStructure tile;
            tile.point = Vec2(static_cast<float>(c), static_cast<float>(r));
            const Vec2 centre = manager->getPanelPoint(tile.point);
            tile.rect = engine::Rect(centre.x - s.width / 2, centre.y - s.height / 2, s.width, s.height);
            tile.isEmpty = true;
            manager->tileStructures.push_back(tile);
            auto sprite = PutInBlockStageTile::create(tile);
            if (!sprite) continue;
            sprite->setPosition(centre);
            addChild(sprite.get());
            tiles.push_back(sprite.get());
            layer->removeTileAt(tile.point);
        }
    }
    // Kept out of the loop above because a cell's picture number depends on its neighbours, and
    // the list is complete only now.
    for (PutInBlockStageTile* t : tiles) t->resetTexture();
}

bool PutInBlockStage::checkAblePutBlock(PutInBlockBlock* block) {
    if (!block || block->blockTiles.empty()) return false;
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    const engine::Size s = manager->stageTileSize;
    const int ratio = block->massStructure.ratio;
    const Vec2 a = block->blockTiles.front();
    // Screen centre of the anchor cell: piece position, plus border, plus the anchor's offset and
    // half a cell. It is compared with rects in this node's space, so the piece's parent must
    // share that space.
    const Vec2 probe = block->getPosition() + manager->stageBlockSetDiffPoint(ratio) +
                       Vec2(a.x * s.width + s.width / 2, a.y * s.height + s.height / 2);

    const PutInBlockTileStructure* target = nullptr;
    for (const PutInBlockTileStructure& t : manager->tileStructures) {
        if (t.isEmpty && t.rect.containsPoint(probe)) {
            target = &t;
            break;
        }
    }
    if (!target) return false;
    const Vec2 anchorCell = target->point;
    const Vec2 origin = target->rect.origin;

    std::vector<Vec2> covered;
    for (const Vec2& cell : block->blockTiles) {
        // Piece y goes up and board rows go down, hence the minus. An unrotated type 3 with its
        // anchor on (2, 4) also covers (2, 3).
        const Vec2 p(anchorCell.x + cell.x - a.x, anchorCell.y - (cell.y - a.y));
        if (!manager->isAblePutBlock(p)) return false;
        covered.push_back(p);
    }
    // Filling starts only after every cell has passed, so a refused drop leaves the board
    // untouched. The cells were free and distinct, so only the last one can complete the board and
    // the callback runs at most once.
    for (const Vec2& p : covered) {
        if (manager->postTile(p) && fullBoardCallback) fullBoardCallback();
    }
    PutInBlockSetBlockStructure landing;
    landing.stagePoint = anchorCell;
    // Takes the anchor's offset back out to get the origin of the piece's cells. With anchor (0,
    // -1), 70 cells and a rect origin of (100, 200) this is (100, 270).
    landing.stagePosition = Vec2(origin.x - s.width * a.x, origin.y - s.height * a.y);
    if (landingCallback) landingCallback(landing);
    return true;
}

void PutInBlockStage::startDestroyBlock() {
    const std::string& name = PutInBlockManager::getInstance()->stageTileName;
    std::vector<PutInBlockStageTile*> tiles;
    enumerateChildren(name, [&](engine::Node* n) {
        if (auto* t = dynamic_cast<PutInBlockStageTile*>(n)) tiles.push_back(t);
        return false;
    });
    // Started after the walk has ended, so the fade cannot disturb the enumeration of the
    // children.
    for (PutInBlockStageTile* t : tiles) t->startDestroyBlock();
}
