/*
 * Builds the clear screen and decides, each time it opens, whether a full-screen ad comes before
 * the buttons. init advances a clear counter kept in StageManager, so the count outlives this
 * layer, and stores the decision in isShowInterstitial, which sets how both buttons start. If an
 * ad was requested, its closed or failed event leads to reveal after a short delay. A button press
 * first drops those event listeners and then runs the owner's call-back.
 */
#include "Success.h"

#include <cstdio>

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<Success> Success::create() { return engine::makeRef<Success>(); }

bool Success::init() {
    if (!engine::Layer::init()) return false;
    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    GameManager* game = GameManager::getInstance();
    host->sendScreenTracking(screenName);

    // The count goes up on every opening, whether or not an ad follows.
    const int n = ++StageManager::getInstance()->interstitialCount;
    const int k = game->gameData.showInterstitialCount;
    // -1 means an ad every time and 0 means none; the test for 0 must come before the modulo,
    // which would otherwise divide by zero. With k = 3, clears 3 and 6 show an ad, while clear 4
    // leaves 1 and shows none.
    isShowInterstitial = k == -1 || (k != 0 && n % k == 0);
    if (isShowInterstitial) host->showAdmobInterstitial();

    const engine::Size win = Common::WinSize;
    if (auto bg = Common::createScreenCover("bg_lightgray.png")) addChild(bg.get());
    char title[32];
    std::snprintf(title, sizeof(title), "Stage %d", game->stageNumber);
    if (auto label = engine::Label::createWithTTF(title, Common::standardFontName, 40, engine::Size::ZERO,
                                                  engine::TextHAlignment::CENTER)) {
        titleLabel = label.get();
        titleLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        titleLabel->setPosition(getContentSize().width / 2, win.height - 70);
        addChild(titleLabel);
    }
    if (auto clear = engine::Sprite::create("result_clear.png")) {
        clear->setPosition(win.width / 2, win.height - 200);
        addChild(clear.get());
    }

    // Returns null when the button cannot be created, so shareButton and nextButton may be null.
    auto makeButton = [this](const char* off, const char* on, engine::Vec2 at, bool next) -> engine::Button* {
        auto button = engine::Button::create(off, on);
        if (!button) return nullptr;
        button->setPosition(at);
        SoundManager::setTapAction(button.get(), [this, next] {
            removeInterstitialNotification();
            // The call-back is looked up at press time, so the owner can set it after create has
            // returned; an unset one makes the press do nothing more.
            const std::function<void()>& cb = next ? nextCallback : shareCallback;
            if (cb) cb();
        });
        // Hidden until the full-screen ad has gone.
        button->setVisible(!isShowInterstitial);
        button->setTouchEnabled(!isShowInterstitial);
        addChild(button.get(), 1);
        return button.get();
    };
    shareButton = makeButton("button_share_off.png", "button_share_on.png", {160, 200}, false);
    nextButton = makeButton("button_next_off.png", "button_next_on.png", {480, 200}, true);

    if (game->resultRectangleType == 1)
        host->showADGResultRectangle(true);
    else
        host->showAdmobResultRectangle(true);

    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {Common::noti_closeGameInterstitial, Common::noti_failedOpenInterstitial}) {
        auto listener = engine::EventListenerCustom::create(name, [this](engine::EventCustom*) {
            // Both events may come for one ad; one reveal is enough.
            scheduleOnce([this](float) { reveal(); }, revealDelay, "reveal");
        });
        events->addEventListenerWithSceneGraphPriority(listener.get(), this);
    }
    return true;
}

// Removal goes by event name, not by this layer's own listeners, so listeners that others
// registered for these two events go too.
void Success::removeInterstitialNotification() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->removeCustomEventListeners(Common::noti_closeGameInterstitial);
    events->removeCustomEventListeners(Common::noti_failedOpenInterstitial);
}

void Success::reveal() {
    SoundManager::getInstance()->playBGM(SoundManager::ClearBGM, true);
    SoundManager::getInstance()->PlaySE(SoundManager::ClearSE);
    for (engine::Button* b : {shareButton, nextButton}) {
        if (!b) continue;
        b->setVisible(true);
        b->setTouchEnabled(true);
    }
}
