#include "TileArt.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;

namespace {

constexpr int kCell = 92;
constexpr double kRadius = 18;
constexpr double kLip = 5;

struct NamedColor {
    const char* name;
    Color face;
    bool rainbow = false;
};

std::string frameName(const std::string& prefix, const char* colour, int frame) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s%s_anime_1%04d.png", prefix.c_str(), colour, frame);
    return buf;
}

void fullTile(Painter& p, const NamedColor& c) {
    Shapes::tile(p, 0, 0, kCell, kCell, c.face, kRadius, kLip, true, c.rainbow);
}

// Fill: the colour grows out of the centre with a soft ring, then a shine sweeps across;
// the last frame is the plain coloured cell the animation rests on.
void fillFrame(Painter& p, const NamedColor& c, int k) {
    if (k <= 7) {
        double t = k / 7.0;
        double s = 0.24 + 0.76 * (1 - std::pow(1 - t, 3));
        double size = kCell * s, o = (kCell - size) / 2;
        if (k < 7) {
            // A ring of the colour running ahead of the growing tile.
            double rs = std::min(1.0, s + 0.16) * kCell;
            double ro = (kCell - rs) / 2;
            p.roundedRect(ro + 2, ro + 2, rs - 4, rs - 4, kRadius * rs / kCell);
            Color ring = c.rainbow ? Color::rgb(255, 200, 120) : c.face;
            p.stroke(ring.withAlpha(0.55 * (1 - t)), 4);
        }
        Shapes::tile(p, o, o, size, size, c.face, kRadius * s, kLip * s, true, c.rainbow);
        return;
    }
    fullTile(p, c);
    if (k < 15) {
        double t = (k - 8) / 6.0;
        Shapes::shine(p, 0, 0, kCell, kCell - kLip, kRadius, t, 0.6);
    }
}

// Flash: a hit makes the cell blink white and a shine runs over it; ends on the plain cell.
void flashFrame(Painter& p, const NamedColor& c, int k) {
    fullTile(p, c);
    if (k == 0 || k == 15) return;
    double t = (k - 1) / 13.0;
    double white = 0.8 * std::pow(std::max(0.0, 1 - t * 1.6), 2);
    p.roundedRect(0, 0, kCell, kCell, kRadius);
    p.fill(Color::rgb(255, 255, 255, white));
    if (k >= 4) Shapes::shine(p, 0, 0, kCell, kCell - kLip, kRadius, (k - 4) / 10.0, 0.55);
    // Inner ring fading out.
    double inset = 4 + 10 * t;
    p.roundedRect(inset, inset, kCell - 2 * inset, kCell - kLip - 2 * inset, kRadius - inset / 2);
    p.stroke(Color::rgb(255, 255, 255, 0.7 * (1 - t)), 3);
}

void emptyCell(Painter& p) { Shapes::emptyTile(p, 0, 0, kCell, kCell, kRadius, kLip); }

void coolEmptyCell(Painter& p) {
    Shapes::emptyTile(p, 0, 0, kCell, kCell, kRadius, kLip, Color::rgb(252, 253, 255), Color::rgb(241, 244, 249),
                      Color::rgb(212, 218, 228));
}

}  // namespace

void TileArt::generate(art::OutputSet& out) {
    namespace pal = art::palette;

    // Main board: empty cell, five colours, five fill animations.
    {
        Painter p(kCell, kCell);
        emptyCell(p);
        out.save(p, "game", "tile_base.png");
    }
    const std::vector<NamedColor> board = {{"aqua", pal::boardAqua},
                                           {"pink", pal::boardPink},
                                           {"purple", pal::boardPurple},
                                           {"yellow", pal::boardYellow},
                                           {"green", pal::boardGreen}};
    for (const auto& c : board) {
        Painter p(kCell, kCell);
        fullTile(p, c);
        out.save(p, "game", std::string("tile_") + c.name + ".png");
        for (int k = 0; k < 16; ++k) {
            Painter f(kCell, kCell);
            fillFrame(f, c, k);
            out.save(f, "tileAnime", frameName("tile_anime_", c.name, k));
        }
    }

    // Colour-blind marks, one shape per colour name, shared by every board that shows the colour.
    const char* markNames[] = {"aqua", "pink", "purple", "yellow", "green",
                               "red_purple", "rainbow", "orange_pink", "muscat", "blue"};
    for (int kind = 0; kind < 10; ++kind) {
        Painter p(60, 60);
        Shapes::colourMark(p, kind, 30, 30, 20);
        out.save(p, "game", std::string("mark_") + markNames[kind] + ".png");
    }

    // Trial boards: the pastel colours of their path lines, a little deeper so a filled cell
    // stands apart from an empty one.
    auto pastel = [](int r, int g, int b) { return Color::rgb(r, g, b).darker(0.03); };
    const std::vector<NamedColor> trial = {
        {"aqua", pastel(94, 251, 255)},     {"pink", pastel(255, 191, 228)},
        {"purple", pastel(200, 114, 255)},  {"yellow", pastel(255, 226, 103)},
        {"green", pastel(167, 254, 116)},   {"red_purple", pastel(255, 64, 250)},
        {"rainbow", pastel(215, 246, 34), true}, {"orange_pink", pastel(255, 196, 175)},
        {"muscat", pastel(217, 255, 109)},  {"blue", pastel(35, 136, 255)},
    };
    for (const auto& c : trial) {
        for (int k = 0; k < 16; ++k) {
            Painter f(kCell, kCell);
            fillFrame(f, c, k);
            out.save(f, "tileAnime", frameName("Trial_tile_anime_", c.name, k));
        }
    }

    // Colour-connect cells and balls; the ball games reuse the cells (with red) and flash them on hits.
    {
        Painter p(kCell, kCell);
        coolEmptyCell(p);
        out.save(p, "game", "GlimConnect_tile_base.png");
    }
    std::vector<NamedColor> glimTiles = trial;
    glimTiles.push_back({"red", pastel(255, 128, 138)});
    for (const auto& c : glimTiles) {
        Painter p(kCell, kCell);
        fullTile(p, c);
        out.save(p, "game", std::string("GlimConnect_tile_") + c.name + ".png");
    }
    const std::vector<NamedColor> balls = {
        {"aqua", Color::rgb(30, 196, 236)},     {"pink", Color::rgb(255, 110, 186)},
        {"purple", Color::rgb(150, 76, 236)},   {"yellow", Color::rgb(255, 196, 30)},
        {"green", Color::rgb(80, 196, 56)},     {"red_purple", Color::rgb(218, 40, 196)},
        {"rainbow", Color::rgb(255, 255, 255), true}, {"orange_pink", Color::rgb(255, 132, 104)},
        {"muscat", Color::rgb(160, 214, 40)},   {"blue", Color::rgb(30, 104, 236)},
    };
    for (const auto& c : balls) {
        Painter p(kCell, kCell);
        coolEmptyCell(p);
        Shapes::ball(p, kCell / 2.0, kCell / 2.0 - 2, 31, c.face, c.rainbow);
        out.save(p, "game", std::string("GlimConnect_ball_") + c.name + ".png");
    }
    const char* flashNames[] = {"aqua", "pink", "purple", "yellow", "green", "red", "blue", "orange_pink", "rainbow"};
    for (const char* name : flashNames) {
        const NamedColor* c = nullptr;
        for (const auto& g : glimTiles)
            if (std::string(g.name) == name) c = &g;
        for (int k = 0; k < 16; ++k) {
            Painter f(kCell, kCell);
            flashFrame(f, *c, k);
            out.save(f, "tileAnime", frameName("GlimConnect_tile_anime_", name, k));
        }
    }
}
