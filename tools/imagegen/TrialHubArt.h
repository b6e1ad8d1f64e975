#pragma once

#include "art/OutputSet.h"

// Trial hub: the five game icons, the trial label and the store badge.
class TrialHubArt {
public:
    static void generate(art::OutputSet& out);
};
