#pragma once
// The colour-connect game as the trial hub hosts it: the board, the touch panel that feeds
// it, and the clear sequence that ends in the hub's finished callback.
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
}

class GlimConnectStage;
class GlimConnectTouchPanel;

class GlimConnectLayer : public engine::Layer {
public:
    static engine::RefPtr<GlimConnectLayer> create();
    bool init() override;
    const char* getDescription() const override { return "GlimConnectLayer"; }
    ~GlimConnectLayer() override;
    void onExit() override;

    void createObject();
    void clearStage();
    void setFinishedCallback(std::function<void()> fn) { finishedCallback = std::move(fn); }

    GlimConnectStage* getStage() const { return stage; }
    GlimConnectTouchPanel* getTouchPanel() const { return touchPanel; }
    bool isCleared() const { return cleared_; }

    std::function<void()> finishedCallback;

private:
    void touchBegan(const engine::Vec2& location);
    void touchMoved(const engine::Vec2& location);
    void removeClearListener();

    GlimConnectStage* stage = nullptr;
    GlimConnectTouchPanel* touchPanel = nullptr;
    engine::RefPtr<engine::EventListenerCustom> clearListener;
    bool cleared_ = false;
};
