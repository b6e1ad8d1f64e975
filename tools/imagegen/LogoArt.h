#pragma once

#include "art/OutputSet.h"
#include "art/Painter.h"

// The game's logo (with its 64-frame build-up), the splash screen, the share picture and the
// clear banner.
class LogoArt {
public:
    static constexpr int kFrames = 64;
    static void generate(art::OutputSet& out);
    // Draws the logo centred on (cx, cy) at `scale` (1 = 600 x 240), as it looks at `frame`
    // (0 .. kFrames - 1; the last frame is the finished logo).
    static void drawLogo(art::Painter& p, double cx, double cy, double scale, int frame);
};
