/*
 * Builds the video offer once, in init(): a framed panel, a text and two buttons, with wording,
 * font and pictures picked by the language held in StageManager. After that it waits for a tap,
 * which runs watchCallback or closeCallback. Both are read at tap time, so the owner can set them
 * after create() has returned. The layer does not take itself off the screen after a tap; its
 * owner has to do that.
 */
#include "HintPopupLayer.h"

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "engine/action/FadeIn.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kKoreanFont = "HiraKakuProN-W6";

}  // namespace

engine::RefPtr<HintPopupLayer> HintPopupLayer::create() { return engine::makeRef<HintPopupLayer>(); }

const char* HintPopupLayer::offerText(int language) {
    switch (language) {
        case 0: return "動画を見ると\nヒントが見れるチャンス !!";
        case 1: return "동영상을 보고 힌트를 얻겠습니까 ?";
        default: return "Watch the video and get a hint?";
    }
}

bool HintPopupLayer::init() {
    if (!engine::Layer::init()) return false;
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);
    GameManager::getInstance()->sendDisplayHintLayerTracking();
    // MainGameScene looks through its children for this name to fade the popup out; without it the
    // popup would stay up.
    setName(Common::moviLayerName);

    const int language = StageManager::getInstance()->language;

    popupPanel = Common::addPopupFrame(this, "popup_bg.png", fadeTime);
    // Text and buttons become children of the panel, so their positions count from its size, not
    // the window's.
    const engine::Size p = popupPanel->getContentSize();

    const char* text = offerText(language);
    // Korean is drawn with a system font, and smaller (25 against 30); the other two use TTF
    // fonts.
    auto label = language == 0   ? engine::Label::createWithTTF(text, Common::jaStandardFontName, 30, engine::Size::ZERO,
                                                                engine::TextHAlignment::CENTER)
                 : language == 1 ? engine::Label::createWithSystemFont(text, kKoreanFont, 25, engine::Size::ZERO,
                                                                       engine::TextHAlignment::CENTER)
                                 : engine::Label::createWithTTF(text, Common::standardFontName, 30, engine::Size::ZERO,
                                                                engine::TextHAlignment::CENTER);
    if (label) {
        offerLabel = label.get();
        offerLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        offerLabel->setPosition(p.width / 2, p.height - 100);
        popupPanel->addChild(offerLabel);
    }

    // Only Japanese has its own movie pictures; Korean and English share the plain ones.
    const bool japanese = language == 0;
    // Gives null when the button cannot be made, so the members may stay null. The watch flag
    // settles which callback a tap runs.
    auto makeButton = [this](const char* off, const char* on, engine::Vec2 at, bool watch) -> engine::Button* {
        auto button = engine::Button::create(off, on);
        if (!button) return nullptr;
        button->setPosition(at);
        SoundManager::setTapAction(button.get(), [this, watch] {
            const std::function<void()>& cb = watch ? watchCallback : closeCallback;
            if (cb) cb();
        });
        popupPanel->addChild(button.get());
        return button.get();
    };
    noButton = makeButton(japanese ? "button_movie_no_off.png" : "button_no_off_en.png",
                          japanese ? "button_movie_no_on.png" : "button_no_on_en.png",
                          {p.width - 150, p.height / 2 - 70}, false);
    // The back key answers the offer with no.
    if (noButton) noButton->setBackKeyEnabled(true);
    watchButton = makeButton(japanese ? "button_movie_yes_off.png" : "button_watch_off_en.png",
                             japanese ? "button_movie_yes_on.png" : "button_watch_on_en.png",
                             {150, p.height / 2 - 70}, true);

    // Cascading lets the panel and its children follow the layer's opacity, so the one fade from 0
    // brings in the whole popup.
    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);
    runAction(engine::FadeIn::create(fadeTime));
    return true;
}
