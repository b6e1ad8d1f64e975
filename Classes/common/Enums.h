#pragma once
// The game's shared enumerations. Plain (unscoped) enums inside a namespace so that
// both Enums::Easy and Enums::DifficultyMode::Easy read naturally, and so values go
// straight into the progress store as integers.
#include <cstdint>

namespace Enums {

// The seven difficulty modes; every per-mode table is in this order. 0 is no mode.
enum DifficultyMode : int32_t {
    Easy = 1,
    Normal = 2,
    Hard = 3,
    Super = 4,
    Special = 5,
    God = 6,
    Ultimate = 7,
};

// What the store keeps per stage: single bits, higher is better; never written reads as 1.
enum stageCleatStatus : int32_t {
    NotClear = 1,
    Star1 = 2,
    Star2 = 4,
    Star3 = 8,
};

// Colour of a board cell; bit values so sets of colours can be tested by mask.
enum ColorType : int32_t {
    Empty = 2,
    Aqua = 4,
    Pink = 8,
    Purple = 16,
    Yellow = 32,
    Green = 64,
};

// Which hint a cell belongs to; the first hint of a play is taken with two hints left.
enum HintType : int32_t {
    NoHint = 0,
    SecondHint = 1,
    FirstHint = 2,
};

// Which board a cell belongs to.
enum StageType : int32_t {
    TitleBoard = 0,
    GameBoard = 1,
};

}  // namespace Enums
