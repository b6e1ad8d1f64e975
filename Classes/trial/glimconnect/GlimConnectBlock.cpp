/*
 * Draws one cell of the colour-connect board as a base tile with a colour picture as its child,
 * and keeps it in step with the manager's model. init() takes the cell's point and colour from a
 * structure; afterwards reloadPanelData() pulls the colour from the model and changes the pictures
 * only when it differs. The clear animation gives up the colour picture for good, so later reloads
 * update only the colour and its mark.
 */
#include "GlimConnectBlock.h"

#include "ColorMarks.h"
#include "Common.h"
#include "GlimConnectManager.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"

namespace {
// Also fills slot 0 of both tables and serves as the fallback for colours out of range.
constexpr const char* kBaseTile = "GlimConnect_tile_base.png";
// Indexed by colour number, so the order must match kTiles: colour 3 is purple in both.
const char* const kBalls[] = {kBaseTile,
                              "GlimConnect_ball_aqua.png",
                              "GlimConnect_ball_pink.png",
                              "GlimConnect_ball_purple.png",
                              "GlimConnect_ball_yellow.png",
                              "GlimConnect_ball_green.png",
                              "GlimConnect_ball_red_purple.png",
                              "GlimConnect_ball_rainbow.png",
                              "GlimConnect_ball_orange_pink.png",
                              "GlimConnect_ball_muscat.png",
                              "GlimConnect_ball_blue.png"};
const char* const kTiles[] = {kBaseTile,
                              "GlimConnect_tile_aqua.png",
                              "GlimConnect_tile_pink.png",
                              "GlimConnect_tile_purple.png",
                              "GlimConnect_tile_yellow.png",
                              "GlimConnect_tile_green.png",
                              "GlimConnect_tile_red_purple.png",
                              "GlimConnect_tile_rainbow.png",
                              "GlimConnect_tile_orange_pink.png",
                              "GlimConnect_tile_muscat.png",
                              "GlimConnect_tile_blue.png"};
// The arrays take their size from their entries, so a forgotten or extra picture stops the build.
// The 1..10 limits in the two getters are separate literals and must be kept in step by hand.
static_assert(sizeof(kBalls) / sizeof(kBalls[0]) == GlimConnectManager::colorSlotCount);
static_assert(sizeof(kTiles) / sizeof(kTiles[0]) == GlimConnectManager::colorSlotCount);
}  // namespace

const char* GlimConnectBlock::getBallFileName(int colour) {
    return colour >= 1 && colour <= 10 ? kBalls[colour] : kBaseTile;
}

const char* GlimConnectBlock::getBlockFileName(int colour) {
    return colour >= 1 && colour <= 10 ? kTiles[colour] : kBaseTile;
}

engine::RefPtr<GlimConnectBlock> GlimConnectBlock::create(const GlimConnectBlockStructure& structure) {
    return engine::makeRef<GlimConnectBlock>(structure);
}

bool GlimConnectBlock::init(const GlimConnectBlockStructure& structure) {
    if (!engine::Sprite::init()) return false;
    GlimConnectManager* model = GlimConnectManager::getInstance();
    stageType = structure.stageType;
    blockPoint = structure.blockPoint;
    colorType = structure.colorType;
    setName(model->blockName);
    setPosition(model->getPanelPoint(blockPoint, stageType));
    // The base picture comes before the child, because the child is centred using the content
    // size.
    if (!setTexture(kBaseTile)) return false;

    auto image = engine::Sprite::create(getBallFileName(colorType));
    if (!image) return false;
    image->setScale(1.f);
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    colorImage = image.get();
    addChild(colorImage);

    Common::SetCascadeOpacityEnabled(this, true);
    setScale(model->blockScale);
    ColorMarks::show(this, markImage, ColorMarks::connectMarkImage(colorType));
    return true;
}

// Tests a box of the unscaled content size centred on the cell's position, so blockScale plays no
// part: a cell 100 wide at x = 200 covers 150 to 250. The location must be in the parent's
// coordinates, as the position is.
bool GlimConnectBlock::isTouchBlock(const engine::Vec2& location) const {
    const engine::Size& s = getContentSize();
    const engine::Vec2& p = getPosition();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height).containsPoint(location);
}

void GlimConnectBlock::reloadPanelData() {
    GlimConnectManager* model = GlimConnectManager::getInstance();
    const GlimConnectColorType c = model->getColorTile(blockPoint);
    // An unchanged colour leaves a running fill alone instead of restarting it.
    if (c == colorType) return;
    colorType = c;
    ColorMarks::show(this, markImage, ColorMarks::connectMarkImage(c));
    if (!colorImage) return;
    // A fill still running would go on putting its frames over the picture chosen below.
    colorImage->stopAllActions();
    if (c == GlimConnectColorNone) {
        colorImage->setTexture(kBaseTile);
        return;
    }
    // Initialize points get their ball picture at once, without a fill.
    if (model->isInitializePoint(blockPoint)) {
        setTexture(getBallFileName(c));
        colorImage->setTexture(getBallFileName(c));
        return;
    }
    // The fill plays once and settles on the colour's cell picture.
    colorImage->setTexture(getBlockFileName(c));
    auto fill = GlimConnectManager::getColorAnimationVector(c);
    // The frame restored is the one showing when the animation starts, so the cell picture has to
    // be set before the action runs.
    fill->setRestoreOriginalFrame(true);
    colorImage->runAction(engine::Animate::create(fill.get()));
}

void GlimConnectBlock::actionClearBlockAnimation() {
    setTexture(kBaseTile);
    if (!colorImage) return;
    engine::Sprite* image = colorImage;
    // Cleared before the animation starts, since the picture removes itself at the end; a reload
    // or a second clear then finds null and leaves it alone.
    colorImage = nullptr;
    image->stopAllActions();
    const float duration = GlimConnectManager::getInstance()->clearScaleDuration;
    // The spawn lasts as long as the longer of its two parts. The cell then waits 0.1 s and
    // shrinks over 0.25 s, reaching scale 0 after 0.35 s more; it stays attached to its parent.
    // Removing the picture comes last because the sequence runs on the picture itself.
    image->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(GlimConnectManager::getTopPanelColorAnimationVector(colorType)),
                              engine::ScaleTo::create(duration, 0.f)),
        engine::CallFunc::create([this] {
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.25f, 0.f)));
        }),
        engine::RemoveSelf::create()));
}
