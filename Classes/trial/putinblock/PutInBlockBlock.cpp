/*
 * Draws a piece, tests touches against its cells and moves it between tray and board. isSetStage
 * is the switch between the two: it selects the tile size and margin for hit tests and decides
 * whether deselecting sends the piece home. setBlockStageStatus stores the landing, and
 * resetStageData later reads it to empty the same cells in the shared manager, so lifting a piece
 * only makes sense after a landing.
 */
#include "putinblock/PutInBlockBlock.h"

#include <cstdio>
#include <string>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "putinblock/PutInBlockManager.h"

using engine::Vec2;

namespace {

std::string restImage(int type) {
    char name[64];
    // Type 3 gives block_anime_03_anime_10008.png, which is also the last frame of the flip, so
    // the piece rests where its animation ends.
    std::snprintf(name, sizeof name, "block_anime_%02d_anime_10008.png", type);
    return name;
}

// Small alignment of the picture on the board cells, per rotation.
Vec2 landingNudge(int ratio) {
    switch (ratio) {
        case 90: return Vec2(2, -2.5f);
        case 180: return Vec2(-2.5f, -1.5f);
        case 270: return Vec2(-1.5f, 2.5f);
        default: return Vec2(3, 1.5f);
    }
}

}  // namespace

engine::RefPtr<PutInBlockBlock> PutInBlockBlock::create(const PutInBlockBlockMassStructure& mass) {
    return engine::makeRef<PutInBlockBlock>(mass);
}

bool PutInBlockBlock::init(const PutInBlockBlockMassStructure& mass) {
    if (!engine::Sprite::init(restImage(mass.blockType))) return false;
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    massStructure = mass;
    stageTileScale = manager->stageTileScale;
    baseTileScale = manager->baseTileScale;
    setName(mass.createType != 0 ? manager->blankBlockName : manager->blockName);
    // A non-zero createType starts at board scale straight away, while a tray piece starts small.
    setScale(mass.createType != 0 ? stageTileScale : baseTileScale);
    // With the anchor in the corner, rotation swings the picture around that corner instead of its
    // middle, which is why the margins and the nudge depend on the rotation.
    setAnchorPoint(Vec2(0, 0));
    setPosition(mass.basePosition);
    // The rotation is passed in because getTileRect adds these cells to the position without
    // turning them itself.
    blockTiles = PutInBlockManager::getBlockBaseTile(mass.blockType, mass.ratio);
    setRotation(static_cast<float>(mass.ratio));
    return true;
}

engine::Rect PutInBlockBlock::getTileRect(const Vec2& cell) const {
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    const engine::Size size = isSetStage ? manager->stageTileSize : manager->baseTileSize;
    const Vec2 margin = isSetStage ? manager->stageBlockSetDiffPoint(massStructure.ratio)
                                   : manager->baseBlockSetDiffPoint(massStructure.ratio);
    // Cells count from the margin in whole tiles: with a tile size of 40, cell (1, 2) starts 40 to
    // the right and 80 up.
    const Vec2 corner = getPosition() + margin + Vec2(cell.x * size.width, cell.y * size.height);
    return engine::Rect(corner, size);
}

bool PutInBlockBlock::isTouchedContainedTile(const Vec2& location) {
    for (const Vec2& cell : blockTiles) {
        if (getTileRect(cell).containsPoint(location)) {
            startFlipAnimation();
            return true;
        }
    }
    return false;
}

void PutInBlockBlock::startFlipAnimation() {
    const int type = massStructure.blockType;
    if (type == 0) return;
    // A quick second touch restarts the flip; otherwise two animations would change the picture at
    // the same time.
    stopActionByTag(flipActionTag);
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "block_anime_%02d_anime_100", type);
    std::vector<std::string> frames;
    for (int i = 0; i <= 8; ++i) {
        char frame[80];
        std::snprintf(frame, sizeof frame, "%s%02d.png", prefix, i);
        frames.emplace_back(frame);
    }
    auto animation = engine::Animation::create(frames, 0.03f, 1);
    // The closing call sets the rest picture explicitly, whatever frame the animation leaves
    // behind.
    auto flip = engine::Sequence::create(engine::Animate::create(animation.get()),
                                         engine::CallFunc::create([this, type] { setTexture(restImage(type)); }));
    // The tag goes on the whole sequence, so stopping it also cancels the closing call.
    flip->setTag(flipActionTag);
    runAction(flip.get());
}

void PutInBlockBlock::setBlockSelectedStaus(bool selected) {
    if (selected) {
        setScale(stageTileScale);
        return;
    }
    // A piece lying on the board keeps its place and board scale when deselected.
    if (isSetStage) return;
    setPosition(massStructure.basePosition);
    setScale(baseTileScale);
}

void PutInBlockBlock::setBlockStageStatus(const PutInBlockSetBlockStructure& landing) {
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    setBlockStructure = landing;
    const int ratio = massStructure.ratio;
    isSetStage = true;
    // Subtracts the margin that getTileRect adds back, so cell (0, 0) is tested at stagePosition
    // plus the small scaled nudge.
    setPosition(landing.stagePosition - manager->stageBlockSetDiffPoint(ratio) + landingNudge(ratio) * stageTileScale);
    startFlipAnimation();
}

void PutInBlockBlock::resetStageData() {
    isSetStage = false;
    if (blockTiles.empty()) return;
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    const Vec2 a = blockTiles.front();
    const Vec2& at = setBlockStructure.stagePoint;
    // Cells are taken relative to the first one, which lies at stagePoint. The row is subtracted
    // because board rows run opposite to the cells' y: with a first cell (0, 0) at (3, 5), cell
    // (1, 2) frees (4, 3).
    for (const Vec2& cell : blockTiles) manager->resetPutData(Vec2(at.x + cell.x - a.x, at.y - (cell.y - a.y)));
}

void PutInBlockBlock::resetBlockPosition() {
    // Unlike deselecting, this also brings back a piece from the board, but it does not free its
    // cells in the manager; resetStageData does that.
    isSetStage = false;
    setPosition(massStructure.basePosition);
    setScale(baseTileScale);
}

void PutInBlockBlock::startDestroyBlock() {
    startFlipAnimation();
    // The flip's nine frames of 0.03 s take 0.27 s, so it is over before the fade starts at 0.5 s;
    // the piece removes itself at 1 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f),
                                       engine::RemoveSelf::create()));
}
