/*
 * Keeps a tile's count, colour, picture and board cell in step. init() builds the child sprites
 * from the count; contactedBall() lowers it, then either refreshes them or starts the removal.
 * moveDown() changes the cell in tileStructure.point and derives the screen position from it. The
 * colour type is refreshed only by getBlockFileName(), so code that needs the colour of a new
 * count must call that first.
 */
#include "tibbo/TrialTibboTileBlock.h"

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "tibbo/TrialTibboManager.h"
#include "tibbo/TrialTibboPhysicsObject.h"

engine::RefPtr<TrialTibboTileBlock> TrialTibboTileBlock::create(const TibboTileStructure& structure) {
    return engine::makeRef<TrialTibboTileBlock>(structure);
}

bool TrialTibboTileBlock::init(const TibboTileStructure& structure) {
    if (!engine::Sprite::init()) return false;
    TrialTibboManager* m = TrialTibboManager::getInstance();
    tileStructure = structure;
    setName(m->tileObjectName);
    setContentSize(m->tileImageSize);
    // 108 / 120 = 0.9 shrinks the picture to the cell. Children are placed in the unscaled 120
    // space, so their centre is (60, 60).
    setScale(m->tileSize.width / m->tileImageSize.width);
    setPhysicsBody(TrialTibboPhysicsObject::createTileBody().get());
    const engine::Vec2 centre(m->tileImageSize.width / 2, m->tileImageSize.height / 2);

    // This call also sets colorType from the count, so it has to come before the label's colour is
    // looked up below.
    auto colour = engine::Sprite::create(getBlockFileName());
    colour->setPosition(centre);
    addChild(colour.get(), 1);
    // The raw pointer stays valid because the child list holds the sprite; the plate and label
    // work the same way.
    colorSprite = colour.get();

    auto plate = engine::Sprite::create("number_base.png");
    plate->setPosition(centre);
    plate->setScale(0.7f);
    addChild(plate.get(), 3);
    numberPlate = plate.get();

    auto label = engine::Label::createWithTTF(std::to_string(tileStructure.count), m->fontName, 15);
    label->setSystemFontSize(30);
    const engine::Color3B text = m->getColor3B(tileStructure.colorType);
    label->setTextColor(engine::Color4B(text.r, text.g, text.b, 255));
    label->setPosition(centre);
    addChild(label.get(), 3);
    numberLabel = label.get();

    setPosition(m->getTilePoint(tileStructure.point));
    return true;
}

std::string TrialTibboTileBlock::getBlockFileName() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    tileStructure.colorType = m->getBlockColorType(tileStructure.count);
    return m->getBlockImageName(tileStructure.colorType);
}

void TrialTibboTileBlock::contactedBall() {
    // The tile stays in the scene while it shrinks, so a late contact must not start the removal
    // twice.
    if (tileStructure.count <= 0) return;  // already on its way out
    tileStructure.count -= 1;
    if (tileStructure.count > 0) {
        numberLabel->setString(std::to_string(tileStructure.count));
        // Picture first, then text colour: going from 6 to 5, getBlockFileName() switches yellow
        // to aqua and the next line reads the new type.
        colorSprite->setTexture(getBlockFileName());
        const engine::Color3B text = TrialTibboManager::getInstance()->getColor3B(tileStructure.colorType);
        numberLabel->setTextColor(engine::Color4B(text.r, text.g, text.b, 255));
        return;
    }
    tileStructure.count = 0;
    // Taking the body out at once lets balls pass through while the removal animation still plays.
    if (getPhysicsBody()) getPhysicsBody()->removeFromWorld();
    numberLabel->setString("0");
    tileRemoveAnimation();
}

void TrialTibboTileBlock::moveDown() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Snaps to the current cell first, so a slide that was cut short leaves no offset.
    setPosition(m->getTilePoint(tileStructure.point));
    tileStructure.point.y += 1;
    runAction(engine::MoveTo::create(m->tileDownDuration, m->getTilePoint(tileStructure.point)).get());
    // With 9 lines the bottom row is 8, so the step from 7 to 8 ends the game. The call comes as
    // the slide starts, not when it lands.
    if (static_cast<int>(tileStructure.point.y) == m->bottomLineCount - 1 && gameOverCallback) gameOverCallback();
}

void TrialTibboTileBlock::startGlimGlimAnimation() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Drops a flash still running, so two never compete for the picture.
    colorSprite->stopAllActions();
    const engine::Color3B text = m->getColor3B(tileStructure.colorType);
    numberLabel->setTextColor(engine::Color4B(text.r, text.g, text.b, 255));
    auto anim = m->getTopPanelColorAnimationVector(tileStructure.colorType);
    // The frames replace the picture, so the still one is put back at the end, chosen by the count
    // at that moment since hits may have landed meanwhile.
    colorSprite->runAction(engine::Sequence::create(engine::Animate::create(anim.get()), engine::CallFunc::create([this] {
                                                        colorSprite->setTexture(getBlockFileName());
                                                        const engine::Color3B c = TrialTibboManager::getInstance()->getColor3B(
                                                            tileStructure.colorType);
                                                        numberLabel->setTextColor(engine::Color4B(c.r, c.g, c.b, 255));
                                                    }),
                                                    nullptr)
                               .get());
}

void TrialTibboTileBlock::tileRemoveAnimation() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // 0.5 / 5 = 0.1 s for the shrink, but the 0.45 s flash beside it sets the length of the spawn.
    // With the two 0.1 s steps after it, the tile leaves its parent after about 0.65 s; until then
    // it adds 0 to the board's count.
    const float step = m->removeAnimationDuration / 5;
    auto anim = m->getTopPanelColorAnimationVector(tileStructure.colorType);
    runAction(engine::Sequence::create(
                  engine::Spawn::create(engine::Animate::create(anim.get()), engine::ScaleTo::create(step, 0.f), nullptr),
                  engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create(), nullptr)
                  .get());
}
