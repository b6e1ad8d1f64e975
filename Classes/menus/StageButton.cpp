/*
 * Draws one stage's button and keeps it in step with the saved progress of the current mode.
 * changeStageNumber is the centre: it strips the face, builds either the number with three gray
 * stars or the coming-soon text, then calls updateStarCount and updateStageReleaseStatus, which
 * read UDManager and lay stars, clear tag, cover and key on top. Those two also work alone after
 * progress changes. The parts they lay on are found again by tag.
 */
#include "StageButton.h"

#include <cstdio>
#include <string>

#include "Common.h"
#include "GameManager.h"
#include "UDManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kStarX[3] = {45.f, 70.f, 95.f};
constexpr float kStarY = 22.f;

engine::Color3B modeColor(int mode) {
    switch (mode) {
        case Enums::Easy: return Common::EasyModeColor;
        case Enums::Normal: return Common::NormalModeColor;
        case Enums::Hard: return Common::HardModeColor;
        case Enums::Super: return Common::SuperModeColor;
        case Enums::Special: return Common::SpecialModeColor;
        case Enums::God: return Common::GodModeColor;
        case Enums::Ultimate: return Common::UltimateModeColor;
        default: return engine::Color3B(0, 0, 0);
    }
}

// Read afresh on each call, but a button's text keeps its colour after a mode change until
// changeStageNumber runs again.
Enums::DifficultyMode currentMode() { return GameManager::getInstance()->difficultyMode; }

}  // namespace

engine::RefPtr<StageButton> StageButton::create(int stageNumber) { return engine::makeRef<StageButton>(stageNumber); }

bool StageButton::init(int number) {
    if (!engine::Button::init()) return false;
    // Button::init leaves its picture as the only child.
    if (!getChildren().empty()) picture_ = getChildren().front().get();
    setName(Common::StageButtonName);
    loadTextures("frame_square.png", "frame_square.png");
    // Comes after picture_ is set: the rebuild removes each child other than picture_, so the
    // frame would go as well.
    changeStageNumber(number);
    return true;
}

// Children are gathered first and removed afterwards, because removing one inside the loop would
// change the list being walked. Stars, clear tag, cover and key go too, so a renumbered button
// keeps nothing of its former stage.
void StageButton::removeFaceChildren() {
    std::vector<engine::Node*> face;
    for (const auto& child : getChildren())
        if (child.get() != picture_) face.push_back(child.get());
    for (engine::Node* n : face) removeChild(n);
}

void StageButton::changeStageNumber(int number) {
    stageNumber = number;
    isComingSoon = false;
    removeFaceChildren();
    const engine::Size size = getContentSize();
    const engine::Color4B colour(modeColor(currentMode()));

    // With ultimateStageCount at 100, number 101 becomes the placeholder in Ultimate mode, while
    // in other modes 101 is an ordinary number. Both updates at the end return at once for the
    // placeholder, so it gets neither stars nor cover and its releaseStatus stays 0.
    if (number == Common::ultimateStageCount + 1 && currentMode() == Enums::Ultimate) {
        isComingSoon = true;
        releaseStatus = 0;
        if (auto soon = engine::Label::createWithTTF("Coming\nSoon", Common::standardFontName, 20, engine::Size::ZERO,
                                                     engine::TextHAlignment::CENTER)) {
            soon->setTextColor(colour);
            soon->setPosition(size.width / 2, size.height / 2 + 10);
            addChild(soon.get(), 1, std::string(comingSoonName));
        }
    } else {
        char text[16];
        std::snprintf(text, sizeof(text), "%02d", number);
        if (auto label = engine::Label::createWithTTF(text, Common::standardFontName, 40, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER)) {
            label->setTextColor(colour);
            label->setPosition(size.width / 2, size.height / 2 + 20);
            addChild(label.get(), 1, std::string(numberLabelName));
        }
        if (auto word = engine::Label::createWithTTF("STAGE", Common::standardFontName, 15, engine::Size::ZERO,
                                                     engine::TextHAlignment::CENTER)) {
            word->setTextColor(colour);
            word->setPosition(size.width / 2, size.height / 2 - 10);
            addChild(word.get(), 1, std::string(stageWordName));
        }
        for (float x : kStarX) {
            if (auto gray = engine::Sprite::create("mini_star_gray.png")) {
                gray->setPosition(x, kStarY);
                addChild(gray.get(), 1);
            }
        }
    }
    updateStarCount();
    updateStageReleaseStatus();
}

void StageButton::addOrangeStar(int index) {
    // An orange star already there is kept, so repeated calls don't stack sprites. Layer 2 puts it
    // over the gray star at the same spot.
    if (getChildByTag(orangeStarTag + index)) return;
    if (auto star = engine::Sprite::create("mini_star_orange.png")) {
        star->setPosition(kStarX[index], kStarY);
        addChild(star.get(), 2, orangeStarTag + index);
    }
}

void StageButton::showStar1Sprite() { addOrangeStar(0); }

void StageButton::showStar2Sprite() {
    addOrangeStar(0);
    addOrangeStar(1);
}

void StageButton::showStar3Sprite() {
    addOrangeStar(0);
    addOrangeStar(1);
    addOrangeStar(2);
}

void StageButton::showClearSprite() {
    if (getChildByTag(clearTagTag)) return;
    if (auto tag = engine::Sprite::create("tag_clear.png")) {
        tag->setPosition(22, getContentSize().height - 8);
        addChild(tag.get(), 3, clearTagTag);
    }
}

void StageButton::updateStarCount() {
    if (isComingSoon) return;
    // A better result only ever adds stars, but a damaged save could lower it: start clean.
    for (int i = 0; i < 3; ++i) removeChildByTag(orangeStarTag + i);
    removeChildByTag(clearTagTag);
    UDManager* store = UDManager::shareUDManager();
    // A stage with no saved result counts as NotClear and keeps its three gray stars; here the
    // clear tag comes with Star3 alone.
    switch (store->getDataInt(store->getStageClearKey(stageNumber, currentMode()), Enums::NotClear)) {
        case Enums::Star1: showStar1Sprite(); break;
        case Enums::Star2: showStar2Sprite(); break;
        case Enums::Star3:
            showStar3Sprite();
            showClearSprite();
            break;
        default: break;
    }
}

void StageButton::updateStageReleaseStatus() {
    if (isComingSoon) return;
    // The first stages are open whatever is saved: with canPlayDefaultStageNumber at 5, stage 5 is
    // open and stage 6 needs a stored 1. Any other value, also the default 0, leaves it locked.
    if (stageNumber >= 1 && stageNumber <= Common::canPlayDefaultStageNumber) {
        releaseStatus = 1;
    } else {
        UDManager* store = UDManager::shareUDManager();
        releaseStatus = store->getDataInt(store->getStageReleaseKey(stageNumber, currentMode()), 0);
    }
    const engine::Size size = getContentSize();
    if (releaseStatus != 1) {
        // Cover and key are tested separately, so repeated updates don't double them. Layers 4 and
        // 5 put them above stars and clear tag.
        if (!getChildByTag(coverTag)) {
            if (auto cover = engine::Sprite::create("stageCoverImage_square.png")) {
                cover->setPosition(size.width / 2, size.height / 2);
                addChild(cover.get(), 4, coverTag);
            }
        }
        if (!getChildByTag(keyTag)) {
            if (auto key = engine::Sprite::create("popup_icon_key.png")) {
                key->setPosition(size.width / 2, size.height / 2);
                addChild(key.get(), 5, keyTag);
            }
        }
    } else {
        removeChildByTag(coverTag);
        removeChildByTag(keyTag);
    }
}
