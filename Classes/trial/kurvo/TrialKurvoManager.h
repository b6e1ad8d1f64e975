#pragma once
// The state of one game of the sweeping-launcher ball game (balls in hand, the
// game-over line, how it ended) and the stage cycle across games, plus the tables
// that turn a tile's hits into its colour, picture, number colour and flash frames.
#include <string>
#include <vector>

#include "TrialKurvoCommon.h"
#include "engine/action/Animation.h"
#include "engine/base/Ref.h"

class TrialKurvoManager {
public:
    static TrialKurvoManager* getInstance();

    // Resets everything but the stage number for a new game.
    void initializeData();
    // Picks the next stage of the cycle of ten (a random one first) and reads it.
    // A missing or unreadable file gives an empty list and a log line.
    std::vector<TrialKurvoTileStructure> loadStagetData();
    // Reads one stage file; empty on failure (logged). Used by loadStagetData.
    static std::vector<TrialKurvoTileStructure> loadStageFile(const std::string& fileName);

    // Centre of the cell (column, row) in screen points.
    engine::Vec2 getTilePoint(const engine::Vec2& point);
    static int getBlockColorType(int count);
    static engine::Color3B getColor3B(int color);
    static const char* getBlockImageName(int color);
    // The 15-frame flash of a colour, 0.03 s a frame, played once.
    static engine::RefPtr<engine::Animation> getTopPanelColorAnimationVector(int color);
    static const char* getUseBallFileName() { return "Kurvo_ball_normal.png"; }
    // Screen size the game lays itself out in.
    static engine::Size getWinSize();

    int stageNumber = 0;
    int ballCount = 1;
    float gameOverPointY = 0.f;
    bool isGameOver = false;
    bool isFinished = false;
    engine::Vec2 ballStartPoint;

private:
    TrialKurvoManager() = default;
    float tileGap_ = 0.f;
    bool tileGapReady_ = false;
};
