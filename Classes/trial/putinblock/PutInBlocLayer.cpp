/*
 * Routes input between the touch panel, the pieces and the board. A touch location moves the held
 * piece or looks for one to pick up, depending on isTouchBlock in the shared manager; when the
 * touch ends, a moved piece is offered to the stage. The stage's callbacks place a landed piece
 * and start the timed clear.
 */
#include "putinblock/PutInBlocLayer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "putinblock/PutInBlockBlockLayer.h"
#include "putinblock/PutInBlockManager.h"
#include "putinblock/PutInBlockStage.h"
#include "putinblock/PutInBlockTouchPanel.h"

namespace {
constexpr int kStageZ = 2;
constexpr int kBlockLayerZ = 3;
constexpr int kTouchPanelZ = 4;
}  // namespace

engine::RefPtr<PutInBlocLayer> PutInBlocLayer::create() { return engine::makeRef<PutInBlocLayer>(); }

bool PutInBlocLayer::init() {
    if (!engine::Layer::init()) return false;
    createObject();
    // createObject stops at the first child it cannot make, so a null here also means that the
    // callbacks and stage data were never set up.
    return stage && touchPanel && blockLayer;
}

void PutInBlocLayer::createObject() {
    stage = PutInBlockStage::create();
    if (!stage) return;
    stage->setPosition(0, 0);
    addChild(stage.get(), kStageZ);

    touchPanel = PutInBlockTouchPanel::create();
    if (!touchPanel) return;
    touchPanel->setPosition(0, 0);
    touchPanel->moveCallback = [this](const engine::Vec2& location) { touchMoved(location); };
    touchPanel->endCallback = [this](bool moved) { touchEnded(moved); };
    addChild(touchPanel.get(), kTouchPanelZ);

    blockLayer = PutInBlockBlockLayer::create();
    if (!blockLayer) return;
    blockLayer->setPosition(0, 0);
    addChild(blockLayer.get(), kBlockLayerZ);

    stage->landingCallback = [this](const PutInBlockSetBlockStructure& landing) {
        blockLayer->placeSelectedBlock(landing);
    };
    stage->fullBoardCallback = [this] { startClearAnimation(); };

    PutInBlockManager::getInstance()->loadStageData();
    blockLayer->loadBlock();
}

void PutInBlocLayer::touchMoved(const engine::Vec2& location) {
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    if (manager->isTouchBlock == 1) {
        blockLayer->moveSelectedBlock(location);
        return;
    }
    // Moves come here as well as first touches, so a finger may slide onto a piece to pick it up.
    blockLayer->checkTouchBlock(location);
}

void PutInBlocLayer::touchEnded(bool moved) {
    PutInBlockManager* manager = PutInBlockManager::getInstance();
    if (manager->isTouchBlock == 1) {
        // Reset before the drop is decided, so no outcome below leaves a piece marked as held.
        manager->isTouchBlock = 0;
        // A touch that ended where it began sends the piece back without asking the board;
        // endedTouch runs only when the board refuses a moved piece.
        if (!moved)
            blockLayer->resetBlockPosition();
        else if (!stage->checkAblePutBlock(blockLayer->getSelectedBlock()))
            blockLayer->endedTouch();
    }
    blockLayer->removeTouchedBlock();
}

void PutInBlocLayer::startClearAnimation() {
    // Input goes off first, so no piece can be dragged during the 2.5 s that follow: the pieces
    // animate at 0.5 s, the board at 1.5 s, and the callback comes at 2.5 s.
    touchPanel->denayTouch();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { blockLayer->startAllBlockAnimation(); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { stage->startDestroyBlock(); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
            if (finishedCallback) finishedCallback();
        })));
}
