/*
 * Draws one tile of a board as a base sprite with a coloured child on top, plus a colour mark, a
 * hint overlay and a score label when asked for. The tile keeps its own copy of its cell;
 * reloadData() compares it with StageManager and animates a change. checkIsTopPanel() decides
 * whether update() runs and pulses the tile. actionClearBlockAnimation() gives up the coloured
 * child for good, and the other methods then find colorImage null. For a hint on the board,
 * setHintTile() must come before showHintTile().
 */
#include "Block.h"

#include "ColorMarks.h"
#include "Common.h"
#include "StageManager.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Label.h"

#include <cstdio>

using engine::Vec2;

namespace {
constexpr const char* kBaseTile = "tile_base.png";
constexpr uint8_t kHintOpacity = 128;
constexpr const char* kEvaluateFont = "HiraKakuProN-W3";
constexpr float kEvaluateFontSize = 25.f;
}  // namespace

const char* Block::getTileImage(int color) {
    switch (color) {
        case Enums::Aqua: return "tile_aqua.png";
        case Enums::Pink: return "tile_pink.png";
        case Enums::Purple: return "tile_purple.png";
        case Enums::Yellow: return "tile_yellow.png";
        case Enums::Green: return "tile_green.png";
        // Empty lands here too, so an empty cell's child shows the same picture as the base
        // beneath it.
        default: return kBaseTile;
    }
}

engine::RefPtr<Block> Block::create(const Structs::BlockStructure& cell) { return engine::makeRef<Block>(cell); }

bool Block::init(const Structs::BlockStructure& blockCell) {
    if (!engine::Sprite::init()) return false;
    cell = blockCell;
    setName(Common::tileName);
    StageManager* model = StageManager::getInstance();
    setPosition(model->getPanelPoint(cell.point, cell.stageType));
    if (!setTexture(kBaseTile)) return false;
    setScale(model->blockScale);

    auto image = engine::Sprite::create(getTileImage(cell.color));
    if (!image) return false;
    image->setScale(1.f);
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    colorImage = image.get();
    addChild(colorImage);

    Common::SetCascadeOpacityEnabled(this, true);
    displayColor = cell.color;
    updateColorMark();
    return true;
}

void Block::updateColorMark() {
    ColorMarks::show(this, markImage, ColorMarks::boardMarkImage(cell.color));
    // init() turns cascading on before it asks for the mark, so the mark needs its own flag to
    // pass opacity on.
    if (markImage) markImage->setCascadeOpacityEnabled(true);
}

void Block::reloadData() {
    const Enums::ColorType c = StageManager::getInstance()->getColorTile(cell.point);
    // Leaving early keeps an unchanged tile from restarting its animation at each reload.
    if (c == cell.color) return;
    // Stored before the null check, so the cell stays in step with the model even after the clear
    // animation has taken the image.
    cell.color = c;
    if (!colorImage) return;
    // A pulse or colour change still running would go on setting its frames over the new picture.
    colorImage->stopAllActions();
    updateColorMark();
    if (c == Enums::Empty) {
        colorImage->setTexture(kBaseTile);
        return;
    }
    // Not reached for Empty, so displayColor keeps the last real colour. A Pink tile that the
    // model has emptied can then still vanish in pink.
    displayColor = c;
    colorImage->runAction(engine::Animate::create(Common::getColorAnimationVector(c)));
}

void Block::checkIsTopPanel() {
    if (cell.color == Enums::Empty) return;
    // Stopping first covers both outcomes: a tile that is no longer on top falls still, and one
    // that is starts a full wait from zero.
    unscheduleUpdate();
    pulsing_ = false;
    updateCounter = 0;
    if (StageManager::getInstance()->isTopPanel(cell)) {
        scheduleUpdate();
        pulsing_ = true;
    }
}

void Block::update(float /*dt*/) {
    ++updateCounter;
    // The counter runs on while the cell is empty, and the remainder test still works then: a
    // refilled tile pulses at the next multiple of topPanelPulseFrames.
    if (updateCounter % topPanelPulseFrames == 0 && cell.color != Enums::Empty) {
        if (colorImage) colorImage->runAction(engine::Animate::create(Common::getTopPanelColorAnimationVector(cell.color)));
        updateCounter = 0;
    }
}

engine::Rect Block::getRect() {
    const engine::Size& s = getContentSize();
    const Vec2& p = getPosition();
    // Takes the position as the tile's centre: a tile of 80 by 80 at (100, 200) covers x 60 to 140
    // and y 160 to 240. Touch points must be in the parent's coordinates too.
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

bool Block::isTouchBlock(const Vec2& position) { return getRect().containsPoint(position); }

void Block::actionClearBlockAnimation() {
    updateCounter = 0;
    unscheduleUpdate();
    pulsing_ = false;
    if (!colorImage) return;
    // On the game board the cell may already be Empty by now, so the last shown colour is used;
    // other stage types use the cell's own colour.
    const Enums::ColorType k = cell.stageType == Enums::GameBoard ? displayColor : cell.color;
    engine::Sprite* image = colorImage;
    // Cleared before the animation starts, since RemoveSelf ends by removing the image. A second
    // call returns early, and update() and reloadData() leave the image alone.
    colorImage = nullptr;
    image->stopAllActions();
    // The image flashes and shrinks together; then the tile itself waits 0.1 s and shrinks for
    // 0.25 s. The tile is not removed here, only scaled to 0.
    image->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(Common::getTopPanelColorAnimationVector(k)),
                              engine::ScaleTo::create(Common::clearAnimationDuration, 0.f)),
        engine::CallFunc::create([this] {
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.25f, 0.f)));
        }),
        engine::RemoveSelf::create()));
}

void Block::setHintTile() {
    auto image = engine::Sprite::create();
    image->setScale(1.f);
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Stays hidden and without a picture until showHintTile() supplies both.
    image->setVisible(false);
    hintImage = image.get();
    addChild(hintImage, 1);
}

void Block::showHintTile(Enums::HintType type) {
    // One request can go to many tiles, and those with another hint type or no overlay ignore it.
    if (!hintImage || hintType != type) return;
    // The target's colour is read now and not at set-up, so the hint follows the current board.
    const Enums::ColorType target = StageManager::getInstance()->getColorTile(hintTarget);
    hintImage->setTexture(getTileImage(target));
    hintImage->setCascadeOpacityEnabled(true);
    ColorMarks::show(hintImage, hintMarkImage, ColorMarks::boardMarkImage(target));
    hintImage->setOpacity(kHintOpacity);
    hintImage->setVisible(true);
}

void Block::showHintNewStage(Enums::ColorType color, float delay) {
    // The colour is captured by value because the callback runs after this method has returned.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, color] {
        auto image = engine::Sprite::create(getTileImage(color));
        if (!image) return;
        image->setScale(1.f);
        image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        image->setCascadeOpacityEnabled(true);
        // The local reference keeps the sprite alive until addChild() below takes hold of it.
        hintImage = image.get();
        ColorMarks::show(hintImage, hintMarkImage, ColorMarks::boardMarkImage(color));
        image->setOpacity(kHintOpacity);
        addChild(hintImage, 1);
        hintImage->runAction(engine::Animate::create(Common::getColorAnimationVector(color)));
    })));
}

void Block::showPanelEvaluate() {
    StageManager* model = StageManager::getInstance();
    if (!evaluateLabel) {
        auto label = engine::Label::createWithSystemFont("", kEvaluateFont, kEvaluateFontSize);
        if (!label) return;
        label->setTextColor(engine::Color4B(255, 0, 0, 255));
        label->setPosition(getContentSize().width / 2, 10);
        evaluateLabel = label.get();
        addChild(evaluateLabel);
    }
    const int i = model->findTile(cell.point);
    const Structs::BlockStructure* tile = i < 0 ? nullptr : &model->allTiles[static_cast<size_t>(i)];
    char text[16];
    // A cell the model does not know shows 0.
    std::snprintf(text, sizeof(text), "%d", tile ? tile->evaluate : 0);
    evaluateLabel->setString(text);
    // Scores appear on empty or unknown cells; a coloured tile hides its label but keeps it for
    // reuse.
    evaluateLabel->setVisible(!tile || tile->color == Enums::Empty);
}
