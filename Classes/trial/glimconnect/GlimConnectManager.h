#pragma once
// The colour-connect model: the board cells with their colours, the two balls and the
// current path of every colour, the touch rules and the clear test. The screen feeds it the
// cell under the finger and redraws on its three events.
#include <array>
#include <string>
#include <vector>

#include "GlimConnectBlockStructure.h"
#include "GlimConnectColorType.h"
#include "GlimConnectProvisionPointType.h"
#include "engine/action/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class GlimConnectManager {
public:
    static constexpr int colorSlotCount = 11;
    using CellList = std::vector<GlimConnectBlockStructure>;

    static GlimConnectManager* getInstance();

    void initializeData();
    // Chooses the next stage of the cycle and reads its balls; a bad file leaves no balls.
    void loadStagetData();
    // Reads the balls of one stage file; false (one log line, no balls) when the file is bad.
    bool loadStageFile(const std::string& fileName);
    void resetColor();
    void resetBlockSize();

    GlimConnectBlockStructure createBlockStructure(const engine::Vec2& point, GlimConnectColorType colour) const;
    void addAllTile(const GlimConnectBlockStructure& structure);
    GlimConnectColorType getColorTile(const engine::Vec2& point) const;
    engine::Vec2 getPanelPoint(const engine::Vec2& point, int stageType) const;
    bool isInitializePoint(const engine::Vec2& point) const;

    void setSelectPanelColor(int colour);
    void resetConnect();

    // Every touch on a cell goes through here.
    void isAbleSetSelectedPanel(const engine::Vec2& point);
    void changePanelStatus(const engine::Vec2& point);
    // 0 start ball, 1 end ball, 2 head, 3 on the path before the head, 4 empty, 5 another colour.
    int decidePanelType(const engine::Vec2& point) const;
    bool checkConnect(const engine::Vec2& point);
    void selectInitialPanel(const engine::Vec2& point, GlimConnectProvisionPointType from);
    void selectMiddlePanel(const engine::Vec2& point, int colour);
    void selectGrayPanel(const engine::Vec2& point);
    void crossedOtherColorPanel(const engine::Vec2& point);
    void releaseColorConnect(const engine::Vec2& point, int colour);
    void setDesignedColor(const engine::Vec2& point, int colour);
    void checkStageClear();
    // The clear condition itself, without posting.
    bool isStageCleared() const;

    static engine::Color4F getColor4F(int colour, float alpha);
    static engine::RefPtr<engine::Animation> getColorAnimationVector(int colour);
    static engine::RefPtr<engine::Animation> getTopPanelColorAnimationVector(int colour);

    int stageNumber = 0;
    const std::string blockName = "GlimConnectBlockName";
    const std::string changeTileColorKey = "noti_glimConnect_changeTileColorKey";
    const std::string reWrietConnectKey = "noti_glimConnect_reWrietConnectKey";
    const std::string stageClearKey = "noti_glimConnect_stageClearKey";
    const float blockGap = 7.2f;
    const float clearScaleDuration = 0.5f;
    const float fadeDuration = 0.2f;
    engine::Size blockSize{46.f, 46.f};
    float blockScale = 46.f / 92.f;
    const engine::Vec2 noCellPoint{-100.f, -100.f};
    int stageStartX = 0;
    int stageWidthCount = 0;
    int stageStartY = 0;
    int stageHeightCount = 0;

    CellList boardTiles;
    std::array<CellList, colorSlotCount> startPoints;
    std::array<CellList, colorSlotCount> endPoints;
    std::array<CellList, colorSlotCount> connectPaths;
    std::array<GlimConnectProvisionPointType, colorSlotCount> provisionPoints{};
    std::array<int, colorSlotCount> connectedFlags{};
    std::vector<int> colorList;
    GlimConnectColorType selectPanelColor = GlimConnectColorNone;

private:
    GlimConnectManager() = default;
    // Index into boardTiles, or -1.
    int findTile(const engine::Vec2& point) const;
    static bool isSlot(int colour) { return colour >= 0 && colour < colorSlotCount; }
    static bool isNeighbour(const engine::Vec2& a, const engine::Vec2& b);
    void postChange(int colour);
};
