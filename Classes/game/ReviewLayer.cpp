/*
 * Builds a two-line question with a decline and an accept button, all in one pass of init. The
 * text language is read once there and picks the wording, the font and the button pictures, so a
 * later language change does not reach a popup already built. A press is handed to whichever
 * call-back is set at that moment, which lets the owner install them after create. The layer does
 * not close itself; that is left to the call-backs.
 */
#include "ReviewLayer.h"

#include "Common.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "engine/action/FadeIn.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kKoreanFont = "HiraKakuProN-W6";

}  // namespace

engine::RefPtr<ReviewLayer> ReviewLayer::create() { return engine::makeRef<ReviewLayer>(); }

// The Japanese sentence runs on into secondLine, so the two texts have to be changed together.
const char* ReviewLayer::firstLine(int language) {
    switch (language) {
        case 0: return "5レビューをつけて今すぐ";
        case 1: return "게임을 즐겨줘서 고마워.";
        default: return "Thank you for playing.";
    }
}

const char* ReviewLayer::secondLine(int language) {
    switch (language) {
        case 0: return "新しいステージを解放しますか？";
        case 1: return "이 앱의 리뷰를 남기겠습니까 ?";
        default: return "Please review our app.";
    }
}

bool ReviewLayer::init() {
    if (!engine::Layer::init()) return false;
    // Sent while the popup is being built, so each one created counts as displayed, whatever the
    // owner then does with it.
    GameManager::getInstance()->sendDisplayReviewTracking();
    const engine::Size win = Common::WinSize;
    const int language = StageManager::getInstance()->language;
    const bool japanese = language == 0;

    Common::addPopupFrame(this, "popup_bg.png", fadeTime);
    // A small star before the first line: a five-star review.
    if (japanese) {
        if (auto star = engine::Sprite::create("star_center.png")) {
            // The x is fixed while the first label is centred, so a new text length or font size
            // moves the words against the star.
            star->setPosition(127, win.height / 2 + 77);
            star->setScale(0.2f);
            addChild(star.get(), 1);
        }
    }

    // A label that can't be created gives nullptr and the popup goes on without it. Korean takes a
    // system font at 25 instead of the TTF fonts at 30.
    auto makeLabel = [&](const char* text, float y) -> engine::Label* {
        auto label = japanese       ? engine::Label::createWithTTF(text, Common::jaStandardFontName, 30,
                                                                   engine::Size::ZERO, engine::TextHAlignment::CENTER)
                     : language == 1 ? engine::Label::createWithSystemFont(text, kKoreanFont, 25, engine::Size::ZERO,
                                                                          engine::TextHAlignment::CENTER)
                                     : engine::Label::createWithTTF(text, Common::standardFontName, 30,
                                                                    engine::Size::ZERO, engine::TextHAlignment::CENTER);
        if (!label) return nullptr;
        label->setTextColor(engine::Color4B(Common::originalBrownColor));
        label->setPosition(win.width / 2, y);
        addChild(label.get(), 2);
        return label.get();
    };
    firstLabel = makeLabel(firstLine(language), win.height / 2 + 75);
    secondLabel = makeLabel(secondLine(language), win.height / 2 + 20);

    auto makeButton = [this](const char* off, const char* on, engine::Vec2 at, bool accept) -> engine::Button* {
        auto button = engine::Button::create(off, on);
        if (!button) return nullptr;
        button->setPosition(at);
        // Accept is tracked even when no acceptCallback is set; decline is not tracked at all.
        SoundManager::setTapAction(button.get(), [this, accept] {
            if (accept) {
                GameManager::getInstance()->sendWriteReviewTracking();
                if (acceptCallback) acceptCallback();
            } else if (declineCallback) {
                declineCallback();
            }
        });
        addChild(button.get(), 2);
        return button.get();
    };
    declineButton = makeButton(japanese ? "button_review_no_off.png" : "button_no_off_en.png",
                               japanese ? "button_review_no_on.png" : "button_no_on_en.png",
                               {180, win.height / 2 - 60}, false);
    // The back key answers as decline, so leaving that way never counts as consent.
    if (declineButton) declineButton->setBackKeyEnabled(true);
    acceptButton = makeButton(japanese ? "button_review_yes_off.png" : "button_yes_off_en.png",
                              japanese ? "button_review_yes_on.png" : "button_yes_on_en.png",
                              {win.width - 180, win.height / 2 - 60}, true);

    // Cascading lets the layer's opacity carry the labels and buttons along. Opacity goes to 0
    // before the fade starts, otherwise the popup could flash up fully drawn first.
    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);
    runAction(engine::FadeIn::create(fadeTime));
    return true;
}
