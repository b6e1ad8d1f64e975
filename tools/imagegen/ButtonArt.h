#pragma once

#include "art/OutputSet.h"

// Every button picture: labelled buttons in normal (_off) and pressed (_on) form, and the round
// icon buttons of the top bars.
class ButtonArt {
public:
    static void generate(art::OutputSet& out);
};
