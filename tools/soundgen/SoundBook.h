#pragma once

#include <string>
#include <vector>

#include "Synth.h"

// The game's music and sound effects, each composed in code.
class SoundBook {
public:
    static std::vector<std::string> names();
    // Renders the named sound; false for an unknown name.
    static bool render(const std::string& name, std::vector<int16_t>& pcm);
};
