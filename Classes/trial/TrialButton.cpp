/*
 * Builds a button from a normal and a pressed picture, then lays an icon and a title over them for
 * one trial type. create() reads that type from the game data and passes it on to init(), so a
 * later change there does not alter a button already built. A tap runs whatever tappedCallback
 * holds at that moment.
 */
#include "TrialButton.h"

#include <cstdio>

#include "Common.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "TrialManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<TrialButton> TrialButton::create() {
    return engine::makeRef<TrialButton>(GameManager::getInstance()->gameData.trialGameType);
}

bool TrialButton::init(int type) {
    if (!engine::Button::init(normalImage, pressedImage, "")) return false;
    const engine::Size size = getContentSize();

    if (type >= 1 && type <= 5) {
        char icon[32];
        std::snprintf(icon, sizeof icon, "traial_%d.png", type);
        // Without the picture iconImage stays null and the button is still built.
        if (auto sprite = engine::Sprite::create(icon)) {
            sprite->setScale(0.25f);
            sprite->setPosition(100, size.height / 2);
            iconImage = sprite.get();
            addChild(iconImage);
        }
    }
    auto label = engine::Label::createWithSystemFont(TrialManager::getInstance()->getGameTitleName(type),
                                                     Common::rewardBatchFontName, 25, engine::Size::ZERO,
                                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (label) {
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        // Anchored at its left edge, so titles of different lengths start at the same x.
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setPosition(size.width / 2 - 50, size.height / 2);
        titleLabel = label.get();
        addChild(titleLabel);
    }

    SoundManager::setTapAction(this, [this] {
        // Looked up at tap time, so the owner may set it after create().
        if (tappedCallback) tappedCallback();
    });
    return true;
}

void TrialButton::setButtonTexture() {}
