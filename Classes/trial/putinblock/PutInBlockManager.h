#pragma once
// The block-fit game's model: the piece catalogue and its rotations, the current stage's
// pieces and pre-filled cells, the board cells with their fill state, and the board and
// tray geometry. One instance for the whole run, so the stage number carries over from
// one visit of the game to the next.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "putinblock/PutInBlockStructures.h"

class PutInBlockManager {
public:
    static constexpr int blockTypeCount = 31;
    static constexpr int stageCount = 10;
    static constexpr const char* stageMapFile = "PutInBlock_stage_2.tmx";
    static constexpr const char* stageFileBaseName = "PutInBlock_stage_2";

    static PutInBlockManager* getInstance();

    // Next stage number (random on the first call, then the following one in a cycle of
    // ten) and its stage file into blockPatterns / blankPoints.
    void loadStageData();
    // Reads stage file `number` into blockPatterns / blankPoints (both emptied first).
    // False, after a log line, when the file is missing or lacks its counts; the stage
    // then has no pieces and no pre-filled cells.
    bool loadStageFile(int number);
    // Board cell and tray cell sizes from the board extent.
    void resetBlockSize();

    // Centre of board cell (column, row) on screen.
    engine::Vec2 getPanelPoint(const engine::Vec2& point) const;
    // Board cell picture 1..5 from the board cells around the point.
    int getTileType(const engine::Vec2& point) const;

    static bool isValidBlockType(int type) { return type >= 0 && type < blockTypeCount; }
    static bool isValidRatio(int ratio) { return ratio == 0 || ratio == 90 || ratio == 180 || ratio == 270; }
    // Cells at rotation 0 in list order; empty for an unknown type.
    static const std::vector<engine::Vec2>& getBlockTileRatio0(int type);
    static std::vector<engine::Vec2> getBlockTileRatio90(int type);
    static std::vector<engine::Vec2> getBlockTileRatio180(int type);
    static std::vector<engine::Vec2> getBlockTileRatio270(int type);
    // The rotated cell list; its first cell is the anchor. Empty for an unknown rotation.
    static std::vector<engine::Vec2> getBlockBaseTile(int type, int ratio);
    // Width x height of the shape in cells at rotation 0.
    static engine::Size getBlockCellCount(int type);

    // Tray: offset that centres the piece's cells on its slot.
    engine::Vec2 blockCenterDiffPoint(int type, int ratio) const;
    // Drag: offset from the finger to the held piece's position (before the lift of 130).
    engine::Vec2 diffBlockTouchPoint(int type, int ratio) const;
    // Half-cell border of the piece images, turned with the piece, at tray / board scale.
    engine::Vec2 baseBlockSetDiffPoint(int ratio) const;
    engine::Vec2 stageBlockSetDiffPoint(int ratio) const;

    // A board cell exists at the point and is empty.
    bool isAblePutBlock(const engine::Vec2& point) const;
    // Marks the cell filled; true when no empty cell is left (also for a board without cells).
    bool postTile(const engine::Vec2& point);
    // Marks the cell empty again.
    void resetPutData(const engine::Vec2& point);
    bool checkClear() const;
    // A board cell exists at the point (filled or not).
    bool hasTile(const engine::Vec2& point) const;

    int stageStartX = 0;
    int stageWidthCount = 0;
    int stageStartY = 0;
    int stageHeightCount = 0;
    engine::Size stageTileSize{70.f, 70.f};
    engine::Size baseTileSize{48.f, 48.f};
    int isTouchBlock = 0;
    float stageTileScale = 70.f / 60.f;
    float baseTileScale = 48.f / 60.f;
    std::vector<PutInBlockTileStructure> tileStructures;
    std::vector<PutInBlockBlockPattern> blockPatterns;
    std::vector<engine::Vec2> blankPoints;
    std::string blockName = "PutInBlockBlockName";
    std::string blankBlockName = "PutInBlockBlankBlockName";
    std::string stageTileName = "PutInBlockStageTileName";
    int stageNumber = 0;

private:
    PutInBlockManager() = default;
    PutInBlockTileStructure* findTile(const engine::Vec2& point);
    const PutInBlockTileStructure* findTile(const engine::Vec2& point) const;
};
