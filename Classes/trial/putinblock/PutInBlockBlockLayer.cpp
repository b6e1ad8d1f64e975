/*
 * Keeps the block-fit pieces on screen: it lays the stage's pieces out in the tray, sets the fixed
 * cells on the board and tracks the one piece being dragged. Stage data, geometry and cell state
 * come from the shared PutInBlockManager, so loadBlock needs the stage file read and the board
 * built beforehand. A touch selects a piece, moves shift it, and a drop either places it or sends
 * it home. The selection outlasts these steps until removeTouchedBlock clears it.
 */
#include "putinblock/PutInBlockBlockLayer.h"

#include <vector>

#include "Common.h"
#include "Enums.h"
#include "GameManager.h"
#include "putinblock/PutInBlockBlock.h"
#include "putinblock/PutInBlockManager.h"

using engine::Vec2;

namespace {

// Tray slots in the order pieces fill them: a 5 x 3 grid, middle first among the rest.
constexpr int kSlotColumns[PutInBlockBlockLayer::traySlotCount] = {1, 3, 1, 3, 2, 0, 4, 0, 4, 4, 0, 2, 2, 1, 3};
// Read together with kSlotColumns: piece 0 goes to (1, 0) and piece 4 to the centre (2, 1). The
// pairs cover all 15 slots once, so overlap starts with the sixteenth piece.
constexpr int kSlotRows[PutInBlockBlockLayer::traySlotCount] = {0, 0, 2, 2, 1, 1, 1, 0, 2, 0, 2, 0, 2, 1, 1};

PutInBlockManager* model() { return PutInBlockManager::getInstance(); }

}  // namespace

engine::RefPtr<PutInBlockBlockLayer> PutInBlockBlockLayer::create() {
    return engine::makeRef<PutInBlockBlockLayer>();
}

bool PutInBlockBlockLayer::init() { return engine::Layer::init(); }

Vec2 PutInBlockBlockLayer::traySlot(size_t index) {
    if (index >= static_cast<size_t>(traySlotCount)) return Vec2(0, 0);
    return Vec2(static_cast<float>(kSlotColumns[index]), static_cast<float>(kSlotRows[index]));
}

void PutInBlockBlockLayer::loadBlock() {
    const std::vector<PutInBlockBlockPattern> patterns = model()->blockPatterns;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Vec2 slot = traySlot(i);
        createBlock(0, Vec2(slot.x, slot.y + 1), patterns[i].blockNumber, patterns[i].rotation);
    }
    const std::vector<Vec2> blanks = model()->blankPoints;
    // Each fixed cell is both drawn and marked filled in the model; without postTile a piece could
    // be dropped on top of it.
    for (const Vec2& p : blanks) {
        createBlankBlock(2, p, 0, 0);
        model()->postTile(p);
    }
}

PutInBlockBlock* PutInBlockBlockLayer::createBlock(int createType, const Vec2& point, int type, int ratio) {
    PutInBlockManager* m = model();
    const engine::Size win = Common::WinSize;
    // Half a tray cell, since baseTileScale is the cell width over 60: 24 for a 48 cell. It makes
    // up for the half-cell border of the piece, which turns with the rotation, hence the four sign
    // pairs below.
    const float a = 30 * m->baseTileScale;
    const int mode = static_cast<int>(GameManager::getInstance()->difficultyMode);
    // Easy and Normal players get the tray a little higher.
    const float e = (mode == Enums::Easy || mode == Enums::Normal) ? 70.f : -20.f;
    // point.y already counts tray rows from 1.
    const float x = point.x * ((win.width - 120) * 0.25f) + 60;
    // At a width of 640 the columns stand 130 apart, from 60 to 580. Row 1 sits at 190 on Easy and
    // Normal, at 100 otherwise.
    const float y = point.y * 120 + e;
    Vec2 corner;
    switch (ratio) {
        case 90: corner = Vec2(x - a, y + a); break;
        case 180: corner = Vec2(x + a, y + a); break;
        case 270: corner = Vec2(x + a, y - a); break;
        default: corner = Vec2(x - a, y - a); break;
    }
    PutInBlockBlockMassStructure mass;
    mass.createType = createType;
    mass.blockType = type;
    mass.ratio = ratio;
    mass.basePosition = corner + m->blockCenterDiffPoint(type, ratio);
    auto block = PutInBlockBlock::create(mass);
    if (!block) return nullptr;
    addChild(block.get(), 0);
    return block.get();
}

PutInBlockBlock* PutInBlockBlockLayer::createBlankBlock(int createType, const Vec2& point, int type, int ratio) {
    PutInBlockManager* m = model();
    PutInBlockBlockMassStructure mass;
    mass.createType = createType;
    mass.blockType = type;
    mass.ratio = ratio;
    mass.basePosition = point;
    auto block = PutInBlockBlock::create(mass);
    if (!block) return nullptr;
    addChild(block.get(), 0);
    PutInBlockSetBlockStructure landing;
    landing.stagePoint = point;
    // Lower-left corner of the cell, the same form of position that checkAblePutBlock reports for
    // a dropped piece.
    landing.stagePosition = m->getPanelPoint(point) - Vec2(m->stageTileSize.width / 2, m->stageTileSize.height / 2);
    block->setBlockStageStatus(landing);
    return block.get();
}

bool PutInBlockBlockLayer::checkTouchBlock(const Vec2& location) {
    std::vector<PutInBlockBlock*> pieces;
    enumerateChildren(model()->blockName, [&](engine::Node* n) {
        if (auto* b = dynamic_cast<PutInBlockBlock*>(n)) pieces.push_back(b);
        return false;
    });
    for (PutInBlockBlock* piece : pieces) {
        // A piece still held from before ends the loop at once and is simply moved again; after a
        // new hit the later pieces keep their state.
        if (selectedBlock) break;
        const bool hit = piece->isTouchedContainedTile(location);
        if (hit) {
            if (piece->isSetStage) piece->resetStageData();
            changeZOrder(piece);
            selectedBlock = piece;
        }
        piece->setBlockSelectedStaus(hit);
    }
    if (!selectedBlock) return false;
    moveSelectedBlock(location);
    model()->isTouchBlock = 1;
    return true;
}

void PutInBlockBlockLayer::changeZOrder(PutInBlockBlock* block) {
    std::vector<engine::Node*> pieces;
    enumerateChildren(model()->blockName, [&](engine::Node* n) {
        pieces.push_back(n);
        return false;
    });
    for (engine::Node* n : pieces) n->setLocalZOrder(n == block ? 1 : 0);
}

void PutInBlockBlockLayer::moveSelectedBlock(const Vec2& location) {
    if (!selectedBlock) return;
    const PutInBlockBlockMassStructure& mass = selectedBlock->massStructure;
    // Centres the piece's cells 130 above the finger. With 70 cells, an unrotated 1 x 2 piece gets
    // (-70, -105) plus the lift, so (-70, 25).
    selectedBlock->setPosition(location + model()->diffBlockTouchPoint(mass.blockType, mass.ratio) + Vec2(0, 130));
}

void PutInBlockBlockLayer::endedTouch() {
    if (selectedBlock) selectedBlock->setBlockSelectedStaus(false);
}

void PutInBlockBlockLayer::resetBlockPosition() {
    if (selectedBlock) selectedBlock->resetBlockPosition();
}

void PutInBlockBlockLayer::placeSelectedBlock(const PutInBlockSetBlockStructure& landing) {
    if (selectedBlock) selectedBlock->setBlockStageStatus(landing);
}

// Needed after a drop or a tap: while selectedBlock is set, checkTouchBlock takes up the same
// piece again wherever the finger lands.
void PutInBlockBlockLayer::removeTouchedBlock() { selectedBlock.reset(); }

void PutInBlockBlockLayer::startAllBlockAnimation() {
    std::vector<PutInBlockBlock*> pieces;
    auto collect = [&](engine::Node* n) {
        if (auto* b = dynamic_cast<PutInBlockBlock*>(n)) pieces.push_back(b);
        return false;
    };
    enumerateChildren(model()->blockName, collect);
    enumerateChildren(model()->blankBlockName, collect);
    for (PutInBlockBlock* b : pieces) b->startDestroyBlock();
}
