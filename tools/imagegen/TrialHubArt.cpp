/*
 * Draws seven pictures with fixed pixel layouts: five square icons, a text label and a badge. Each
 * icon function first calls iconBase for the coloured plate and then paints its scene back to
 * front, so the order of calls is the stacking order. Painter and the raw cairo_t from p.cr() are
 * the same context and share one path, transform and clip. generate() makes a fresh canvas per
 * picture and hands it to OutputSet, which counts failed saves.
 */
#include "TrialHubArt.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
using art::TextStyle;
namespace pal = art::palette;

namespace {

constexpr double kIcon = 360;

// Paints the plate with a 6 px margin, then a faint highlight circle clipped to it.
void iconBase(Painter& p, const Color& top, const Color& bottom) {
    p.roundedRect(6, 6, kIcon - 12, kIcon - 12, 78);
    p.fillVertical(top, bottom, 6, kIcon - 6);
    cairo_save(p.cr());
    // The gradient fill consumed the path, so the same outline is traced again to serve as the
    // clip.
    p.roundedRect(6, 6, kIcon - 12, kIcon - 12, 78);
    cairo_clip(p.cr());
    p.circle(kIcon * 0.25, kIcon * 0.1, kIcon * 0.5);
    p.fill(Color::rgb(255, 255, 255, 0.12));
    // Drops the clip; without this, later drawing in the icon would stay confined to the plate.
    cairo_restore(p.cr());
}

// A grid of cells; returns the centre of cell (c, r).
std::pair<double, double> cellCentre(double x0, double y0, double cell, double gap, int c, int r) {
    // For example x0 = 63, cell = 70, gap = 12 and c = 2 give 63 + 164 + 35 = 262.
    return {x0 + c * (cell + gap) + cell / 2, y0 + r * (cell + gap) + cell / 2};
}

// A 3x3 board with a half-drawn route. The path has nine cells in walking order, but both loops
// stop after eight, so cell (2, 2) stays empty as the next step the hand points at.
void oneStroke(Painter& p) {
    iconBase(p, Color::rgb(120, 220, 250), Color::rgb(40, 150, 230));
    const double cell = 70, gap = 12, x0 = (kIcon - 3 * cell - 2 * gap) / 2, y0 = x0;
    const int path[][2] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {2, 2}};
    cairo_t* cr = p.cr();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto [x, y] = cellCentre(x0, y0, cell, gap, c, r);
            Shapes::emptyTile(p, x - cell / 2, y - cell / 2, cell, cell, 16, 4);
        }
    // On an empty path the first cairo_line_to acts as a move, so no separate start point is
    // needed.
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        auto [x, y] = cellCentre(x0, y0, cell, gap, path[i][0], path[i][1]);
        cairo_line_to(cr, x, y);
    }
    // Stroked before the tiles go on: they are 62 px wide at a pitch of 82, so the line shows just
    // in the 20 px between neighbours.
    p.stroke(Color::rgb(94, 230, 255), 38);
    for (int i = 0; i < 8; ++i) {
        auto [x, y] = cellCentre(x0, y0, cell, gap, path[i][0], path[i][1]);
        Shapes::tile(p, x - cell / 2 + 4, y - cell / 2 + 4, cell - 8, cell - 8, Color::rgb(60, 200, 240), 14, 4, true);
    }
    // White dot on (0, 2), the first cell of the route.
    auto [sx, sy] = cellCentre(x0, y0, cell, gap, 0, 2);
    p.circle(sx, sy - 2, 12);
    p.fill(Color::rgb(255, 255, 255));
    Shapes::pointingHand(p, cellCentre(x0, y0, cell, gap, 2, 2).first, cellCentre(x0, y0, cell, gap, 2, 2).second - 8,
                         84);
}

void blockFit(Painter& p) {
    iconBase(p, Color::rgb(255, 214, 130), Color::rgb(255, 150, 70));
    // Four 60 px cells leave (360 - 240) / 2 = 60 px on either side.
    const double cell = 60, x0 = (kIcon - 4 * cell) / 2, y0 = 80;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            p.roundedRect(x0 + c * cell, y0 + r * cell, cell, cell, 0);
            p.fill(((r + c) % 2) ? Color::rgb(222, 228, 237) : Color::rgb(201, 209, 221));
        }
    // Takes (column, row) cells plus a pixel offset. Blocks are inset by 2 px per side, which
    // leaves 4 px between neighbours. The hovering piece, shifted by (28, 150), has its blocks at
    // y 292 to 348, past the board's end at 320 but still on the plate, which ends at 354.
    auto piece = [&](std::vector<std::pair<int, int>> cells, const Color& c, double dx, double dy) {
        for (auto [cx, cy] : cells)
            Shapes::tile(p, x0 + cx * cell + 2 + dx, y0 + cy * cell + 2 + dy, cell - 4, cell - 4, c, 12, 5, true);
    };
    piece({{0, 0}, {0, 1}, {0, 2}, {1, 2}}, Color::rgb(72, 160, 240), 0, 0);
    piece({{1, 0}, {2, 0}, {3, 0}, {3, 1}}, Color::rgb(255, 122, 112), 0, 0);
    piece({{2, 2}, {3, 2}, {2, 3}, {3, 3}}, Color::rgb(104, 200, 112), 0, 0);
    // The last piece hovers, on its way in.
    piece({{1, 1}, {2, 1}}, Color::rgb(150, 122, 240), 28, 150);
}

void colourConnect(Painter& p) {
    iconBase(p, Color::rgb(140, 120, 250), Color::rgb(90, 70, 200));
    const double cell = 62, gap = 10, x0 = (kIcon - 4 * cell - 3 * gap) / 2, y0 = x0;
    cairo_t* cr = p.cr();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            auto [x, y] = cellCentre(x0, y0, cell, gap, c, r);
            Shapes::emptyTile(p, x - cell / 2, y - cell / 2, cell, cell, 14, 4, Color::rgb(252, 253, 255),
                              Color::rgb(241, 244, 249), Color::rgb(212, 218, 228));
        }
    // One coloured route: cells are (column, row) in drawing order, each next to the one before.
    // The list must not be empty, since its first and last entries are indexed for the end balls.
    struct Line {
        std::vector<std::pair<int, int>> cells;
        Color c;
    };
    const Line lines[] = {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}, Color::rgb(255, 110, 186)},
                          {{{0, 1}, {0, 2}, {0, 3}, {1, 3}}, Color::rgb(255, 196, 30)},
                          {{{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}, Color::rgb(30, 196, 236)}};
    for (const auto& l : lines) {
        cairo_new_path(cr);
        for (auto [c, r] : l.cells) {
            auto [x, y] = cellCentre(x0, y0, cell, gap, c, r);
            cairo_line_to(cr, x, y);
        }
        // The lighter band goes down first, so the full-colour balls cover its two ends.
        p.stroke(l.c.lighter(0.3), 26);
        for (int end : {0, static_cast<int>(l.cells.size()) - 1}) {
            auto [x, y] = cellCentre(x0, y0, cell, gap, l.cells[end].first, l.cells[end].second);
            Shapes::ball(p, x, y, 22, l.c);
        }
    }
}

// Tile centred on (x, y) with n on a white disc. Disc and number share the 2 px upward shift, so
// move them together. Sizes follow s: 76 gives a disc radius of 22.8 and a text size of about 24.
void numberedTile(Painter& p, double x, double y, double s, const Color& c, int n) {
    Shapes::tile(p, x - s / 2, y - s / 2, s, s, c, s * 0.2, 5, true);
    p.circle(x, y - 2, s * 0.3);
    p.fill(Color::rgb(255, 255, 255, 0.92));
    TextStyle t;
    t.size = s * 0.32;
    t.fill = c.darker(0.2);
    p.text(std::to_string(n), x, y - 2, t);
}

void tibbo(Painter& p) {
    iconBase(p, Color::rgb(110, 230, 170), Color::rgb(30, 170, 130));
    numberedTile(p, 100, 100, 76, Color::rgb(255, 128, 138), 5);
    numberedTile(p, 185, 100, 76, Color::rgb(255, 200, 80), 3);
    numberedTile(p, 270, 100, 76, Color::rgb(120, 170, 255), 8);
    numberedTile(p, 142, 185, 76, Color::rgb(190, 140, 255), 2);
    // Aim dots from the ball up to the tiles.
    for (int i = 0; i < 6; ++i) {
        // t runs from 0 to 5/6, so the dots shrink from radius 7 to 4 and fade from 0.9 to 0.4 as
        // they climb from y 292 to 167.
        double t = i / 6.0;
        p.circle(180 + (250 - 180) * t * 0.0 + 40 * t, 292 - 150 * t, 7 - i * 0.6);
        p.fill(Color::rgb(255, 255, 255, 0.9 - i * 0.1));
    }
    // Drawn after the dots, so it covers the lowest one.
    Shapes::ball(p, 180, 300, 22, Color::rgb(255, 110, 186));
}

void kurvo(Painter& p) {
    iconBase(p, Color::rgb(255, 140, 170), Color::rgb(220, 70, 110));
    numberedTile(p, 90, 96, 72, Color::rgb(94, 230, 255), 4);
    numberedTile(p, 180, 96, 72, Color::rgb(255, 226, 103), 9);
    numberedTile(p, 270, 96, 72, Color::rgb(167, 240, 116), 12);
    numberedTile(p, 225, 176, 72, Color::rgb(255, 191, 228), 7);
    cairo_t* cr = p.cr();
    // Launcher tilted right with balls in flight.
    cairo_save(cr);
    // Translate before rotate: the launcher then turns about its own pivot at (180, 300) and not
    // about the icon's corner. With y pointing down, 0.45 radians leans it right by about 26
    // degrees, and the arrow tip (0, -78) lands near (214, 230).
    cairo_translate(cr, 180, 300);
    cairo_rotate(cr, 0.45);
    cairo_move_to(cr, 0, -78);
    cairo_line_to(cr, 20, -44);
    cairo_line_to(cr, 9, -44);
    cairo_line_to(cr, 9, 0);
    cairo_line_to(cr, -9, 0);
    cairo_line_to(cr, -9, -44);
    cairo_line_to(cr, -20, -44);
    cairo_close_path(cr);
    p.fill(Color::rgb(255, 255, 255));
    p.circle(0, 0, 24);
    p.fill(pal::navy);
    p.circle(0, 0, 10);
    p.fill(Color::rgb(255, 255, 255));
    // Ends the tilt, so the balls below are placed in plain icon coordinates. Their step of (18,
    // -34) leans about 28 degrees, close to the launcher's angle.
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) Shapes::ball(p, 236 + i * 18, 196 - i * 34, 11, Color::rgb(60, 80, 140));
}

}  // namespace

void TrialHubArt::generate(art::OutputSet& out) {
    // The order here fixes the file numbers: oneStroke becomes traial_1.png and kurvo
    // traial_5.png. The loop bound must match the table length.
    void (*icons[])(Painter&) = {oneStroke, blockFit, colourConnect, tibbo, kurvo};
    for (int i = 0; i < 5; ++i) {
        Painter p(static_cast<int>(kIcon), static_cast<int>(kIcon));
        icons[i](p);
        char name[32];
        std::snprintf(name, sizeof name, "traial_%d.png", i + 1);
        out.save(p, "game", name);
    }
    {
        Painter p(184, 64);
        // A radius of 28 is half the height of 56, which makes the ends full half circles.
        p.roundedRect(4, 4, 176, 56, 28);
        p.fillVertical(pal::pink.lighter(0.15), pal::pink.darker(0.05), 4, 60);
        TextStyle t;
        t.family = "IPAGothic";
        t.bold = false;
        // The weight comes from a 1.8 px stroke in the fill colour, not from a bold face.
        t.emboldenWidth = 1.8;
        t.size = 30;
        t.fill = Color::rgb(255, 255, 255);
        p.text("おためし", 92, 32, t);
        out.save(p, "game", "label_trial.png");
    }
    {
        // Store badge: a dark rounded plate with a shopping-bag mark.
        Painter p(400, 116);
        // The callback must draw on the mask context it is given, not on p. The shadow goes first
        // and is narrower than the plate: shifted by 3 it ends at y 107, just below the plate's
        // 106, so the visible rim is mostly blur.
        p.softShadow([](cairo_t* m) { cairo_rectangle(m, 16, 14, 368, 90); }, 0, 3, 8, Color::rgb(0, 0, 0, 0.3));
        p.roundedRect(6, 6, 388, 100, 22);
        p.fill(Color::rgb(28, 28, 34));
        p.roundedRect(8, 8, 384, 96, 20);
        p.stroke(Color::rgb(150, 150, 160), 2);
        cairo_t* cr = p.cr();
        p.roundedRect(34, 42, 50, 44, 8);
        p.fillVertical(pal::green.lighter(0.2), pal::green, 42, 86);
        cairo_new_path(cr);
        // From pi to 2 pi is the upper half circle because y points down; it forms the bag's
        // handle, centred on the 50 px wide bag at x 59.
        cairo_arc(cr, 59, 44, 14, M_PI, 2 * M_PI);
        p.stroke(pal::green.lighter(0.2), 5);
        cairo_move_to(cr, 52, 56);
        cairo_line_to(cr, 70, 65);
        cairo_line_to(cr, 52, 74);
        cairo_close_path(cr);
        p.fill(Color::rgb(255, 255, 255));
        TextStyle small;
        small.family = "IPAGothic";
        small.bold = false;
        small.size = 20;
        small.emboldenWidth = 0.6;
        small.fill = Color::rgb(220, 220, 228);
        p.textLeft("ストアで", 104, 38, small);
        // Copies the family and the non-bold setting, so just size, weight and colour need
        // changing.
        TextStyle big = small;
        big.size = 34;
        big.emboldenWidth = 1.6;
        big.fill = Color::rgb(255, 255, 255);
        p.textLeft("ダウンロード", 102, 74, big);
        out.save(p, "game", "googlestoreImage.png");
    }
}
