/*
 * Builds the popup for a locked difficulty mode, telling the player how many stars are still
 * missing. The text is chosen by mode and language, then init lays out panel, star and message and
 * starts a fade-in. Closing is armed separately: showTouchLayer waits out the fade, adds the
 * blinking prompt and has resetTouchEvenet register the listeners that lead to onTouchBegan. The
 * layer does not remove itself; that is left to the closeCallback its owner installs.
 */
#include "RockPopupLayer.h"

#include <algorithm>
#include <cstdio>

#include "Common.h"
#include "DifficultyButton.h"
#include "GameManager.h"
#include "StageManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kKoreanFont = "HiraKakuProN-W6";

// The Japanese texts leave an ideographic space before the number for the star picture.
const char* japaneseFormat(Enums::DifficultyMode mode) {
    // Stars are counted in the mode below, so each text names that one: Special asks for SUPER
    // stars. Any other mode gives nullptr, which messageText turns into an empty string. Keep
    // exactly one %d in each text, because messageText passes a single int.
    switch (mode) {
        case Enums::Super: return "HARDで\n あと 　%d個\n獲得すると遊べるよ";
        case Enums::Special: return "SUPERで\n あと 　%d個\n獲得すると遊べるよ";
        case Enums::God: return "SPECIALで\n あと 　%d個\n獲得すると遊べるよ";
        case Enums::Ultimate: return "GODで\n あと 　%d個\n獲得すると遊べるよ";
        default: return nullptr;
    }
}

// Same cases as the Japanese texts, but with no gap for a picture, since init adds the star for
// language 0 only.
const char* koreanFormat(Enums::DifficultyMode mode) {
    switch (mode) {
        case Enums::Super: return "HARD 스테이지의 %d 개의 별이 필요합니다.";
        case Enums::Special: return "SUPER 스테이지의 %d 개의 별이 필요합니다.";
        case Enums::God: return "SPECIAL 스테이지의 %d 개의 별이 필요합니다.";
        case Enums::Ultimate: return "GOD 스테이지의 %d 개의 별이 필요합니다.";
        default: return nullptr;
    }
}

// Also used for any language number other than 0 and 1, so an unknown language still gets a
// readable text.
const char* englishFormat(Enums::DifficultyMode mode) {
    switch (mode) {
        case Enums::Super: return "You need %d stars \n\nof the HARD stage";
        case Enums::Special: return "You need %d stars \n\nof the SUPER stage";
        case Enums::God: return "You need %d stars \n\nof the SPECIAL stage";
        case Enums::Ultimate: return "You need %d stars \n\nof the GOD stage";
        default: return nullptr;
    }
}

}  // namespace

engine::RefPtr<RockPopupLayer> RockPopupLayer::create(Enums::DifficultyMode mode) {
    return engine::makeRef<RockPopupLayer>(mode);
}

// Subtracts the stars earned in the mode below from the number this mode needs. With 30 needed and
// 22 earned the result is 8; with 35 earned the difference is -5 and the clamp makes it 0.
int RockPopupLayer::missingStarCount(Enums::DifficultyMode m) {
    const Enums::DifficultyMode below = DifficultyButton::lowerMode(m);
    const int have = GameManager::getInstance()->getGameModeSumStarCount(below);
    return std::max(0, DifficultyButton::neededStarCount(m) - have);
}

std::string RockPopupLayer::messageText(Enums::DifficultyMode m, int language, int missing) {
    const char* format = language == 0 ? japaneseFormat(m) : language == 1 ? koreanFormat(m) : englishFormat(m);
    if (!format) return "";
    // The limit counts UTF-8 bytes, closing zero included, and one kana or hangul takes three.
    // snprintf cuts a longer text off rather than writing past the buffer.
    char text[256];
    std::snprintf(text, sizeof(text), format, missing);
    return text;
}

bool RockPopupLayer::init(Enums::DifficultyMode m) {
    if (!engine::Layer::init()) return false;
    // A mode without a review key has no lock to explain, so init fails before anything is added
    // to the layer.
    if (!DifficultyButton::reviewKey(m)) {
        ENGINE_LOG("RockPopupLayer: mode %d is never locked", static_cast<int>(m));
        return false;
    }
    mode = m;
    const engine::Size win = Common::WinSize;
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const int missing = missingStarCount(m);
    const int language = StageManager::getInstance()->language;

    popupPanel = Common::addPopupFrame(this, "popup_bg.png", fadeTime);

    const std::string text = messageText(m, language, missing);
    engine::RefPtr<engine::Label> label;
    if (language == 0) {
        // Without the picture the popup still works; the Japanese text merely keeps its empty gap.
        if (auto star = engine::Sprite::create("star_center.png")) {
            starSprite = star.get();
            // A two-digit count pushes the star a little to the left.
            starSprite->setPosition(missing > 9 ? 320.f : 330.f, win.height / 2 + 5);
            starSprite->setScale(0.3f);
            addChild(starSprite, 0, std::string(starSpriteName));
        }
        label = engine::Label::createWithTTF(text, Common::jaStandardFontName, 35, engine::Size::ZERO,
                                             engine::TextHAlignment::CENTER);
        if (label) label->setPosition(centre);
    } else {
        label = language == 1 ? engine::Label::createWithSystemFont(text, kKoreanFont, 25, engine::Size::ZERO,
                                                                    engine::TextHAlignment::CENTER)
                              : engine::Label::createWithTTF(text, Common::standardFontName, 35, engine::Size::ZERO,
                                                             engine::TextHAlignment::CENTER);
        // Sits 20 higher than the Japanese text, which is centred to line up with the star.
        if (label) label->setPosition(win.width / 2, win.height / 2 + 20);
    }
    if (label) {
        messageLabel = label.get();
        messageLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        addChild(messageLabel, 0, std::string(messageLabelName));
    }

    // Opacity has to cascade, or fading this layer would leave the panel, star and message fully
    // visible from the start.
    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);
    runAction(engine::FadeIn::create(fadeTime));
    showTouchLayer();
    return true;
}

// The delay equals the fade-in time, so a tap in the first half second finds no listener and
// cannot close a popup that is still appearing.
void RockPopupLayer::showTouchLayer() {
    runAction(engine::Sequence::create(engine::DelayTime::create(fadeTime), engine::CallFunc::create([this] {
        const engine::Size win = Common::WinSize;
        if (auto label = engine::Label::createWithTTF("Tap Screen", Common::standardFontName, 30, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER)) {
            tapLabel = label.get();
            tapLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
            tapLabel->setPosition(win.width / 2, win.height / 2 - 110);
            tapLabel->setOpacity(0);
            // One blink lasts two seconds: one second up to full opacity, one second back to 0,
            // where the next round starts without a jump.
            tapLabel->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeIn::create(1.f), engine::FadeTo::create(1.f, 0))));
            addChild(tapLabel, 1, std::string(tapLabelName));
        }
        resetTouchEvenet();
    })));
}

void RockPopupLayer::resetTouchEvenet() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // Drops the earlier registration first, so calling this again does not leave two listeners
    // that each run closeCallback for one tap.
    if (listener_) events->removeEventListener(listener_.get());
    listener_ = engine::EventListenerTouchOneByOne::create();
    // Touches go on to whatever lies below, which is why the owner has to turn its own buttons off
    // while the popup is up.
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) { return onTouchBegan(); };
    events->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    // The back key closes it as a tap would.
    if (backKey_) events->removeEventListener(backKey_.get());
    backKey_ = engine::EventListenerCustom::create(engine::EventDispatcher::backKeyEventName,
                                                  [this](engine::EventCustom*) { onTouchBegan(); });
    events->addEventListenerWithSceneGraphPriority(backKey_.get(), this);
}

bool RockPopupLayer::onTouchBegan() {
    // Until an owner installs the callback, a tap does nothing.
    if (closeCallback) closeCallback();
    return true;
}
