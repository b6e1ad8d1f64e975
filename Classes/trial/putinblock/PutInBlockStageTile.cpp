/*
 * Draws one board cell as a sprite that keeps its own copy of the cell record. Creation shows a
 * fixed gray picture; resetTexture then swaps it, combining the manager's tile type for the stored
 * point with the checkerboard shade.
 */
#include "putinblock/PutInBlockStageTile.h"

#include <cstdio>

#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "putinblock/PutInBlockManager.h"

engine::RefPtr<PutInBlockStageTile> PutInBlockStageTile::create(const PutInBlockTileStructure& tile) {
    return engine::makeRef<PutInBlockStageTile>(tile);
}

bool PutInBlockStageTile::init(const PutInBlockTileStructure& tile) {
    if (!engine::Sprite::init("PutInBlock_tile_gray_5.png")) return false;
    tileStructure = tile;
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    setScale(manager->stageTileSize.width / 50.f);
    setName(manager->stageTileName);
    return true;
}

void PutInBlockStageTile::resetTexture() {
    const int k = PutInBlockManager::getInstance()->getTileType(tileStructure.point);
    // An odd sum of column and row is the light shade: column 2, row 3 gives 5, so lightgray.
    const int parity = static_cast<int>(tileStructure.point.x + tileStructure.point.y);
    char name[64];
    std::snprintf(name, sizeof name, "PutInBlock_tile_%s_%d.png", parity % 2 != 0 ? "lightgray" : "gray", k);
    setTexture(name);
}

void PutInBlockStageTile::startDestroyBlock() {
    runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}
