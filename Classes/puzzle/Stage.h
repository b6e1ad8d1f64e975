#pragma once
// The board on screen: loads the stage's TMX map (hand-made, or a base map under a stage
// file), makes one Block per cell, draws a band of each colour along its path under the
// blocks, turns touch positions into cells for the game screen, and plays the clear
// animation. Redraws itself from the model's events.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Enums.h"
#include "Structs.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class Block;
class StageGenerator;

class Stage : public engine::Layer {
public:
    static constexpr int lineLayerCount = 5;  // colours 4, 8, 16, 32, 64

    static engine::RefPtr<Stage> create();
    bool init() override;
    const char* getDescription() const override { return "Stage"; }
    ~Stage() override;

    virtual engine::TMXTiledMap* getTiledMap() const;
    virtual void setTiledMap(engine::TMXTiledMap* map);

    void loadStage(int stageNumber);
    void loadNewStage(int stageNumber);
    void createBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    void createNewBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    void checkTouchPaner(const engine::Vec2& position);
    void setSelectedPaner(const engine::Vec2& point);
    void checkTileColor();
    void connectedBlock(Enums::ColorType color);
    void setAnimationTopPanel();
    void actionClearAnimation();
    void setFadeOutAnimation(engine::Layer* layer);
    static std::string getMapName(int stageNumber);
    static std::string getNewMapName();

    // Hints.
    void showHint(Enums::HintType type);
    void createHintBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    void showAllHintNewStage();

    // Stage generator (a stage-creation run): holes, start panels, evaluates, stepping.
    void removeSpacePanel();
    void setSpacePanel();
    void setColorBlock();
    void showPanelEvaluate();
    void setNextOneColorPanel();
    void setNewOneColorPanel(float dt);
    void setNextMultiColorPanel();
    void setNewMultiColorPanel(float dt);
    void failedCreateStage();

    // The block(s) showing a cell, in child order.
    std::vector<Block*> getBlocks(const engine::Vec2& point) const;
    std::vector<Block*> getAllBlocks() const;
    engine::Layer* getLineLayer(Enums::ColorType color) const;
    // Index of a colour in lineLayers, or -1.
    static int lineLayerIndex(int color);

    std::array<engine::Layer*, lineLayerCount> lineLayers{};
    std::function<void(const engine::Vec2&)> placeCallback;
    std::function<void()> retryCreateCallback;
    std::function<void()> createdCallback;
    int spaceCount = 0;

private:
    // Map layer "map" or nothing (after a log line naming the map).
    engine::TMXLayer* mapLayer(const std::string& mapName);
    // Bounds of the board from the property tiles of a map layer; skipHoles leaves out the
    // stage file's holes.
    bool computeBounds(engine::TMXLayer* layer, bool skipHoles);
    // Malformed data: one log line, no blocks, an empty model.
    void abandonBoard(const std::string& fileName, const std::string& problem);
    // Each start panel of a stage file must be a cell of the base map.
    bool checkStageFileBoard(const std::string& fileName);
    // Entry of the stage-creation run: set-up after 0.3 s, stepping 0.3 s later.
    void startStageCreation();
    void setUpStageCreation();
    void stopCreationStepping();
    // The run on this board is over: a retry after delay seconds, or the written stage.
    void retryCreation(float delay);
    void finishCreation();
    // One stepping pass of the generator, shown on the blocks.
    void runCreationPass();

    engine::RefPtr<engine::TMXTiledMap> tiledMap_;
    bool handMadeBoardFailed_ = false;
    bool boardCleared_ = false;  // touches end once the clear animation has begun
    bool reportedMissingColorType_ = false;
    std::string mapName_;
    bool creationOver_ = false;  // retry asked for or stage written: no further steps
    std::unique_ptr<StageGenerator> generator_;  // a stage-creation run only
};
