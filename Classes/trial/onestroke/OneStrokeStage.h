#pragma once
// The one-stroke board on screen and its rules: loads a stage map, makes one cell sprite
// per board cell, grows the stroke from its head to a neighbouring empty cell, cuts it
// back when a cell on it is touched, draws it as a thick line under the cells, and plays
// the clear sequence when every cell is filled.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "onestroke/OneStrokeColorType.h"

namespace engine {
class Layer;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class OneStrokeBlock;

class OneStrokeStage : public engine::Node {
public:
    static constexpr int lineZ = 0;
    static constexpr int blockZ = 1;
    static constexpr float finishDelay = 1.0f;  // after the cells start their clear

    static engine::RefPtr<OneStrokeStage> create();
    bool init() override;
    const char* getDescription() const override { return "OneStrokeStage"; }

    // Picks the stage after the last one played (a random one first) and loads it.
    void showStageData();
    void loadStage(int stageNumber);
    void createBlock(engine::TMXLayer* layer, const engine::Vec2& point);
    // A touch began or moved at location (screen).
    void checkTouchPaner(const engine::Vec2& location);
    // The stroke rule for a touched cell: true when the stroke grew onto it.
    bool isAbleSetPanel(const engine::Vec2& point);
    // Grows the stroke onto point if it is an empty neighbour of the head.
    bool isAbleSetPersonalColorPanel(const engine::Vec2& point);
    // Cuts the stroke back so point is its head.
    void resetTileColor(const engine::Vec2& point);
    void setDesignedColor(const engine::Vec2& point, OneStrokeColorType color);
    void connectedBlock(OneStrokeColorType color);
    void actionClearAnimation();
    void setFadeOutAnimation(engine::Layer* layer);

    static std::string getMapName(int stageNumber);
    std::vector<OneStrokeBlock*> getAllBlocks() const;
    bool isClearing() const { return clearing_; }

    engine::Layer* lineLayer = nullptr;
    engine::TMXTiledMap* tiledMap = nullptr;
    std::function<void()> clearStartedCallback;
    std::function<void()> finishedCallback;

private:
    bool clearing_ = false;
};
