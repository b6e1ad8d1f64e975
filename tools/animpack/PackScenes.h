#pragma once

#include "AnimPack.h"

// The animations of the three packs the game registers.
class PackScenes {
public:
    // "clear_anime": "popup_anime/anime_1", the burst around the clear logo on the result.
    static AnimPack clearPack();
    // "effect_anime": the first ball game's freeze and fire effects and its item icons.
    static AnimPack effectPack();
    // "title_anime": "title_anime/anime_1", the finished logo breathing with twinkles.
    static AnimPack titlePack();
};
