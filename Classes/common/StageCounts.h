#pragma once
// How many stages each mode offers and how many of its first stages are hand-made tile
// maps, Easy to Ultimate. The only place these numbers are written: the stage-file build
// (tools/stagefiles) and the stage-data tool read the two lists below, so keep each on
// one line.
#include <cstdint>

class StageCounts {
public:
    StageCounts() = delete;

    static constexpr int32_t offered[] = {680, 680, 680, 680, 680, 680, 679};
    static constexpr int32_t handMade[] = {72, 72, 135, 135, 135, 134, 0};

    // By mode number (1 Easy .. 7 Ultimate); 0 for anything else.
    static constexpr int32_t offeredIn(int mode) { return isMode(mode) ? offered[mode - 1] : 0; }
    static constexpr int32_t handMadeIn(int mode) { return isMode(mode) ? handMade[mode - 1] : 0; }
    // The overall stage number: the stage plus every stage of the easier modes; the stage
    // alone for a value that is no mode.
    static constexpr int32_t globalIndex(int mode, int stage) {
        int32_t before = 0;
        for (int m = 1; isMode(mode) && m < mode; ++m) before += offered[m - 1];
        return before + stage;
    }
    static constexpr int32_t modeCount = 7;
    static constexpr int32_t mostOffered() {
        int32_t most = 0;
        for (int32_t n : offered) most = n > most ? n : most;
        return most;
    }

private:
    static constexpr bool isMode(int mode) { return mode >= 1 && mode <= 7; }
};
