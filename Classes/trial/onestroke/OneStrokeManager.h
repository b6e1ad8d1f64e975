#pragma once
// The one-stroke board model: every cell with its colour, the stroke in drawing order
// (its last entry is the head), the board's bounds in the map and the screen geometry.
// One instance for the process; the stage number carries on from hub scene to hub scene.
#include <string>
#include <vector>

#include "engine/action/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "onestroke/OneStrokeBlockStructure.h"

class OneStrokeManager {
public:
    static constexpr int firstStage = 2;
    static constexpr int lastStage = 11;
    static constexpr float colorFrameSeconds = 0.03f;
    static constexpr int colorFrameCount = 16;

    static OneStrokeManager* getInstance();

    // Empties the board and the stroke.
    void initializeOnestrokeBlockData();
    // Screen position of a cell's centre: the board centred on the screen, rows downwards.
    engine::Vec2 getPanelPoint(const engine::Vec2& point) const;
    void resetBlockSize();
    // Colour of the cell at point; empty when the point is not a cell.
    OneStrokeColorType getColorTile(const engine::Vec2& point) const;
    // No empty cell is left.
    bool isClear() const;
    static engine::Color4F getColor4F(OneStrokeColorType color, float alpha);
    // The 16-frame fill animation of a colour, staying on its last frame.
    static engine::RefPtr<engine::Animation> getColorAnimationVector(OneStrokeColorType color);

    // The stroke's head, or nullptr for an empty stroke.
    const OneStrokeBlockStructure* head() const { return strokePath.empty() ? nullptr : &strokePath.back(); }
    // Index of the cell at point in boardTiles, or -1.
    int findTile(const engine::Vec2& point) const;

    float blockScale = 1.f;
    const std::string blockName = "OneStrokeBlockName";
    std::vector<OneStrokeBlockStructure> strokePath;
    std::vector<OneStrokeBlockStructure> boardTiles;
    engine::Size blockSize{92, 92};
    int stageNumber = 0;
    float blockGap = 7.2f;
    float clearScaleDuration = 0.5f;
    float fadeDuration = 0.3f;
    int stageStartX = 0;
    int stageWidthCount = 0;
    int stageStartY = 0;
    int stageHeightCount = 0;

    OneStrokeManager(const OneStrokeManager&) = delete;
    OneStrokeManager& operator=(const OneStrokeManager&) = delete;

private:
    OneStrokeManager() = default;
};
