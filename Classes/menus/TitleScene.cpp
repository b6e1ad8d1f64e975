/*
 * Builds the title screen in two stages: parts that last as long as the screen are made once in
 * init, and parts that depend on settings are made again on every onEnter. Delayed calls set in
 * init bring in the logo and then the demo board. The reward popup's callbacks record in
 * StageManager's movieType which button started a movie, and the listeners added in onEnter read
 * it when the movie's events arrive. Children are held as raw pointers that stay valid only while
 * the node tree owns them, so each is set to null when its node is removed.
 */
#include "TitleScene.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ColorMarks.h"
#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "RakutenRewardLayer.h"
#include "SelectDifficultScene.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "TitleStage.h"
#include "Block.h"
#include "TrialButton.h"
#include "TrialManager.h"
#include "TrialScene.h"
#include "UDManager.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderBackend.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// Draw order among the screen's children: demo board over the background, logo and buttons over
// the demo, badge over its button, popup over everything. The badge label is a child of the badge,
// so its value only counts inside the badge.
constexpr int kBackgroundZ = 1;
constexpr int kDemoZ = 2;
constexpr int kLogoZ = 3;
constexpr int kButtonZ = 3;
constexpr int kBadgeZ = 4;
constexpr int kBadgeLabelZ = 5;
constexpr int kRewardLayerZ = 6;
// Each delayed call has a key of its own because several can be waiting at once, such as the
// logo's sound and the demo.
constexpr const char* kLogoKey = "title.logo";
constexpr const char* kLogoSoundKey = "title.logoSound";
constexpr const char* kDemoKey = "title.demo";
constexpr const char* kRewardViewKey = "title.rewardView";
constexpr const char* kButtonsBackKey = "title.buttonsBack";

engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

// A button that clicks when a touch begins on it and acts when the touch ends on it.
engine::Button* addButton(engine::Layer* parent, const char* normal, const char* pressed, const Vec2& position,
                          const char* name, std::function<void()> action) {
    // The local reference ends with this function, so the parent's child list is what keeps the
    // button alive. A button that cannot be made gives nullptr, which is why users of the button
    // members test them first.
    auto button = engine::Button::create(normal, pressed);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setName(name);
    SoundManager::setTapAction(button.get(), std::move(action));
    parent->addChild(button.get(), kButtonZ);
    return button.get();
}

}  // namespace

engine::RefPtr<engine::Scene> TitleScene::createScene() {
    auto scene = engine::Scene::create();
    auto screen = TitleScene::create();
    if (!scene || !screen) return nullptr;
    scene->addChild(screen.get());
    return scene;
}

engine::RefPtr<TitleScene> TitleScene::create() { return engine::makeRef<TitleScene>(); }

// Names that do not resolve to a file are left out, so the list can be shorter than
// logoFrameCount.
std::vector<std::string> TitleScene::logoPictures() {
    std::vector<std::string> paths;
    char name[32];
    for (int i = 0; i < logoFrameCount; ++i) {
        // The frame number is padded to two digits: 7 gives title_0007.png, and the last frame,
        // 63, gives title_0063.png.
        std::snprintf(name, sizeof name, logoFramePattern, i);
        std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
        if (!full.empty()) paths.push_back(std::move(full));
    }
    return paths;
}

void TitleScene::preloadLogo() {
    if (engine::RenderBackend* renderer = engine::Director::getInstance()->getRenderBackend())
        renderer->preloadPictures(logoPictures());
}

bool TitleScene::init() {
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);
    if (!engine::Layer::init()) return false;
    preloadLogo();  // a no-op when the splash asked for them already

    if (auto bg = Common::createScreenCover(backgroundFile)) addChild(bg.get(), kBackgroundZ);

    scheduleOnce([this](float) { showLogo(); }, logoDelay, kLogoKey);

    // The badge is made once and outlives the buttons, which are rebuilt on every entry. Its
    // position here is only a placeholder until updateRakutenPoint moves it next to the current
    // reward button.
    if (auto badge = engine::Sprite::create("dot.png")) {
        rewardBadge = badge.get();
        rewardBadge->setPosition(0, 0);
        rewardBadge->setScale(0.6f);
        // Shown by updateRakutenPoint once there is something to claim.
        rewardBadge->setVisible(false);
        addChild(rewardBadge, kBadgeZ);
        auto label = engine::Label::createWithTTF("", Common::standardFontName, 25, engine::Size::ZERO,
                                                  engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        // The label is placed in the badge's own coordinates, at its centre, and so follows the
        // badge when it moves, hides or is scaled.
        label->setPosition(rewardBadge->getContentSize().width / 2, rewardBadge->getContentSize().height / 2);
        rewardBadgeLabel = label.get();
        rewardBadge->addChild(rewardBadgeLabel, kBadgeLabelZ);
    }

    SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);

    // Only the first board comes from this timer. Setting demoStarted hands the job to onEnter,
    // which from then on builds a board at each return to the title.
    scheduleOnce(
        [this](float) {
            createTitleStage();
            demoStarted = true;
        },
        demoDelay, kDemoKey);
    return true;
}

void TitleScene::showLogo() {
    const engine::Size win = Common::WinSize;
    char name[32];
    std::snprintf(name, sizeof name, logoFramePattern, 0);
    auto sprite = engine::Sprite::create(name);
    // Without the first picture there is neither a logo nor its sound, as the sound is scheduled
    // further down.
    if (!sprite) return;
    logo = sprite.get();
    logo->setName(logoName);
    logo->setPosition(win.width / 2, win.height / 2 + 300);
    addChild(logo, kLogoZ);
    std::vector<std::string> frames;
    for (int i = 0; i < logoFrameCount; ++i) {
        std::snprintf(name, sizeof name, logoFramePattern, i);
        frames.emplace_back(name);
    }
    // 64 frames of 0.03 s make an animation of about 1.9 s.
    logo->runAction(engine::Animate::create(engine::Animation::create(frames, logoFrameSeconds, 1).get()));
    // Scheduled from here so that the delay counts from the logo's appearance: the sound comes
    // about 0.5 + 1.2 = 1.7 s after init, near frame 40 of the animation.
    scheduleOnce([](float) { SoundManager::getInstance()->PlaySE(SoundManager::logoSE); }, logoSoundDelay,
                 kLogoSoundKey);
}

void TitleScene::onEnter() {
    engine::Layer::onEnter();

    // Answers a movie started by the popup's first button, which sets movieType to 1. The listener
    // captures this and is added on every entry, so onExit has to remove it or the next entry
    // would add a second one.
    events()->addCustomEventListener(Common::addRakutenPointKey, [this](engine::EventCustom*) {
        if (StageManager::getInstance()->movieType == 1 && GameManager::getInstance()->isRakutenReward) {
            NativeCodeLauncher::getInstance()->getRakutenReward();
            updateRakutenPoint();
        }
    });
    // The popup's buttons stop the music before a movie, so it is started again here whichever of
    // them was used. Only a rewarded movie from the second button, movieType 2, goes on to open
    // the reward view.
    events()->addCustomEventListener(Common::closeTitleMovieKey, [this](engine::EventCustom*) {
        SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);
        if (StageManager::getInstance()->movieType == 2 && GameManager::getInstance()->rakutenMovieRewarded) {
            scheduleOnce(
                [](float) {
                    NativeCodeLauncher::getInstance()->showRakutenRewardView();
                    // Cleared once the view has been opened, so that closing a later movie without
                    // a reward does not open it again.
                    GameManager::getInstance()->rakutenMovieRewarded = false;
                },
                rewardViewDelay, kRewardViewKey);
        }
    });

    // On the first entry the demo comes 3 s after the build instead.
    if (demoStarted) createTitleStage();

    createButtons();

    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    GameManager* gm = GameManager::getInstance();
    // Both banners are set each time, so the one not chosen is hidden as well as the chosen one
    // shown. Type 0 picks AdMob and every other value picks ADG.
    if (gm->gameBannerType == 0) {
        host->showAdmobBanner(true);
        host->showADGBanner(false);
    } else {
        host->showAdmobBanner(false);
        host->showADGBanner(true);
    }

    // The count is static, so it runs on when a new title screen is made. With a setting of 3 the
    // ad shows on visits 3, 6 and 9; a setting of 0 turns it off, and testing for it first also
    // avoids a division by zero.
    ++titleVisitCount;
    const int every = gm->gameData.showStartInterstitialCount;
    if (every != 0 && titleVisitCount % every == 0) host->showAdmobStartUpInterstital();

    // Comes after createButtons because the badge is placed relative to the reward button made
    // there.
    updateRakutenPoint();
}

// Undoes what onEnter set up. The listeners go by event name, and the demo board is dropped rather
// than kept while hidden, since onEnter makes a new one.
void TitleScene::onExit() {
    events()->removeCustomEventListeners(Common::closeTitleMovieKey);
    events()->removeCustomEventListeners(Common::addRakutenPointKey);
    removeDemoBoard();
    engine::Layer::onExit();
}

// Reads the stored setting instead of a copy kept here, so a rebuilt button shows the current
// state.
const char* TitleScene::soundPicture() {
    return UDManager::shareUDManager()->getDataInt(UDManager::PlaySoundKey, 1) != 0 ? "button_sound_on.png"
                                                                                    : "button_sound_off.png";
}

const char* TitleScene::colorMarkPicture() {
    return ColorMarks::isOn() ? "button_marks_on.png" : "button_marks_off.png";
}

// Runs on every entry, so changes made elsewhere to the sound, the marks, the reward feature or
// the trial game show up on return.
void TitleScene::createButtons() {
    for (engine::Button* old : {soundButton, startButton, infoButton, rewardButton, colorMarkButton,
                                static_cast<engine::Button*>(trialButton)})
        if (old) old->removeFromParent();
    // All are cleared before building because the reward and trial buttons are made only under
    // conditions; otherwise a pointer to a removed button could remain.
    soundButton = startButton = infoButton = rewardButton = colorMarkButton = nullptr;
    trialButton = nullptr;

    const engine::Size win = Common::WinSize;
    // The normal and pressed pictures are the same because the picture tells the state of the
    // switch. The switch is flipped before soundPicture is asked again, so the button can show the
    // new state.
    soundButton = addButton(this, soundPicture(), soundPicture(), Vec2(60, win.height - 65), soundButtonName, [this] {
        SoundManager* sound = SoundManager::getInstance();
        const int on = sound->soundOnOffChange();
        if (soundButton) soundButton->loadTextures(soundPicture(), soundPicture());
        if (on == 0)
            sound->stopBGM();
        else
            sound->playBGM(SoundManager::TopBGM, true);
    });
    startButton = addButton(this, "button_start_off.png", "button_start_on.png", Vec2(320, 306), startButtonName, [] {
        if (auto scene = SelectDifficultScene::createScene()) engine::Director::getInstance()->pushScene(scene.get());
    });
    infoButton = addButton(this, "button_info.png", "button_info.png", Vec2(win.width - 60, win.height - 65),
                           infoButtonName, [] { NativeCodeLauncher::getInstance()->showInfo(); });
    if (GameManager::getInstance()->isRakutenReward) {
        rewardButton = addButton(this, "button_rakuten.png", "button_rakuten.png", Vec2(150, win.height - 65),
                                 rewardButtonName, [this] { createRakutenLayer(); });
    }
    // Takes the reward button's place when there is none. The test is on the button itself and not
    // on the feature flag, so a reward button that could not be made leaves no gap.
    const float markX = rewardButton ? 240.f : 150.f;
    colorMarkButton = addButton(this, colorMarkPicture(), colorMarkPicture(), Vec2(markX, win.height - 65),
                                colorMarkButtonName, [this] {
                                    // The blocks already on the demo board are refreshed at once,
                                    // without waiting for its next round. The cast passes over
                                    // children that are not blocks, and the board may be absent,
                                    // as in the first seconds.
                                    ColorMarks::setOn(!ColorMarks::isOn());
                                    if (colorMarkButton) colorMarkButton->loadTextures(colorMarkPicture(), colorMarkPicture());
                                    if (titleStage)
                                        for (const auto& child : titleStage->getChildren())
                                            if (auto* block = dynamic_cast<Block*>(child.get())) block->updateColorMark();
                                });
    // Only types 1 to 5 give a button; with any other value trialButton stays null.
    const int trialType = GameManager::getInstance()->gameData.trialGameType;
    if (trialType >= 1 && trialType <= 5) {
        if (auto button = TrialButton::create()) {
            trialButton = button.get();
            trialButton->setName(trialButtonName);
            trialButton->setScale(trialButtonScale);
            trialButton->setPosition(win.width / 2, trialButtonY);
            trialButton->tappedCallback = [this] { openTrialHub(); };
            addChild(trialButton, kButtonZ);
        }
    }
    // The popup, if it is up, keeps the new start and sound buttons off as well.
    if (rewardLayer && rewardLayer->isShown) setButtonTouchEnable(false);
}

// Does nothing without a board, so it can be called before building one and again on exit.
void TitleScene::removeDemoBoard() {
    if (!titleStage) return;
    titleStage->removeFromParent();
    titleStage = nullptr;
}

void TitleScene::createTitleStage() {
    removeDemoBoard();
    auto stage = TitleStage::create();
    if (!stage) return;
    // The callback below is stored in the board itself. Capturing a counted reference there would
    // make the board keep itself alive, so it captures a plain pointer.
    TitleStage* board = stage.get();
    // The demo loops for as long as the screen shows it.
    board->finishedCallback = [board] {
        // The last round's children go first, or the next round's would pile up on them.
        board->removeAllChildren();
        board->createObject();
    };
    board->setPosition(0, 0);
    addChild(board, kDemoZ);
    titleStage = board;
    // Started last, when the callback is set and the board is in the tree, so the first round
    // already loops.
    board->createObject();
}

// With the feature off nothing changes and the badge stays hidden as init left it. A count of 0
// hides both badge and label.
void TitleScene::updateRakutenPoint() {
    if (!GameManager::getInstance()->isRakutenReward || !rewardBadge) return;
    const int n = NativeCodeLauncher::getInstance()->getUnclaimedAchievementCount();
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    if (rewardBadgeLabel) {
        rewardBadgeLabel->setString(text);
        rewardBadgeLabel->setVisible(n != 0);
    }
    rewardBadge->setVisible(n != 0);
    if (rewardButton) {
        const Vec2 p = rewardButton->getPosition();
        // The badge sits half the button's width to the right of its position, less 5: for a
        // button at x 150 that is 80 wide, 150 + 40 - 5 = 185.
        rewardBadge->setPosition(p.x + rewardButton->getContentSize().width / 2 - 5, p.y + 20);
    }
}

void TitleScene::createRakutenLayer() {
    if (!rewardLayer) {
        auto layer = RakutenRewardLayer::create();
        if (!layer) return;
        // Both buttons try to start a movie and differ when none can be shown: the first reports
        // an error, the second goes straight to the reward view. movieType is set only when a
        // movie has started, for the listeners in onEnter to read.
        layer->firstButtonCallback = [] {
            NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
            if (host->showRewardMovie()) {
                StageManager::getInstance()->movieType = 1;
                SoundManager::getInstance()->stopBGM();
                SoundManager::getInstance()->fileReset();
            } else {
                host->showMovieErrorMessage();
            }
        };
        layer->secondButtonCallback = [] {
            NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
            if (host->showRewardMovie()) {
                StageManager::getInstance()->movieType = 2;
                SoundManager::getInstance()->stopBGM();
                SoundManager::getInstance()->fileReset();
            } else {
                host->showRakutenRewardView();
                GameManager::getInstance()->rakutenMovieRewarded = false;
            }
        };
        layer->closeCallback = [this] { removeRakutenLayer(); };
        layer->setPosition(0, 0);
        rewardLayer = layer.get();
        addChild(rewardLayer, kRewardLayerZ);
    }
    rewardLayer->setRakutenButtonVisible(true);
    // Done on every opening, not just the first, because removeRakutenLayer turns the touches on
    // again after each close.
    setButtonTouchEnable(false);
}

void TitleScene::removeRakutenLayer() {
    if (rewardLayer) rewardLayer->setRakutenButtonVisible(false);
    // Not during this touch: a tap outside the panel that closes the popup must not also
    // press the start or sound button under it.
    scheduleOnce(
        [this](float) {
            // The popup may have been opened again before this call runs; then the buttons stay
            // off.
            if (!rewardLayer || !rewardLayer->isShown) setButtonTouchEnable(true);
        },
        0.f, kButtonsBackKey);
}

void TitleScene::setButtonTouchEnable(bool enable) {
    if (startButton) startButton->setTouchEnabled(enable);
    if (soundButton) soundButton->setTouchEnabled(enable);
    if (trialButton) trialButton->setTouchEnabled(enable);
    if (colorMarkButton) colorMarkButton->setTouchEnabled(enable);
}

void TitleScene::openTrialHub() {
    auto scene = TrialScene::createScene();
    if (!scene) return;
    // Reset only once the scene exists, so a failed creation leaves the count alone, and before
    // the push, so the hub enters with 0.
    TrialManager::getInstance()->nextStageCount = 0;
    engine::Director::getInstance()->pushScene(scene.get());
}
