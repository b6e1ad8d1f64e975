/*
 * Shows the mode choice and leads from it to the stage select. init lays down what stays for the
 * screen's life, the cover and the title, while onEnter rebuilds the back button and the mode
 * buttons, then raises a review popup if GameManager asks for one. Touch on the buttons goes off
 * before a popup is added; closeLayer fades the popup, removes it and turns touch on again. The
 * button members are raw pointers to children, so each is cleared when its button is taken out.
 */
#include "SelectDifficultScene.h"

#include "Common.h"
#include "DifficultyButton.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "ReviewLayer.h"
#include "RockPopupLayer.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "StageSelectScene.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kPopupFade = 0.5f;
constexpr float kReviewAcceptWait = 1.f;
constexpr float kModeButtonScale = 0.85f;

// The release message in each text language.
const char* releaseMessage(int language) {
    switch (language) {
        case 0: return "新しいステージが解放されました";
        case 1: return "축하! 새로운 스테이지가 시작되었습니다!";
        default: return "Congratulations! \nThe new stage came up!";
    }
}

}  // namespace

engine::RefPtr<engine::Scene> SelectDifficultScene::createScene() {
    auto scene = engine::Scene::create();
    auto screen = SelectDifficultScene::create();
    if (!scene || !screen) return nullptr;
    scene->addChild(screen.get());
    return scene;
}

engine::RefPtr<SelectDifficultScene> SelectDifficultScene::create() {
    return engine::makeRef<SelectDifficultScene>();
}

bool SelectDifficultScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = Common::WinSize;
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);

    if (auto bg = Common::createScreenCover("bg_lightgray.png")) addChild(bg.get());
    if (auto title = engine::Label::createWithTTF("Level Select", Common::standardFontName, 40)) {
        title->setTextColor(engine::Color4B(Common::originalBrownColor));
        title->setPosition(win.width / 2, win.height - 70);
        addChild(title.get());
    }
    return true;
}

void SelectDifficultScene::onEnter() {
    engine::Layer::onEnter();
    const engine::Size win = Common::WinSize;
    StageManager* stages = StageManager::getInstance();

    if (stages->checkReleaseDifficultStage(false))
        engine::MessageBox::show(releaseMessage(stages->language), stages->getPopupDifficultMode());

    // The same object is entered again when a pushed scene is popped, so the earlier button is
    // taken out first or a second one would lie on top. The pointer is cleared so that it stays
    // null if no new button can be made.
    if (backButton) {
        backButton->removeFromParent();
        backButton = nullptr;
    }
    if (auto back = engine::Button::create("button_back_off.png", "button_back_on.png")) {
        backButton = back.get();
        backButton->setName(backButtonName);
        backButton->setPosition(60, win.height - 65);
        SoundManager::setTapAction(backButton, [] { engine::Director::getInstance()->popScene(); });
        backButton->setBackKeyEnabled(true);
        addChild(backButton, 1);
    }

    // Built before the review popup, because showReviewLayer turns touch off on the buttons that
    // exist at that moment; buttons made after it would still take taps under the popup.
    recreateGameModeButton();

    GameManager* game = GameManager::getInstance();
    if (game->isShowReview) {
        showReviewLayer();
        // Cleared whether or not a popup came up, so one request is tried once.
        game->isShowReview = false;
    }

    NativeCodeLauncher::getInstance()->showAdmobBanner(false);
    NativeCodeLauncher::getInstance()->showADGBanner(false);
}

void SelectDifficultScene::onExit() {
    // Everything is rebuilt on the next entry; a lock popup left up would only cover it.
    if (engine::Node* popup = getChildByName(rockPopupName)) {
        popup->removeFromParent();
        // Touch comes back here because the popup leaves without going through closeLayer.
        setAllButtonTouchEnable(true);
    }
    engine::Layer::onExit();
}

void SelectDifficultScene::recreateGameModeButton() {
    const engine::Size win = Common::WinSize;
    for (int m = 1; m <= Common::allGameModeCount; ++m) {
        // A reference into the array, so the writes below update the member. Modes count from 1
        // and slots from 0: mode 7 uses slot 6, the last one, so allGameModeCount must not go
        // above 7.
        DifficultyButton*& slot = modeButtons[static_cast<size_t>(m - 1)];
        if (slot) {
            slot->removeFromParent();
            slot = nullptr;
        }
        auto button = DifficultyButton::create(static_cast<Enums::DifficultyMode>(m));
        if (!button) continue;
        slot = button.get();
        // Mode 1 sits 165 below the top edge (50 + 115) and each later mode 115 lower, which puts
        // mode 7 at 855.
        slot->setPosition(win.width / 2, win.height - 50 - 115.f * static_cast<float>(m));
        slot->setScale(kModeButtonScale);
        slot->releasedCallback = [m] {
            // Set before createScene, since StageSelectScene::init reads difficultyMode to work
            // out its stage and page counts.
            GameManager::getInstance()->difficultyMode = static_cast<Enums::DifficultyMode>(m);
            if (auto scene = StageSelectScene::createScene())
                engine::Director::getInstance()->pushScene(scene.get());
        };
        slot->lockedCallback = [this, m] { showRockPopup(m); };
        addChild(slot, 1);
    }
}

void SelectDifficultScene::setAllButtonTouchEnable(bool enable) {
    for (DifficultyButton* b : modeButtons)
        if (b) b->setTouchEnabled(enable);
    if (backButton) backButton->setTouchEnabled(enable);
}

void SelectDifficultScene::showRockPopup(int mode) {
    // Touch is turned off first and given back if no popup can be made; otherwise the buttons
    // would stay dead with nothing to close.
    setAllButtonTouchEnable(false);
    auto popup = RockPopupLayer::create(static_cast<Enums::DifficultyMode>(mode));
    if (!popup) {
        setAllButtonTouchEnable(true);
        return;
    }
    RockPopupLayer* layer = popup.get();
    layer->setPosition(0, 0);
    layer->setName(rockPopupName);
    layer->closeCallback = [this, layer] { closeLayer(layer, 0.f, false); };
    addChild(layer, 2);
}

// Accepting a review passes wait = 1, so the popup goes after 1 + 0.5 = 1.5 seconds; the other
// callers pass 0 and skip the delay. A null layer is allowed because the review callbacks look
// theirs up by name and may find none.
void SelectDifficultScene::closeLayer(engine::Node* layer, float wait, bool recreateButtons) {
    if (!layer) return;
    // A second tap while the popup goes must not start a second close.
    if (layer->getActionByTag(closeActionTag)) return;
    auto finish = engine::CallFunc::create([this, layer, recreateButtons] {
        layer->removeFromParent();
        setAllButtonTouchEnable(true);
        if (recreateButtons) recreateGameModeButton();
    });
    engine::RefPtr<engine::Sequence> close =
        wait > 0.f ? engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeOut::create(kPopupFade), finish)
                   : engine::Sequence::create(engine::FadeOut::create(kPopupFade), finish);
    close->setTag(closeActionTag);
    layer->runAction(close.get());
}

void SelectDifficultScene::showReviewLayer() {
    GameManager::getInstance()->reviewed();
    setAllButtonTouchEnable(false);
    engine::RefPtr<engine::Node> layer =
        createReviewLayer([this] { reviewAccepted(getChildByName(reviewLayerName)); },
                          [this] { reviewDeclined(getChildByName(reviewLayerName)); });
    if (!layer) {
        ENGINE_LOG("SelectDifficultScene: no review popup to show; the mark is spent, the buttons stay as they are");
        setAllButtonTouchEnable(true);
        return;
    }
    layer->setPosition(0, 0);
    layer->setName(reviewLayerName);
    addChild(layer.get(), reviewLayerZOrder);
}

engine::RefPtr<engine::Node> SelectDifficultScene::createReviewLayer(std::function<void()> acceptCallback,
                                                                     std::function<void()> declineCallback) {
    auto layer = ReviewLayer::create();
    if (!layer) return nullptr;
    layer->acceptCallback = std::move(acceptCallback);
    layer->declineCallback = std::move(declineCallback);
    return layer;
}

// Unlike a decline, an accept also has the mode buttons rebuilt once the popup has gone.
void SelectDifficultScene::reviewAccepted(engine::Node* layer) {
    NativeCodeLauncher::getInstance()->writeReview();
    closeLayer(layer, kReviewAcceptWait, true);
}

void SelectDifficultScene::reviewDeclined(engine::Node* layer) { closeLayer(layer, 0.f, false); }
