#pragma once
// State, constants and stage loader of the turn-based ball game. Created on first
// use and kept until the process ends; initializeData() resets the game state at
// the start of each game while the constants stay.
#include <string>
#include <vector>

#include "engine/action/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "tibbo/TibboTileStructure.h"

class TrialTibboManager {
public:
    static TrialTibboManager* getInstance();

    // Game state (reset by initializeData)
    float nextStartX = 0.f;
    // Constants
    int bottomLineCount = 9;
    int stageNumber = 1;
    std::string fontName = "RoGSanSrfStd-Bd.otf";
    engine::Size ballSize{30, 30};
    float floorPointY = 208.f;
    float topSpace = 240.f;
    engine::Vec2 ballStartPoint{0, 0};
    engine::Size ballImageSize{42, 42};
    int ballCount = 1;
    int landedItemBallCount = 0;
    int itemBallCount = 0;
    bool isFinished = false;
    bool isGameOver = false;
    int collectedItemBallCount = 0;
    int ballCategory = 1;
    int tileCategory = 2;
    int itemCategory = 4;
    engine::Size tileSize{108, 108};
    engine::Size tileImageSize{120, 120};
    std::string ballObjectName = "BallObjectName";
    std::string itemBallName = "ItemBallName";
    std::string tileObjectName = "TileObjectName";
    std::string itemObjectName = "ItemObjectName";
    float tileDownDuration = 0.3f;
    float sideSpace = 10.f;
    engine::Size itemSize{42, 42};
    engine::Size itemImageSize{84, 84};
    float removeAnimationDuration = 0.5f;

    // A new game: one ball, counters cleared, the start point in the middle of the floor.
    void initializeData();
    // Entries of "Tibbo_stage_1_<stageNumber>.plist" in file order; empty (and one
    // log line) when the file is missing or unusable.
    std::vector<TibboTileStructure> loadStagetData();
    // Same, from a given file; used by loadStagetData and by tests.
    std::vector<TibboTileStructure> loadStageFile(const std::string& fileName);
    // Centre of a board cell (column, row) in design points.
    engine::Vec2 getTilePoint(const engine::Vec2& point);
    int getBlockColorType(int count) const;
    engine::Color3B getColor3B(int color) const;
    // Tile picture of a colour (the base picture for unknown colours).
    std::string getBlockImageName(int color) const;
    // The colour's 15-frame flash, played once.
    engine::RefPtr<engine::Animation> getTopPanelColorAnimationVector(int color) const;
    // The ring's 20-frame loop.
    engine::RefPtr<engine::Animation> getItemAnimationVector() const;
    std::string getUseBallFileName() const { return "Tibbo_ball_pink.png"; }

    // The visible size of the screen the game is laid out on.
    engine::Size visibleSize() const;

private:
    TrialTibboManager() = default;
    float cellGap_ = 0.f;
    bool cellGapReady_ = false;
};
