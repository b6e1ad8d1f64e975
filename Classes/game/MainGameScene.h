#pragma once
// The game screen: one play of one stage. Holds the board area, the back / retry / hint
// buttons and the hint counter, listens to the board's clear and to the rewarded-video
// events, and runs the clear sequence. Every way off the screen first removes the
// screen's event listeners, so an old screen never hears a new board.
#include <utility>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace engine

class MainGameLayer;

class MainGameScene : public engine::Layer {
public:
    static constexpr const char* screenName = "ゲーム画面";

    // A new screen holding a new game screen for GameManager's current mode and stage.
    static engine::RefPtr<engine::Scene> createScene();
    // Opens (mode, stage) directly, e.g. for the stage-creation run: sets GameManager's
    // difficultyMode and stageNumber and builds the screen. Nothing (after a log line)
    // for a mode outside 1..7 or a stage outside the mode.
    static engine::RefPtr<engine::Scene> createSceneForStage(int mode, int stageNumber);
    // The same, made the running screen: the first screen, or in place of the one that
    // start-up ran (applied at the start of the next frame). False when there is no such stage.
    static bool runStageDirectly(int mode, int stageNumber);

    static engine::RefPtr<MainGameScene> create();
    bool init() override;
    const char* getDescription() const override { return "MainGameScene"; }

    void stageClear();
    void setButtonTouchEnable(bool enable);
    // The star result attaches here (the end of the clear sequence).
    void showResultLayer();
    void showSuccessLayer();
    void removeAllNotification();
    void showMoviePopup();
    void finishedShowMovie();
    void showHint();
    void removeHintLayer();
    // The hint offer's watch button: start the rewarded video.
    void watchMovie();
    // Next on the clear layer: the next stage, or back to the stage select after the last.
    void goNextStage();
    // The board's stage-creation hooks: the same stage again / the next stage of the run.
    void restartStage();
    void advanceStage();
    // The (mode, stage) that advanceStage moves to from (mode, stageNumber): the next
    // stage, with 441 becoming stage 321 of the next mode (Ultimate stays Ultimate).
    static std::pair<int, int> creationStageAfter(int mode, int stageNumber);

    MainGameLayer* mainGameLayer = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* hintButton = nullptr;
    engine::Label* hintCountLabel = nullptr;
    // The disc under the counter; hidden with it once no hints are left.
    engine::Sprite* hintBadge = nullptr;

    bool isClearing() const { return clearing_; }

private:
    void showBanner();
    void replaceWithNewGameScreen();
    bool clearing_ = false;
};
