/*
 * Builds a numbered tile and carries it through its hits to its removal. The count of hits left
 * decides the rest: getBlockFileName derives the colour type and picture from it, and the label
 * shows it in that colour. contactedBall lowers the count, while contactedFireBall clears it in
 * one go; at zero both drop the body and play the removal. Once isMoving is set, update compares
 * the tile's world height with the game-over line and reports through gameOverCallback.
 */
#include "KurvoTileBlock.h"

#include <string>

#include "Common.h"
#include "KurvoPhysicsObject.h"
#include "TrialKurvoManager.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"

engine::RefPtr<KurvoTileBlock> KurvoTileBlock::create(const TrialKurvoTileStructure& structure) {
    return engine::makeRef<KurvoTileBlock>(structure);
}

bool KurvoTileBlock::init(const TrialKurvoTileStructure& structure) {
    if (!engine::Sprite::init()) return false;
    tileStructure = structure;
    setName(TrialKurvoCommon::TileObjectName);
    setContentSize(TrialKurvoCommon::BaseTileSize);
    // Children are laid out in base-size units, and this scale brings the whole tile to its size
    // on the field.
    setScale(TrialKurvoCommon::SetTileSize.width / TrialKurvoCommon::BaseTileSize.width);
    setPhysicsBody(KurvoPhysicsObject::createTileBody().get());

    const engine::Vec2 centre(TrialKurvoCommon::BaseTileSize.width / 2.f, TrialKurvoCommon::BaseTileSize.height / 2.f);
    // getBlockFileName also stores the colour type, so it has to run before the label takes its
    // colour below.
    auto colour = engine::Sprite::create(getBlockFileName());
    // An empty sprite takes the place of a missing picture, so the tile still works and
    // colorSprite is set.
    if (!colour) colour = engine::Sprite::create();
    colour->setPosition(centre);
    addChild(colour.get(), 1);
    colorSprite = colour.get();

    auto plate = engine::Sprite::create("Kurvo_number_base.png");
    if (!plate) plate = engine::Sprite::create();
    plate->setPosition(centre);
    plate->setScale(0.7f);
    addChild(plate.get(), 3);
    numberPlate = plate.get();

    auto label = engine::Label::createWithTTF(std::to_string(tileStructure.count), Common::standardFontName, 15);
    if (!label) label = engine::Label::create();
    label->setSystemFontSize(30);
    label->setTextColor(engine::Color4B(TrialKurvoManager::getColor3B(tileStructure.colorType)));
    label->setPosition(centre);
    addChild(label.get(), 3);
    numberLabel = label.get();

    setPosition(TrialKurvoManager::getInstance()->getTilePoint(tileStructure.point));
    scheduleUpdate();
    return true;
}

void KurvoTileBlock::update(float) {
    if (!isMoving) return;
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // A cleared field no longer sinks; a tile shrinking away at the line must not end it twice.
    if (manager->isGameOver || manager->isFinished) return;
    const float worldY = getParent() ? getParent()->convertToWorldSpace(getPosition()).y : getPositionY();
    // The tile has to sink 20 points past the line: with the line at 200 it reports at 180 or
    // lower.
    if (worldY <= manager->gameOverPointY - 20.f && gameOverCallback) gameOverCallback();
}

const char* KurvoTileBlock::getBlockFileName() {
    tileStructure.colorType = TrialKurvoManager::getBlockColorType(tileStructure.count);
    return TrialKurvoManager::getBlockImageName(tileStructure.colorType);
}

void KurvoTileBlock::startGlimGlimAnimation() {
    if (!colorSprite) return;
    // A quick second hit restarts the flash instead of running two at once. The dropped closing
    // step is no loss, as the new sequence ends with its own.
    colorSprite->stopAllActions();
    const int color = tileStructure.colorType;
    if (numberLabel) numberLabel->setTextColor(engine::Color4B(TrialKurvoManager::getColor3B(color)));
    colorSprite->runAction(engine::Sequence::create(
        engine::Animate::create(TrialKurvoManager::getTopPanelColorAnimationVector(color)),
        engine::CallFunc::create([this] {
            // More hits may have landed during the flash, so the picture is worked out again from
            // the current count. This call also refreshes the colour type that the label reads
            // next.
            colorSprite->setTexture(getBlockFileName());
            if (numberLabel)
                numberLabel->setTextColor(engine::Color4B(TrialKurvoManager::getColor3B(tileStructure.colorType)));
        })));
}

// With 3 left, a damage of 1 leaves 2 and a new number and picture. With 1 left, a damage of 5
// gives -4, which is set to 0 so that it cannot lower the layer's total of hits.
void KurvoTileBlock::contactedBall(int damage) {
    tileStructure.count -= damage;
    if (tileStructure.count < 1) {
        tileStructure.count = 0;
        // The tile stays in the layer while it shrinks; without its body, balls fly through
        // instead of bouncing off something that is vanishing.
        removeBody();
        if (numberLabel) numberLabel->setString("0");
        tileRemoveAnimation();
        return;
    }
    if (numberLabel) numberLabel->setString(std::to_string(tileStructure.count));
    if (colorSprite) colorSprite->setTexture(getBlockFileName());
}

// Destroys the tile in one touch, however many hits it had left.
void KurvoTileBlock::contactedFireBall() {
    tileStructure.count = 0;
    removeBody();
    if (numberLabel) numberLabel->setString("0");
    tileRemoveAnimation();
}

void KurvoTileBlock::tileRemoveAnimation() {
    stopAllActions();
    const float shrink = TrialKurvoCommon::clearAnimationDuration / 5.f;
    // The spawn lasts as long as the longer of its two parts, so the tile is removed after both
    // the picture run and the shrink, plus another 0.2 s.
    runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Animate::create(TrialKurvoManager::getTopPanelColorAnimationVector(tileStructure.colorType)),
            engine::ScaleTo::create(shrink, 0.f)),
        engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, 0.f), engine::RemoveSelf::create()));
}

void KurvoTileBlock::removeBody() {
    if (engine::PhysicsBody* body = getPhysicsBody()) body->removeFromWorld();
}
