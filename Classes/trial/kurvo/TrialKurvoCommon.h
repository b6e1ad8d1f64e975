#pragma once
// Constants, cell kinds and the stage cell record of the sweeping-launcher ball game.
// Sizes are design points; speeds elsewhere in the game are per frame of the 60 Hz loop.
#include "engine/base/Types.h"

// What a stage cell holds.
enum TrialKurvoTileType {
    TrialKurvoTile = 0,
    TrialKurvoPlus = 1,     // one more ball in hand
    TrialKurvoEmpty = 2,
    TrialKurvoFreeze = 3,   // stops the descent while its effect plays
    TrialKurvoDiffuse = 4,  // three extra balls from the item
    TrialKurvoFire = 5,     // balls burn through tiles
    TrialKurvoBig = 6,      // giant balls
};

enum TrialKurvoBallType {
    TrialKurvoBallNormal = 0,
    TrialKurvoBallDiffuse = 1,
};

// Tile colours as bit values.
enum TrialKurvoColorType {
    TrialKurvoAqua = 4,
    TrialKurvoPink = 8,
    TrialKurvoPurple = 16,
    TrialKurvoYellow = 32,
    TrialKurvoGreen = 64,
    TrialKurvoRed = 128,
    TrialKurvoBlue = 256,
    TrialKurvoOrangePink = 512,
    TrialKurvoRainbow = 1024,
};

// The way a bounce sends the ball.
enum TrialKurvoContactPoint {
    TrialKurvoBoundUp = 1,
    TrialKurvoBoundDown = 2,
    TrialKurvoBoundLeft = 4,
    TrialKurvoBoundRight = 8,
};

// One stage cell as loaded from the stage file.
struct TrialKurvoTileStructure {
    int tileType = TrialKurvoTile;
    int count = 0;
    int colorType = TrialKurvoAqua;
    engine::Vec2 point;  // column, row (row 0 at the top)
};

class TrialKurvoCommon {
public:
    static constexpr unsigned BALL_BITMASK = 1;
    static constexpr unsigned TILE_BITMASK = 2;
    static constexpr unsigned ITEM_BITMASK = 4;

    static constexpr float gameJumpWidthSpace = 10.f;
    static constexpr float gameJumpTopSpace = 240.f;
    static constexpr float gameFooterPointY = 180.f;
    static constexpr float warningUpPointY = 100.f;

    static constexpr engine::Size BallSize{29.f, 29.f};
    static constexpr engine::Size SetBallSize{30.f, 30.f};
    static constexpr engine::Size BaseTileSize{120.f, 120.f};
    static constexpr engine::Size SetTileSize{108.f, 108.f};

    static constexpr float clearAnimationDuration = 0.5f;

    static constexpr const char* BallObjectName = "BallObjectName";
    static constexpr const char* TileObjectName = "TileObjectName";
    static constexpr const char* ItemObjectName = "ItemObjectName";

    // Speed of a fired ball, points per frame.
    static constexpr float ballSpeed = 20.f;
    // How far the field sinks each frame.
    static constexpr float tileMoveSpeed = 0.3f;
};
