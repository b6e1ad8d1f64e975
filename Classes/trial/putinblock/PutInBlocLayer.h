#pragma once
// The block-fit game as the trial hub hosts it: the board, the pieces and the touch
// layer, the drag-and-drop between tray and board, and the clear sequence that ends
// with the finished callback.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

class PutInBlockStage;
class PutInBlockBlockLayer;
class PutInBlockTouchPanel;

class PutInBlocLayer : public engine::Layer {
public:
    static engine::RefPtr<PutInBlocLayer> create();
    bool init() override;
    const char* getDescription() const override { return "PutInBlocLayer"; }

    // Board, touch layer, pieces, then the next stage's pieces into the tray.
    void createObject();
    // The full board: input off, pieces and board fade, then the finished callback.
    void startClearAnimation();

    void setFinishedCallback(std::function<void()> fn) { finishedCallback = std::move(fn); }

    PutInBlockStage* getStage() const { return stage.get(); }
    PutInBlockBlockLayer* getBlockLayer() const { return blockLayer.get(); }
    PutInBlockTouchPanel* getTouchPanel() const { return touchPanel.get(); }

    std::function<void()> finishedCallback;

private:
    // Every touch-began and touch-moved location.
    void touchMoved(const engine::Vec2& location);
    // The touch ended; moved is false when it ended where it began.
    void touchEnded(bool moved);

    engine::RefPtr<PutInBlockStage> stage;
    engine::RefPtr<PutInBlockTouchPanel> touchPanel;
    engine::RefPtr<PutInBlockBlockLayer> blockLayer;
};
