/*
 * Puts an item's icon on its cell and brings the item to one of two ends. update fades it out once
 * it has sunk to the floor line, while getItem collects it and, for most types, plays the icon
 * through first. leaving_ and isGot record which end has begun, and both paths take the body out
 * of the world before the item itself goes, so it gives no contacts while it disappears.
 */
#include "KurvoItem.h"

#include "KurvoPhysicsObject.h"
#include "TrialKurvoManager.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/PhysicsBody.h"

engine::RefPtr<KurvoItem> KurvoItem::create(const engine::Vec2& cell, int tileType) {
    return engine::makeRef<KurvoItem>(cell, tileType);
}

const char* KurvoItem::getIconAnimationName(int tileType) {
    switch (tileType) {
    case TrialKurvoPlus: return "icon_plus/anime_1";
    case TrialKurvoFreeze: return "icon_freeze/anime_1";
    case TrialKurvoDiffuse: return "icon_diffuse/anime_1";
    case TrialKurvoFire: return "icon_fire/anime_1";
    case TrialKurvoBig: return "icon_big/anime_1";
    default: return nullptr;
    }
}

bool KurvoItem::init(const engine::Vec2& itemCell, int type) {
    if (!engine::Sprite::init()) return false;
    cell = itemCell;
    tileType = type;
    setName(TrialKurvoCommon::ItemObjectName);
    // The item has no picture of its own, so its size is set by hand; the icon is centred by half
    // of it.
    setContentSize(TrialKurvoCommon::SetTileSize);
    // Lets the fade that runs on the item reach the icon, which is a child.
    setCascadeOpacityEnabled(true);
    auto player = engine::AnimationPlayer::create("effect_anime");
    if (player) {
        player->setPosition(TrialKurvoCommon::SetTileSize.width / 2.f, TrialKurvoCommon::SetTileSize.height / 2.f);
        player->setCascadeOpacityEnabled(true);
        addChild(player.get());
        animationPlayer = player.get();
        if (const char* icon = getIconAnimationName(type)) {
            if (type == TrialKurvoPlus) {
                player->play(icon, 0);
            } else {
                // Still on its first frame until collected.
                player->play(icon, 1);
                player->pause();
            }
        }
    }
    // A quarter of the tile's width as radius makes the body half a tile across: a tile 60 wide
    // gives a circle 30 wide, so a ball grazing the cell's edge misses it.
    setPhysicsBody(KurvoPhysicsObject::createItemBody(TrialKurvoCommon::SetTileSize.width / 4.f).get());
    setPosition(TrialKurvoManager::getInstance()->getTilePoint(cell));
    scheduleUpdate();
    return true;
}

void KurvoItem::update(float) {
    if (leaving_ || isGot) return;
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    if (manager->isGameOver) return;
    // The layer sinks, not the item, so the local position stays the same and only the world
    // height shows how far it has come.
    const float worldY = getParent() ? getParent()->convertToWorldSpace(getPosition()).y : getPositionY();
    if (worldY > TrialKurvoCommon::gameFooterPointY) return;
    leaving_ = true;
    if (engine::PhysicsBody* body = getPhysicsBody()) body->removeFromWorld();
    runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

void KurvoItem::getItem() {
    // A second ball touching the same item changes nothing. The flag also stops update from
    // starting the floor fade while the icon plays.
    if (isGot) return;
    isGot = true;
    if (engine::PhysicsBody* body = getPhysicsBody()) body->removeFromWorld();
    const char* icon = getIconAnimationName(tileType);
    // The "+1" has no single run to wait for, and without a player or icon no end callback would
    // come to remove the item, so it goes at once.
    if (tileType == TrialKurvoPlus || !animationPlayer || !icon) {
        removeFromParent();
        return;
    }
    // Removed from the action queue, not from inside the player's own frame step.
    animationPlayer->setEndCallback([this](engine::AnimationPlayer*, const std::string&) {
        runAction(engine::RemoveSelf::create());
    });
    animationPlayer->play(icon, 1);
    // Undoes the pause that init put on the still icon.
    animationPlayer->resume();
}
