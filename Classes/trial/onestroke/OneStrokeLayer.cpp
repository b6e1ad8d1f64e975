/*
 * Wires the board to its touch panel: touch locations flow to the stage, and the stage's callbacks
 * flow back to switch the panel off and to report the finish.
 */
#include "onestroke/OneStrokeLayer.h"

#include "onestroke/OneStrokeStage.h"
#include "onestroke/OneStrokeTouchPanel.h"

engine::RefPtr<OneStrokeLayer> OneStrokeLayer::create() { return engine::makeRef<OneStrokeLayer>(); }

bool OneStrokeLayer::init() {
    if (!engine::Layer::init()) return false;
    createObject();
    return stage != nullptr && touchPanel != nullptr;
}

void OneStrokeLayer::createObject() {
    auto board = OneStrokeStage::create();
    auto panel = OneStrokeTouchPanel::create();
    // Both objects are checked before either pointer is stored, so one failure leaves both null
    // and init returns false.
    if (!board || !panel) return;
    stage = board.get();
    touchPanel = panel.get();
    stage->setPosition(0, 0);
    stage->clearStartedCallback = [this] { touchPanel->denayTouch(); };
    stage->finishedCallback = [this] {
        if (finishedCallback) finishedCallback();
    };
    addChild(stage, stageZ);
    touchPanel->setPosition(0, 0);
    touchPanel->touchCallback = [this](const engine::Vec2& location) { stage->checkTouchPaner(location); };
    addChild(touchPanel, touchZ);
    stage->showStageData();
}
