#pragma once

#include "art/OutputSet.h"

// The two ball-and-bricks games: balls, trails, launcher, warning line, number plates, aim
// guide, tutorial hand and the ring animation.
class BallGameArt {
public:
    static void generate(art::OutputSet& out);
};
