/*
 * Builds one stage of the trial hub for the trial type found in GameManager's game data, runs its
 * mini-game and puts up the offer when that game reports its end. createScene picks the kind of
 * scene, and init fixes the type before createHeaderObject adds the header and the game layer. The
 * game's callback leads to showResultLayer, whose next button goes through onNext to a new scene
 * with a new TrialScene. State that must outlast a stage therefore lives in TrialManager, not
 * here. The child pointers are plain observers, and the node tree holds the children.
 */
#include "TrialScene.h"

#include <cstdio>
#include <functional>
#include <string>

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "TrialGameLayers.h"
#include "TrialManager.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

constexpr const char* kBackground = "bg_lightgray.png";
constexpr float kHeaderOffset = 65.f;  // header row below the top edge
constexpr float kTextSize = 28.f;
constexpr float kTrialOverTextSize = 35.f;
// One key for both schedule and unschedule, so the waiting callback can end itself.
constexpr const char* kOfferHoldKey = "trialOfferHold";
const engine::Color4B kBlack(0, 0, 0, 255);

// Clicks when a touch begins on it, acts when the touch ends on it.
engine::Button* addButton(engine::Node* parent, const char* normal, const char* pressed, const Vec2& position, int z,
                          std::function<void()> action) {
    auto button = engine::Button::create(normal, pressed);
    // The local reference ends with this function and the parent's child list then keeps the
    // button, so the returned pointer is good only until the button is removed. Callers must
    // expect nullptr when the picture cannot be loaded.
    if (!button) {
        ENGINE_LOG("TrialScene: button picture %s is missing", normal);
        return nullptr;
    }
    button->setPosition(position);
    SoundManager::setTapAction(button.get(), std::move(action));
    parent->addChild(button.get(), z);
    return button.get();
}

void openStorePage() { NativeCodeLauncher::getInstance()->showTraialApplicaitonURL(); }

}  // namespace

engine::RefPtr<engine::Scene> TrialScene::createScene() {
    // init reads the same setting again for trialType, so it must not change in between: the
    // physics world is chosen from this value, the hosted game from the other.
    const int type = GameManager::getInstance()->gameData.trialGameType;
    engine::RefPtr<engine::Scene> scene;
    if (usesPhysics(type))
        scene = engine::PhysicsScene::createWithPhysics();
    else
        scene = engine::Scene::create();
    auto layer = TrialScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<TrialScene> TrialScene::create() { return engine::makeRef<TrialScene>(); }

bool TrialScene::init() {
    if (!engine::Layer::init()) return false;
    // Must precede createHeaderObject, which selects icon, texts and game by trialType.
    trialType = GameManager::getInstance()->gameData.trialGameType;
    createHeaderObject();
    return true;
}

void TrialScene::onEnter() {
    engine::Layer::onEnter();
    // The entering screen's banner would cover the bottom of the hosted game (the block-fit
    // tray's lowest row, the ball games' launchers); it comes back with that screen.
    NativeCodeLauncher::getInstance()->showAdmobBanner(false);
    NativeCodeLauncher::getInstance()->showADGBanner(false);
    // The ball games move their balls themselves; the world only reports contacts.
    if (usesPhysics(trialType) && getParent()) {
        // init runs before createScene has attached the layer to its scene, so the world can be
        // reached from here but not from there.
        if (auto* scene = dynamic_cast<engine::Scene*>(getParent()))
            if (engine::PhysicsWorld* world = scene->getPhysicsWorld()) world->setGravity(Vec2(0, 0));
    }
}

void TrialScene::createHeaderObject() {
    const engine::Size win = Common::WinSize;
    const float headerY = win.height - kHeaderOffset;
    TrialManager* trial = TrialManager::getInstance();

    // Under the hosted game, which draws at order 1.
    if (auto bg = Common::createScreenCover(kBackground)) addChild(bg.get(), backgroundZ);

    backButton = addButton(this, "button_back_off.png", "button_back_on.png", Vec2(60, headerY), headerZ, [] {
        // The counter outlives this scene. Without the reset, the next visit would start with the
        // presses of this one.
        TrialManager::getInstance()->nextStageCount = 0;
        engine::Director::getInstance()->popScene();
    });
    if (backButton) backButton->setBackKeyEnabled(true);

    if (trialType >= 1 && trialType <= 5) {
        char icon[32];
        std::snprintf(icon, sizeof icon, "traial_%d.png", trialType);
        if (auto sprite = engine::Sprite::create(icon)) {
            sprite->setScale(0.25f);
            sprite->setPosition(170, headerY);
            iconImage = sprite.get();
            addChild(iconImage, headerZ);
        }
    }

    if (auto label = engine::Label::createWithSystemFont(trial->getGameTitleName(trialType),
                                                         Common::rewardBatchFontName, kTextSize, engine::Size::ZERO,
                                                         engine::TextHAlignment::LEFT)) {
        label->setTextColor(kBlack);
        // Anchored at the left edge, so titles of any length start at the same x: 240 on a screen
        // 640 wide.
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(win.width / 2 - 80, headerY);
        titleLabel = label.get();
        addChild(titleLabel, headerZ);
    }

    if (auto label = engine::Label::createWithSystemFont(TrialManager::getAppExplainText(trialType),
                                                         Common::rewardBatchFontName, kTextSize, engine::Size::ZERO,
                                                         engine::TextHAlignment::CENTER)) {
        label->setTextColor(kBlack);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setPosition(win.width / 2, win.height - 185);
        explanationLabel = label.get();
        addChild(explanationLabel, headerZ);
    }

    if (auto badge = engine::Sprite::create("label_trial.png")) {
        badge->setPosition(win.width - 120, headerY);
        addChild(badge.get(), headerZ);
    }

    if (trialType == 5) {
        engine::AnimationPackManager::getInstance()->registerPack("effect_anime.ssbp");
        // A strip behind the header, so the falling game never shows through it.
        if (auto strip = engine::Sprite::create(kBackground)) {
            // With the top-left corner as anchor, the scaling stretches the strip right and down
            // from the screen's corner.
            strip->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
            strip->setPosition(0, win.height);
            strip->setScale(win.width / 10, 24);
            addChild(strip.get(), headerBackZ);
        }
    }

    // The layer comes back autoreleased, so it has to be added below within this frame to stay
    // alive. A nullptr leaves the header and the back button working without a game.
    engine::Node* layer = TrialGameLayers::create(trialType, [this] { showResultLayer(true); });
    if (layer) {
        // Centres the game horizontally: a hub 640 wide and a layer 600 wide give x = 20.
        layer->setPosition((getContentSize().width - layer->getContentSize().width) / 2, 0);
        layer->setTag(gameLayerTagBase + trialType);
        gameLayer = layer;
        addChild(layer, gameZ);
    } else if (trialType >= 1 && trialType <= 5) {
        ENGINE_LOG("TrialScene: no game layer for trial type %d", trialType);
    }
}

void TrialScene::showResultLayer(bool show) {
    if (!show) {
        // Walks the addresses of the members so that the pointers themselves are cleared. A later
        // showResultLayer(true) then builds new buttons instead of using removed ones.
        for (engine::Button** b : {&nextButton, &nowPlayButton, &storeButton}) {
            if (*b) (*b)->removeFromParent();
            *b = nullptr;
        }
        return;
    }
    const engine::Size win = Common::WinSize;
    if (!nextButton)
        nextButton = addButton(this, "traialeButton_next_off.png", "traialeButton_next_on.png",
                               Vec2(win.width / 2, win.height / 2 + 200), offerZ, [this] { onNext(); });
    if (!nowPlayButton)
        nowPlayButton = addButton(this, "button_nowplay_off.png", "button_nowplay_on.png",
                                  Vec2(win.width / 2, win.height / 2), offerZ, openStorePage);
    if (!storeButton)
        storeButton = addButton(this, "googlestoreImage.png", "googlestoreImage.png",
                                Vec2(win.width / 2, win.height / 2 - 200), offerZ, openStorePage);
    holdOfferWhileTouched();

    // The first stage ends with the count at 0 and each next press adds 1. After six presses the
    // count is 6, so the seventh stage's end is the first to go past this line.
    if (TrialManager::getInstance()->nextStageCount < TrialManager::trialStageLimit) return;
    // The visit has had its stages: only the way to the app is left.
    if (nextButton) nextButton->setVisible(false);
    if (explanationLabel) explanationLabel->setVisible(false);
    // With the next button hidden, the remaining two close up evenly around the centre, from 0 and
    // -200 to +100 and -100.
    if (nowPlayButton) nowPlayButton->setPosition(win.width / 2, win.height / 2 + 100);
    if (storeButton) storeButton->setPosition(win.width / 2, win.height / 2 - 100);
    if (!trialOverLabel) {
        if (auto label = engine::Label::createWithSystemFont(trialOverText, Common::rewardBatchFontName,
                                                             kTrialOverTextSize, engine::Size::ZERO,
                                                             engine::TextHAlignment::CENTER)) {
            label->setTextColor(kBlack);
            label->setPosition(win.width / 2, win.height / 2 + 250);
            trialOverLabel = label.get();
            addChild(trialOverLabel, offerZ);
        }
    }
}

void TrialScene::holdOfferWhileTouched() {
    // A finger still down from the last shot must not land on a button that appeared under it.
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // Reads the members at the time of the call, so a button that showResultLayer(false) has
    // cleared during the wait is skipped.
    auto enable = [this](bool on) {
        for (engine::Button* b : {nextButton, nowPlayButton, storeButton})
            if (b) b->setTouchEnabled(on);
    };
    if (events->getActiveTouchCount() == 0) return;
    enable(false);
    schedule(
        [this, events, enable](float) {
            // Waits for the last finger: with two down, lifting one leaves a count of 1 and the
            // buttons stay disabled.
            if (events->getActiveTouchCount() != 0) return;
            enable(true);
            unschedule(kOfferHoldKey);
        },
        0.f, kOfferHoldKey);
}

void TrialScene::onNext() {
    showResultLayer(false);
    ++TrialManager::getInstance()->nextStageCount;
    // Replacing rather than pushing keeps the scene stack at the same depth, so a single pop by
    // the back button leaves the hub after any number of stages. If no scene could be made, the
    // current one stays.
    if (auto scene = TrialScene::createScene()) engine::Director::getInstance()->replaceScene(scene.get());
}
