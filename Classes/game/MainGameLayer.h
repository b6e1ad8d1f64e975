#pragma once
// The board area of the game screen: background, stage title, the board view, the fill
// counter, the touch panel that feeds the board, and the tutorial hand of Easy stage 1.
// Placing a cell (the board's place handler) runs the touch rule and the clear test.
#include <functional>

#include "Enums.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
}

class Stage;
class TouchPanel;

class MainGameLayer : public engine::Layer {
public:
    static constexpr int tutorialHandTag = 102;

    static engine::RefPtr<MainGameLayer> create();
    bool init() override;
    const char* getDescription() const override { return "MainGameLayer"; }

    void createObject();
    void showTutorial();
    // The board is full: touches off, clear animation, tutorial hand away.
    void setStageClear();
    void showHint(Enums::HintType type);
    // The board's place handler: touch rule, redraw, fill counter, clear test.
    void placePanel(const engine::Vec2& cell);

    Stage* stage = nullptr;
    TouchPanel* touchPanel = nullptr;
    engine::Label* tileCountLabel = nullptr;
    // Shown in place of a board whose stage file or map could not be read.
    engine::Label* loadFailedLabel = nullptr;
    static constexpr const char* loadFailedText = "ステージを読み込めませんでした";
    bool isStageLoaded() const { return loadFailedLabel == nullptr; }
    std::function<void()> restartCallback;
    std::function<void()> advanceCallback;

    // Start of the tutorial hand's sweep.
    static engine::Vec2 tutorialStartPosition();
};
