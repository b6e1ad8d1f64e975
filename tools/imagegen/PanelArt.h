#pragma once

#include "art/OutputSet.h"

// Backgrounds, popup panels, stars and the stage-select button faces.
class PanelArt {
public:
    static void generate(art::OutputSet& out);
};
