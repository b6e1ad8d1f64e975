#pragma once
// Trial game 1, the one-stroke fill: the board and its touch panel. Calls finishedCallback
// once when its stage has been cleared.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class OneStrokeStage;
class OneStrokeTouchPanel;

class OneStrokeLayer : public engine::Layer {
public:
    static constexpr int stageZ = 2;
    static constexpr int touchZ = 3;

    static engine::RefPtr<OneStrokeLayer> create();
    bool init() override;
    const char* getDescription() const override { return "OneStrokeLayer"; }

    // Builds the board and the touch panel and starts the next stage.
    void createObject();

    OneStrokeStage* stage = nullptr;
    OneStrokeTouchPanel* touchPanel = nullptr;
    std::function<void()> finishedCallback;
};
