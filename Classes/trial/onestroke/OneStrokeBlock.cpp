/*
 * Shows one board cell as a base tile with a second sprite, colorImage, on top for its colour. The
 * cell's place and look come from OneStrokeManager, and reloadBlockData() asks it again for the
 * colour at blockPoint. actionClearBlockAnimation() ends this by giving up colorImage and
 * shrinking both sprites.
 */
#include "onestroke/OneStrokeBlock.h"

#include "Common.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "onestroke/OneStrokeManager.h"

namespace {
constexpr const char* kBaseTile = "tile_base.png";
constexpr const char* kFilledTile = "Trial_tile_anime_aqua_anime_10015.png";
}  // namespace

engine::RefPtr<OneStrokeBlock> OneStrokeBlock::create(const OneStrokeBlockStructure& cell) {
    return engine::makeRef<OneStrokeBlock>(cell);
}

bool OneStrokeBlock::init(const OneStrokeBlockStructure& cell) {
    if (!engine::Sprite::init()) return false;
    OneStrokeManager* m = OneStrokeManager::getInstance();
    blockPoint = cell.blockPoint;
    colorType = cell.colorType;
    setName(m->blockName);
    setPosition(m->getPanelPoint(blockPoint));
    // The texture must be set before the content size is used below to centre the colour sprite.
    if (!setTexture(kBaseTile)) return false;
    setScale(m->blockScale);
    auto image = engine::Sprite::create(colorType == OneStrokeEmpty ? kBaseTile : kFilledTile);
    if (!image) return false;
    image->setScale(1.f);
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    colorImage = image.get();
    addChild(colorImage);
    Common::SetCascadeOpacityEnabled(this, true);
    return true;
}

// The location must be in the parent's space, like the position it is compared with.
bool OneStrokeBlock::isTouchBlock(const engine::Vec2& location) const {
    const engine::Size& s = getContentSize();
    const engine::Vec2& p = getPosition();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height).containsPoint(location);
}

void OneStrokeBlock::reloadBlockData() {
    const OneStrokeColorType c = OneStrokeManager::getInstance()->getColorTile(blockPoint);
    // An unchanged colour returns early, so the animation is not started again.
    if (c == colorType) return;
    colorType = c;
    if (!colorImage) return;
    if (c == OneStrokeEmpty) {
        // A colour animation still running would put its next frame over the base picture.
        colorImage->stopAllActions();
        colorImage->setTexture(kBaseTile);
        return;
    }
    if (auto animation = OneStrokeManager::getColorAnimationVector(c))
        colorImage->runAction(engine::Animate::create(animation.get()));
}

void OneStrokeBlock::actionClearBlockAnimation() {
    if (!colorImage) return;
    engine::Sprite* image = colorImage;
    // Cleared first, so a second call or a later reload does not touch the sprite, which removes
    // itself at the end.
    colorImage = nullptr;
    image->stopAllActions();
    OneStrokeManager* m = OneStrokeManager::getInstance();
    auto animation = OneStrokeManager::getColorAnimationVector(colorType);
    // The block's own shrink runs on the block, not in this sequence, because the image is removed
    // right after the call. The block ends at scale 0 but is not removed here.
    image->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation.get()),
                              engine::ScaleTo::create(m->clearScaleDuration, 0.f)),
        engine::CallFunc::create([this] {
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.25f, 0.f)));
        }),
        engine::RemoveSelf::create()));
}
