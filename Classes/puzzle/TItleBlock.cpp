/*
 * Recolours a demo cell by restarting the fill animation of the cell's own colour, so callers must
 * set cell.color before calling reloadData.
 */
#include "TItleBlock.h"

#include "Common.h"
#include "engine/action/Animate.h"

engine::RefPtr<TItleBlock> TItleBlock::create(const Structs::BlockStructure& cell) {
    return engine::makeRef<TItleBlock>(cell);
}

void TItleBlock::reloadData() {
    if (!colorImage) return;
    if (cell.color != Enums::Empty) displayColor = cell.color;
    colorImage->stopAllActions();
    colorImage->runAction(engine::Animate::create(Common::getColorAnimationVector(cell.color)));
    updateColorMark();
}
