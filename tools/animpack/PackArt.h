#pragma once

#include "art/OutputSet.h"

// The pictures the animation packs move around (all in the "animation" folder).
class PackArt {
public:
    static void generate(art::OutputSet& out);
};
