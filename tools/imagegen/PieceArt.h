#pragma once

#include "art/OutputSet.h"

// Block-fit game: the 31 piece shapes with their flip frames, and the board cells.
class PieceArt {
public:
    static void generate(art::OutputSet& out);
};
