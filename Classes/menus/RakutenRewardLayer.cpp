/*
 * Builds the popup once in init with its buttons hidden, then shows and hides it through
 * setRakutenButtonVisible. Presses and outside touches both end in the owner's call-backs, and
 * isShown keeps the touch panel quiet while the popup is hidden.
 */
#include "RakutenRewardLayer.h"

#include <cmath>

#include "Common.h"
#include "SoundManager.h"
#include "TouchPanel.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {
constexpr int kFadeTag = 0x5254;  // the popup's own fade, so a new one replaces it
}

engine::RefPtr<RakutenRewardLayer> RakutenRewardLayer::create() { return engine::makeRef<RakutenRewardLayer>(); }

bool RakutenRewardLayer::init() {
    if (!engine::Layer::init()) return false;
    setName(Common::rakutenLayerName);
    const engine::Size win = Common::WinSize;
    const Vec2 centre(win.width / 2, win.height / 2);

    auto background = Common::createScreenCover(backgroundFile);
    auto popup = engine::Sprite::create(popupFile);
    if (!background || !popup) return false;
    backgroundImage = background.get();
    addChild(backgroundImage);
    popup->setPosition(centre);
    popupImage = popup.get();
    addChild(popupImage);

    // The call-backs are passed by address because the owner sets them after create; each press
    // reads the member's current value.
    firstButton = makeButton(firstButtonFile, Vec2(centre.x, centre.y - 30), &firstButtonCallback);
    secondButton = makeButton(secondButtonFile, Vec2(centre.x, centre.y - 130), &secondButtonCallback);
    closeButton = makeButton(closeButtonFile, Vec2(centre.x + 203, centre.y + 209), &closeCallback);
    if (!firstButton || !secondButton || !closeButton) return false;
    closeButton->setBackKeyEnabled(true);

    auto panel = TouchPanel::create();
    if (!panel) return false;
    panel->setPosition(0, 0);
    panel->touchCallback = [this](const Vec2& location) {
        // A drag outside keeps asking until the owner hides the popup.
        if (isShown && isTouchedOutOfPopup(location) && closeCallback) closeCallback();
    };
    touchPanel = panel.get();
    addChild(touchPanel);

    // The fades run on this layer itself, so its children have to follow its opacity.
    Common::SetCascadeOpacityEnabled(this, true);
    return true;
}

engine::Button* RakutenRewardLayer::makeButton(const char* file, const Vec2& position,
                                               std::function<void()>* callback) {
    auto button = engine::Button::create(file, file);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setVisible(false);
    button->setTouchEnabled(false);
    SoundManager::setTapAction(button.get(), [callback] {
        if (*callback) (*callback)();
    });
    addChild(button.get());
    return button.get();
}

void RakutenRewardLayer::setRakutenButtonVisible(bool show) {
    isShown = show;
    // Stopping the earlier fade keeps a quick hide after a show from having two actions change the
    // opacity at once.
    stopActionByTag(kFadeTag);
    engine::Action* fade = nullptr;
    if (show) {
        setOpacity(0);
        fade = runAction(engine::FadeIn::create(fadeSeconds));
        backgroundImage->setVisible(true);
        popupImage->setVisible(true);
    } else {
        fade = runAction(engine::FadeOut::create(fadeSeconds));
        // On hiding, the panel and buttons vanish at once and only the dimmed background is left
        // to fade out.
        popupImage->setVisible(false);
    }
    if (fade) fade->setTag(kFadeTag);
    for (engine::Button* button : {firstButton, secondButton, closeButton}) {
        button->setVisible(show);
        button->setTouchEnabled(show);
    }
}

// Being too far out on one axis is enough. A touch 243 to the side of the centre is inside and one
// at 244 is outside; the close button's centre, at 203 and 209, lies within both limits.
bool RakutenRewardLayer::isTouchedOutOfPopup(const Vec2& location) const {
    const engine::Size win = Common::WinSize;
    return std::fabs(location.x - win.width / 2) > panelHalfWidth ||
           std::fabs(location.y - win.height / 2) > panelHalfHeight;
}
