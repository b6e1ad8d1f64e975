/*
 * Runs one play of a stage, from building the screen to handing over to the next one. A play is
 * not reset in place: retry, restart and next stage each replace the scene with a new one, which
 * takes its mode and stage from GameManager. A cleared board leads through stageClear, the result
 * layer and the success layer to goNextStage. A hint leads from the popup to a video, and a reward
 * event then reveals it. Custom events join these steps, and their listeners are removed by name
 * before the screen is left.
 */
#include "MainGameScene.h"

#include <cstdio>
#include <string>
#include <utility>

#include "Common.h"
#include "GameManager.h"
#include "HintPopupLayer.h"
#include "MainGameLayer.h"
#include "NativeCodeLauncher.h"
#include "ResultLayer.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "Success.h"
#include "UDManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kBackOff = "button_back_off.png";
constexpr const char* kBackOn = "button_back_on.png";
constexpr const char* kRetryOff = "button_retry_off.png";
constexpr const char* kRetryOn = "button_retry_on.png";
constexpr const char* kHintOff = "button_hint_off.png";
constexpr const char* kHintOn = "button_hint_on.png";
constexpr const char* kHintBadge = "hint_badge.png";
constexpr float kPopupFade = 0.5f;
// Pause in seconds between the reward event and the hint appearing on the board.
constexpr float kRewardDelay = 0.5f;
// The stage-creation run walks stages 321..440 of each mode.
constexpr int kCreationLastStage = 440;
constexpr int kCreationFirstStage = 321;

GameManager* game() { return GameManager::getInstance(); }

}  // namespace

// Takes no stage argument: the screen plays whatever GameManager holds, so mode and stage must be
// set before the call. Returns null when the scene or the screen cannot be made.
engine::RefPtr<engine::Scene> MainGameScene::createScene() {
    auto scene = engine::Scene::create();
    auto screen = MainGameScene::create();
    if (!scene || !screen) return nullptr;
    scene->addChild(screen.get());
    return scene;
}

// Checks everything before writing to GameManager, so a refused request leaves the current mode
// and stage as they were. Mode 1 accepts stage 680, while mode 7 refuses it because it offers 679;
// mode 0 or 8 has a count of 0 and is refused for any stage.
engine::RefPtr<engine::Scene> MainGameScene::createSceneForStage(int mode, int stageNumber) {
    const int count = StageCounts::offeredIn(mode);
    if (count == 0 || stageNumber < 1 || stageNumber > count) {
        if (count == 0)
            ENGINE_LOG("MainGameScene: there is no stage %d:%d (modes 1..%d)", mode, stageNumber, StageCounts::modeCount);
        else
            ENGINE_LOG("MainGameScene: there is no stage %d:%d (mode %d has stages 1..%d)", mode, stageNumber, mode,
                       count);
        return nullptr;
    }
    game()->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
    game()->stageNumber = stageNumber;
    return createScene();
}

// Returns false, with no scene started, when the stage is refused or its scene cannot be built.
bool MainGameScene::runStageDirectly(int mode, int stageNumber) {
    auto scene = createSceneForStage(mode, stageNumber);
    if (!scene) return false;
    engine::Director::getInstance()->runWithScene(scene.get());
    return true;
}

engine::RefPtr<MainGameScene> MainGameScene::create() { return engine::makeRef<MainGameScene>(); }

bool MainGameScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = Common::WinSize;
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);

    // Both play counters go up here, so a retry counts as another play: it builds a new screen
    // too.
    ++game()->playCountSinceActive;
    UDManager* store = UDManager::shareUDManager();
    store->setDataInt(UDManager::allPlayeCountKey, store->getDataInt(UDManager::allPlayeCountKey, 0) + 1);
    game()->setGameData();
    // Music is compared by constant, so a retry that asks for the same tune lets it play on
    // instead of starting it over.
    SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);

    auto layer = MainGameLayer::create();
    if (layer) {
        mainGameLayer = layer.get();
        mainGameLayer->setPosition(win.width / 2 - mainGameLayer->getContentSize().width / 2, 0);
        // Set after the layer exists; the board's forwarders read these callbacks only when they
        // fire.
        mainGameLayer->restartCallback = [this] { restartStage(); };
        mainGameLayer->advanceCallback = [this] { advanceStage(); };
        addChild(mainGameLayer, 0);
    }

    // Gives null when the button cannot be made, so each button pointer is tested before use. The
    // cast is needed because both returns of the lambda must have the same type.
    auto makeButton = [this](const char* off, const char* on, engine::Vec2 position, std::function<void()> action) {
        auto button = engine::Button::create(off, on);
        if (!button) return static_cast<engine::Button*>(nullptr);
        button->setPosition(position);
        SoundManager::setTapAction(button.get(), std::move(action));
        addChild(button.get(), 1);
        return button.get();
    };
    backButton = makeButton(kBackOff, kBackOn, {60, win.height - 65}, [this] {
        removeAllNotification();
        engine::Director::getInstance()->popScene();
    });
    if (backButton) backButton->setBackKeyEnabled(true);
    // Mode and stage are left alone, so the new screen plays the same stage from the beginning.
    retryButton = makeButton(kRetryOff, kRetryOn, {win.width - 60, win.height - 65}, [this] {
        removeAllNotification();
        replaceWithNewGameScreen();
    });
    hintButton = makeButton(kHintOff, kHintOn, {win.width - 60, win.height - 150}, [this] { showMoviePopup(); });

    char count[16];
    std::snprintf(count, sizeof(count), "%d", game()->remainingHintCount);
    // Without a hint button the count falls back to the place the button would have had. With one,
    // it sits 25 points in from the right edge and 10 below the centre: a button 100 wide centred
    // at x 580 puts it at 580 + 50 - 25 = 605.
    const engine::Vec2 at = hintButton ? hintButton->getPosition() : engine::Vec2(win.width - 60, win.height - 150);
    const float half = hintButton ? hintButton->getContentSize().width / 2 : 0.f;
    const engine::Vec2 countAt(at.x + half - 25, at.y - 10);
    if (auto badge = engine::Sprite::create(kHintBadge)) {
        hintBadge = badge.get();
        hintBadge->setPosition(countAt);
        addChild(hintBadge, 1);
    }
    if (auto label = engine::Label::createWithTTF(count, Common::standardFontName, 20)) {
        hintCountLabel = label.get();
        hintCountLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        hintCountLabel->setPosition(countAt);
        addChild(hintCountLabel, 2);
    }
    if (game()->remainingHintCount < 1) {
        if (hintBadge) hintBadge->setVisible(false);
        if (hintCountLabel) hintCountLabel->setVisible(false);
    }
    // Nothing to hint on a board that did not load: no video is offered for it.
    if (mainGameLayer && !mainGameLayer->isStageLoaded() && hintButton) {
        hintButton->setTouchEnabled(false);
        hintButton->setOpacity(128);
        if (hintBadge) hintBadge->setVisible(false);
        if (hintCountLabel) hintCountLabel->setVisible(false);
    }

    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The handlers capture this, so each listener is tied to this layer.
    auto listen = [this, events](const char* name, std::function<void(engine::EventCustom*)> fn) {
        auto listener = engine::EventListenerCustom::create(name, std::move(fn));
        events->addEventListenerWithSceneGraphPriority(listener.get(), this);
    };
    listen(Common::noti_stageClearKey, [this](engine::EventCustom*) { stageClear(); });
    // The hint is granted by this event and not by the video starting or closing, so a video
    // closed without a reward uses up no hint.
    listen(Common::addRewardPointKey, [this](engine::EventCustom*) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kRewardDelay),
                                           engine::CallFunc::create([this] { showHint(); })));
    });
    listen(Common::closeGameMovieKey, [this](engine::EventCustom*) {
        // The music was stopped and forgotten when the video opened, so this call starts it again.
        SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);
        finishedShowMovie();
        game()->sendWatchedMovieTracking();
    });

    showBanner();
    return true;
}

// Each branch sets both banners, one on and one off, so it gives the right result whichever was
// showing before. Type 1 picks the ADG banner and any other value the AdMob one.
void MainGameScene::showBanner() {
    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    if (game()->gameBannerType == 1) {
        host->showAdmobBanner(false);
        host->showADGBanner(true);
    } else {
        host->showAdmobBanner(true);
        host->showADGBanner(false);
    }
}

// Removes every listener registered under these names, whichever object added it. It must
// therefore run before the next game screen is built: that screen registers under the same names,
// and a later removal would take its listeners away as well.
void MainGameScene::removeAllNotification() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {Common::noti_changeTileColorKey, Common::noti_stageClearKey,
                             Common::noti_reWrietConnectKey, Common::noti_removeSpacePanelKey,
                             Common::closeGameMovieKey, Common::addRewardPointKey})
        events->removeCustomEventListeners(name);
}

// If the new scene cannot be built, the director is not touched and the current scene stays.
void MainGameScene::replaceWithNewGameScreen() {
    auto scene = createScene();
    if (scene) engine::Director::getInstance()->replaceScene(scene.get());
}

void MainGameScene::stageClear() {
    // A repeated clear event is ignored, otherwise the result layer would be scheduled again. The
    // flag is not reset here, as the next play has a screen of its own.
    if (clearing_) return;
    clearing_ = true;
    // The waiting time and the animation add up to 0.2 + 0.5 = 0.7 seconds, so the sound comes at
    // 0.9 and the result layer at 1.0.
    const float w = Common::clearAnimationWaitingTime + Common::clearAnimationDuration;
    scheduleOnce([](float) { SoundManager::getInstance()->PlaySE(SoundManager::completedAllBlockSE); }, w + 0.2f,
                 "clearSound");
    if (mainGameLayer) mainGameLayer->setStageClear();
    setButtonTouchEnable(false);
    scheduleOnce([this](float) { showResultLayer(); }, w + 0.3f, "showResult");
}

// Changes the look along with the touch state. Switching off shows the pressed picture as the
// normal one; switching on loads both pictures again. Buttons that could not be made are skipped.
void MainGameScene::setButtonTouchEnable(bool enable) {
    struct Pictures {
        engine::Button* button;
        const char* off;
        const char* on;
    };
    for (const Pictures& p : {Pictures{retryButton, kRetryOff, kRetryOn}, Pictures{backButton, kBackOff, kBackOn},
                              Pictures{hintButton, kHintOff, kHintOn}}) {
        if (!p.button) continue;
        if (enable) {
            p.button->loadTextures(p.off, p.on);
        } else {
            p.button->loadTextureNormal(p.on);
        }
    }
    if (backButton) backButton->setTouchEnabled(enable);
    if (retryButton) retryButton->setTouchEnabled(enable);
    // A hint button switched off by the last hint (or by a board that did not load) stays off.
    if (hintButton)
        hintButton->setTouchEnabled(enable && game()->remainingHintCount >= 1 && mainGameLayer &&
                                    mainGameLayer->isStageLoaded());
}

void MainGameScene::showResultLayer() {
    ENGINE_LOG("MainGameScene: stage %d cleared", game()->stageNumber);
    auto result = ResultLayer::create();
    if (!result) return;
    result->setPosition(0, 0);
    // The success layer opens only when the result layer reports that it has finished, and it is
    // added above it, at z order 3 against 2.
    result->finishedCallback = [this] { showSuccessLayer(); };
    addChild(result.get(), 2);
    // The layer itself draws nothing; its pieces come in by their own animations.
    result->runAction(engine::FadeTo::create(0.f, 0));
}

void MainGameScene::showSuccessLayer() {
    showBanner();
    auto success = Success::create();
    if (!success) return;
    success->setPosition(0, 0);
    success->nextCallback = [this] { goNextStage(); };
    success->shareCallback = [] { NativeCodeLauncher::getInstance()->sendTwitter(); };
    addChild(success.get(), 3);
}

// Leaves the finished stage. The result rectangle is hidden first, by the same kind of type switch
// as the banner, and listeners go before either exit. When no next stage may be played, the screen
// is popped; otherwise a new one is built from GameManager, whose stage number has to be current
// by then.
void MainGameScene::goNextStage() {
    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    if (game()->resultRectangleType == 1)
        host->showADGResultRectangle(false);
    else
        host->showAdmobResultRectangle(false);
    showBanner();
    removeAllNotification();
    if (!game()->canPlayNextStage()) {
        engine::Director::getInstance()->popScene();
        return;
    }
    replaceWithNewGameScreen();
}

// The screen's buttons are switched off before the popup is made, so a failed creation has to
// switch them on again or the player would be stuck.
void MainGameScene::showMoviePopup() {
    setButtonTouchEnable(false);
    auto popup = HintPopupLayer::create();
    if (!popup) {
        setButtonTouchEnable(true);
        return;
    }
    popup->setPosition(0, 0);
    popup->closeCallback = [this] {
        // The popup is only starting to fade here; the buttons come back at once and do not wait
        // for it to go.
        removeHintLayer();
        setButtonTouchEnable(true);
    };
    popup->watchCallback = [this] { watchMovie(); };
    addChild(popup.get(), 3);
}

// When the video opens, the popup stays up until the movie-closed event removes it. When it does
// not, the failure is tracked, the player is told and the popup goes straight away.
void MainGameScene::watchMovie() {
    if (NativeCodeLauncher::getInstance()->showRewardMovie()) {
        StageManager::getInstance()->movieType = 0;
        SoundManager::getInstance()->stopBGM();
        // Without this, the later playBGM with the same constant would take the music for already
        // started and leave the game silent.
        SoundManager::getInstance()->fileReset();
    } else {
        game()->sendFailedMovieTracking();
        NativeCodeLauncher::getInstance()->showMovieErrorMessage();
        removeHintLayer();
    }
    setButtonTouchEnable(true);
}

// Unlike removeHintLayer, this also gives the buttons back, once the fade is over. RemoveSelf
// comes last because it takes away the node that runs the sequence.
void MainGameScene::finishedShowMovie() {
    enumerateChildren(Common::moviLayerName, [this](engine::Node* popup) {
        popup->runAction(engine::Sequence::create(engine::FadeOut::create(kPopupFade),
                                                  engine::CallFunc::create([this] { setButtonTouchEnable(true); }),
                                                  engine::RemoveSelf::create()));
        return false;
    });
}

// Only fades and removes the popup; both callers switch the buttons on themselves.
void MainGameScene::removeHintLayer() {
    enumerateChildren(Common::moviLayerName, [](engine::Node* popup) {
        popup->runAction(engine::Sequence::create(engine::FadeOut::create(kPopupFade), engine::RemoveSelf::create()));
        return false;
    });
}

// Needs at least one hint left. The remaining count doubles as the hint type, so it is read before
// it is lowered: with 2 left the board shows FirstHint (2) and the label drops to 1, then
// SecondHint (1) is shown and the count reaches 0.
void MainGameScene::showHint() {
    if (mainGameLayer) mainGameLayer->showHint(static_cast<Enums::HintType>(game()->remainingHintCount));
    --game()->remainingHintCount;
    char count[16];
    std::snprintf(count, sizeof(count), "%d", game()->remainingHintCount);
    if (hintCountLabel) hintCountLabel->setString(count);
    // The same limit is tested in setButtonTouchEnable, so switching the buttons on later does not
    // bring a used-up hint button back.
    if (game()->remainingHintCount < 1) {
        if (hintButton) {
            hintButton->setTouchEnabled(false);
            hintButton->setOpacity(128);
        }
        if (hintCountLabel) hintCountLabel->setVisible(false);
        if (hintBadge) hintBadge->setVisible(false);
    }
}

// Reached from the board through the layer's restartCallback; it does the same as the retry
// button.
void MainGameScene::restartStage() {
    removeAllNotification();
    replaceWithNewGameScreen();
}

// Works out the next step without changing any state. (3, 400) gives (3, 401), (3, 440) gives (4,
// 321), and (7, 440) gives (7, 321), since the last mode starts over within itself.
std::pair<int, int> MainGameScene::creationStageAfter(int mode, int stageNumber) {
    int stage = stageNumber + 1;
    if (stage == kCreationLastStage + 1) {
        stage = kCreationFirstStage;
        if (mode < Enums::Ultimate) ++mode;
    }
    return {mode, stage};
}

void MainGameScene::advanceStage() {
    GameManager* g = game();
    const auto [mode, stage] = creationStageAfter(g->difficultyMode, g->stageNumber);
    // Mode and stage are both written before the new screen is built, because createScene reads
    // them from GameManager.
    g->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
    g->stageNumber = stage;
    removeAllNotification();
    replaceWithNewGameScreen();
}
