#pragma once

#include "art/OutputSet.h"

// Board cells of the main puzzle and of the trial games, with their fill and flash animations.
class TileArt {
public:
    static void generate(art::OutputSet& out);
};
