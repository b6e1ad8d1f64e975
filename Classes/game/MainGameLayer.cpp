/*
 * Builds the playing area once and then passes touches through it. A touch goes from the touch
 * panel to the board, which answers with the cell to place; placePanel then applies the model's
 * rule and refreshes the view. The model and the current stage live in shared singletons, so the
 * stage must be chosen before this layer is created. When the board has no blocks, a message takes
 * its place and the tutorial is skipped.
 */
#include "MainGameLayer.h"

#include <cstdio>

#include "Common.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "Stage.h"
#include "StageManager.h"
#include "TouchPanel.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// Tested both when the hand is put up and when it is taken away, so the two always agree while the
// stage stays the same.
bool isTutorialStage() {
    GameManager* game = GameManager::getInstance();
    return game->stageNumber == 1 && game->difficultyMode == Enums::Easy;
}

// Returns null when the label cannot be made, so callers test the result before placing it.
engine::RefPtr<engine::Label> brownLabel(const std::string& text, float size) {
    auto label = engine::Label::createWithTTF(text, Common::standardFontName, size);
    if (label) label->setTextColor(engine::Color4B(Common::originalBrownColor));
    return label;
}

}  // namespace

engine::RefPtr<MainGameLayer> MainGameLayer::create() { return engine::makeRef<MainGameLayer>(); }

bool MainGameLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(Common::WinSize);
    createObject();
    return true;
}

// The z orders stack the screen: background 1, board 2, texts 3, touch panel 4 and tutorial hand
// 5.
void MainGameLayer::createObject() {
    const engine::Size win = Common::WinSize;
    const float width = getContentSize().width;

    if (auto bg = Common::createScreenCover("bg_lightgray.png")) addChild(bg.get(), 1);

    char title[32];
    std::snprintf(title, sizeof(title), "Stage %d", GameManager::getInstance()->stageNumber);
    if (auto label = brownLabel(title, 40)) {
        label->setPosition(width / 2, win.height - 70);
        addChild(label.get(), 3);
    }

    auto board = Stage::create();
    if (board) {
        stage = board.get();
        stage->setPosition(0, 0);
        stage->placeCallback = [this](const Vec2& cell) { placePanel(cell); };
        // The two forwarders look up their callback when they run, because the scene sets
        // restartCallback and advanceCallback only after this layer has been created.
        stage->retryCreateCallback = [this] {
            if (restartCallback) restartCallback();
        };
        stage->createdCallback = [this] {
            if (advanceCallback) advanceCallback();
        };
        addChild(stage, 2);
    }

    if (auto label = brownLabel(StageManager::getInstance()->getSelectedTileCount(), 60)) {
        tileCountLabel = label.get();
        tileCountLabel->setPosition(width / 2, win.height - 140);
        addChild(tileCountLabel, 3);
    }

    // The model has logged why; the player is told too, instead of an empty "0/0" board.
    const bool loaded = stage && !stage->getAllBlocks().empty();
    if (!loaded) {
        if (auto label = engine::Label::createWithTTF(loadFailedText, Common::jaStandardFontName, 34)) {
            label->setTextColor(engine::Color4B(Common::originalBrownColor));
            label->setPosition(width / 2, win.height / 2);
            // Also serves as the load flag: isStageLoaded() tests this pointer, and the scene uses
            // that to keep the hint button off.
            loadFailedLabel = label.get();
            addChild(loadFailedLabel, 3);
        }
        if (tileCountLabel) tileCountLabel->setVisible(false);
    }

    auto panel = TouchPanel::create();
    touchPanel = panel.get();
    touchPanel->setPosition(0, 0);
    touchPanel->touchCallback = [this](const Vec2& position) {
        if (stage) stage->checkTouchPaner(position);
    };
    addChild(touchPanel, 4);

    // The hand sweeps over the board's first row: without a board it would point at nothing.
    if (loaded) showTutorial();
}

// Needs a board, which holds when the call comes from the board's own place handler. The model
// decides whether the cell may be filled, with one rule for old stages and another for the rest. A
// refused cell makes no sound and is not marked, but the panel animation, the counter and the
// clear test still run.
void MainGameLayer::placePanel(const Vec2& cell) {
    StageManager* model = StageManager::getInstance();
    const bool placed = model->isOldStage() ? model->isAbleSetPanel(cell) : model->isAbleSetNewPanel(cell);
    if (placed) {
        stage->setSelectedPaner(cell);
        SoundManager::getInstance()->PlaySE(SoundManager::touchReleaseSE);
    }
    stage->setAnimationTopPanel();
    if (tileCountLabel) tileCountLabel->setString(model->getSelectedTileCount());
    model->checkStageClear();
}

// On a 640 x 1136 screen with 92-point cells this is x = 320 - 138 - 3.6 = 178.4 and y = 568 - 92
// - 10 = 466.
Vec2 MainGameLayer::tutorialStartPosition() {
    const engine::Size win = Common::WinSize;
    const engine::Size cell = StageManager::getInstance()->getBlockSize();
    return {win.width / 2 - 1.5f * cell.width - Common::BlockDuration / 2, win.height / 2 - cell.height - 10};
}

void MainGameLayer::showTutorial() {
    if (!isTutorialStage()) return;
    auto hand = engine::Sprite::create("hand.png");
    if (!hand) return;
    const Vec2 start = tutorialStartPosition();
    const engine::Size cell = StageManager::getInstance()->getBlockSize();
    // Three cells and three gaps to the right: with 92-point cells, 276 + 21.6 = 297.6, so the
    // sweep runs from x 178.4 to 476.
    const Vec2 end = start + Vec2(3 * cell.width + 3 * Common::BlockDuration, 0);
    hand->setPosition(start);
    hand->setTag(tutorialHandTag);
    addChild(hand.get(), 5);
    // One round lasts 2.1 seconds. The jump back to the start comes after the fade-out, so the
    // hand is never seen leaping across the board.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::EaseOut::create(engine::MoveTo::create(1.f, end), 0.5f),
                              engine::FadeTo::create(1.f, 100)),
        engine::FadeOut::create(0.3f), engine::DelayTime::create(0.5f), engine::Place::create(start),
        engine::FadeIn::create(0.3f))));
}

void MainGameLayer::setStageClear() {
    if (touchPanel) touchPanel->denayTouch();
    if (stage) stage->actionClearAnimation();
    if (isTutorialStage()) {
        // The hand can be absent even on the tutorial stage, when its picture is missing or the
        // board did not load.
        if (engine::Node* hand = getChildByTag(tutorialHandTag)) {
            hand->stopAllActions();
            hand->setVisible(false);
        }
    }
}

void MainGameLayer::showHint(Enums::HintType type) {
    if (stage) stage->showHint(type);
}
