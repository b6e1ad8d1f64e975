/*
 * Hosts the game: it turns finger positions into board cells, passes them to the shared
 * GlimConnectManager, and ends the round when the model posts its clear event. The stage and touch
 * panel are built in init; the panel's callbacks select a colour on press, work on its path on
 * move and drop the selection on release. Redrawing is left to the stage, which hears the model's
 * change events itself. onExit takes the wiring apart again.
 */
#include "GlimConnectLayer.h"

#include "GlimConnectManager.h"
#include "GlimConnectStage.h"
#include "GlimConnectTouchPanel.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/Director.h"

namespace {
constexpr float kFinishDelay = 1.5f;
}

engine::RefPtr<GlimConnectLayer> GlimConnectLayer::create() { return engine::makeRef<GlimConnectLayer>(); }

GlimConnectLayer::~GlimConnectLayer() { removeClearListener(); }

bool GlimConnectLayer::init() {
    if (!engine::Layer::init()) return false;
    createObject();
    return stage != nullptr && touchPanel != nullptr;
}

void GlimConnectLayer::createObject() {
    GlimConnectManager* model = GlimConnectManager::getInstance();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // An earlier game layer's listeners must not hear this board.
    events->removeCustomEventListeners(model->changeTileColorKey);
    events->removeCustomEventListeners(model->reWrietConnectKey);
    events->removeCustomEventListeners(model->stageClearKey);

    // The removals above must come before this call: GlimConnectStage::init registers its own
    // listeners under the first two keys, and a later removal would drop those as well.
    auto newStage = GlimConnectStage::create();
    if (!newStage) return;
    newStage->setPosition(0, 0);
    stage = newStage.get();
    addChild(stage, 2);

    auto panel = GlimConnectTouchPanel::create();
    if (!panel) return;
    panel->setPosition(0, 0);
    panel->touchBeganCallback = [this](const engine::Vec2& p) { touchBegan(p); };
    panel->touchMovedCallback = [this](const engine::Vec2& p) { touchMoved(p); };
    panel->touchEndedCallback = [](const engine::Vec2&) { GlimConnectManager::getInstance()->setSelectPanelColor(0); };
    touchPanel = panel.get();
    addChild(touchPanel, 4);

    clearListener = events->addCustomEventListener(model->stageClearKey, [this](engine::EventCustom*) { clearStage(); });
}

void GlimConnectLayer::touchBegan(const engine::Vec2& location) {
    if (!stage) return;
    GlimConnectManager* model = GlimConnectManager::getInstance();
    const engine::Vec2 point = stage->checkTouchPanel(stage->convertToNodeSpace(location));
    if (point == model->noCellPoint) return;
    // The colour is selected first because resetConnect works on the selected slot. A press on an
    // empty cell selects nothing, so its later moves change nothing. Without the reset a colour
    // already joined would ignore the touch, since isAbleSetSelectedPanel changes a path only
    // while its flag is 0.
    model->setSelectPanelColor(model->getColorTile(point));
    if (model->selectPanelColor == GlimConnectColorNone) return;
    model->resetConnect();
    model->isAbleSetSelectedPanel(point);
}

void GlimConnectLayer::touchMoved(const engine::Vec2& location) {
    if (!stage) return;
    GlimConnectManager* model = GlimConnectManager::getInstance();
    const engine::Vec2 point = stage->checkTouchPanel(stage->convertToNodeSpace(location));
    if (point == model->noCellPoint) return;
    model->isAbleSetSelectedPanel(point);
}

void GlimConnectLayer::clearStage() {
    // Moves after the clear touch the full board again; the sequence runs once.
    if (cleared_) return;
    cleared_ = true;
    if (stage) stage->actionClearAnimation();
    if (touchPanel) touchPanel->denayTouch();
    // The clear event comes from checkStageClear, the last step of isAbleSetSelectedPanel, so
    // dropping the selection here cannot disturb a path change in progress.
    GlimConnectManager::getInstance()->setSelectPanelColor(0);
    runAction(engine::Sequence::create(engine::DelayTime::create(kFinishDelay), engine::CallFunc::create([this] {
        if (finishedCallback) finishedCallback();
    })));
}

void GlimConnectLayer::removeClearListener() {
    if (!clearListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(clearListener.get());
    clearListener.reset();
}

void GlimConnectLayer::onExit() {
    removeClearListener();
    // Both pointers are nulled as the nodes leave, which the null checks in the touch handlers
    // rely on.
    if (touchPanel) {
        touchPanel->denayTouch();
        touchPanel->removeFromParent();
        touchPanel = nullptr;
    }
    if (stage) {
        stage->removeFromParent();
        stage = nullptr;
    }
    engine::Layer::onExit();
}
