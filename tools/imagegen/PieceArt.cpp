/*
 * Renders every piece of a fixed catalogue through the frames of a flip, and the board cells in
 * two shades, all into one folder. A piece's position in the catalogue is its type, which selects
 * the shape, the colour and the number in the file name, so inserting or reordering entries
 * renames pictures. generate sizes each picture from the piece's bounding box, and drawPiece works
 * out the same height again to turn the catalogue's upward y into cairo's downward y; the two have
 * to agree. Type 0 is treated apart: grey, dotted and drawn only at rest.
 */
#include "PieceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;

namespace {

// Piece catalogue at rotation 0: cells (x, y) with y upwards, and the bounding box.
struct Piece {
    // Size in cells. It has to enclose every entry of cells, as the picture's size and the flip
    // order are both taken from it.
    int w, h;
    std::vector<std::pair<int, int>> cells;
};

const std::vector<Piece>& catalogue() {
    static const std::vector<Piece> c = {
        {1, 1, {{0, 0}}},
        {1, 1, {{0, 0}}},
        {2, 2, {{0, 0}, {0, 1}, {1, 1}}},
        {1, 2, {{0, 0}, {0, 1}}},
        {3, 1, {{0, 0}, {1, 0}, {2, 0}}},
        {2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}}},
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}}},
        {3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}}},
        {2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}}},
        {3, 3, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}}},
        {3, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        {4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {3, 2, {{0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {3, 3, {{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}},
        {3, 3, {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
        {3, 3, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
        {3, 3, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}}},
        {4, 2, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {3, 4, {{0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}}},
        {4, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}}},
        {4, 3, {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {4, 3, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {4, 3, {{0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
        {4, 3, {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}},
        {4, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {4, 2, {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}}},
        {4, 4, {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        {3, 4, {{0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 3}}},
    };
    return c;
}

constexpr int kUnit = 60;  // piece cell at scale 1
// Has to stay half of kUnit: pictures are made one cell larger than the piece, and this splits
// that cell evenly between opposite sides.
constexpr int kMargin = 30;  // half a cell of border on every side

Color pieceColor(int type) {
    static const Color colors[] = {
        Color::rgb(255, 122, 112), Color::rgb(255, 166, 72),  Color::rgb(246, 200, 56),  Color::rgb(104, 200, 112),
        Color::rgb(52, 192, 182),  Color::rgb(72, 160, 240),  Color::rgb(150, 122, 240), Color::rgb(244, 122, 190),
    };
    if (type == 0) return Color::rgb(176, 181, 192);
    // 3 and 8 have no common factor, so eight types in a row get eight different colours: types 1,
    // 2 and 3 take entries 3, 6 and 1. The cycle then repeats, and type 9 looks like type 1.
    return colors[(type * 3) % 8];
}

// Frame f of 0..8 of the flip: the cells turn over one after another along the piece's diagonal;
// frames 0 and 8 are the piece at rest.
void drawPiece(Painter& p, int type, int frame) {
    const Piece& pc = catalogue()[type];
    const int imgH = (pc.h + 1) * kUnit;
    const Color base = pieceColor(type);
    // Gives the top-left corner of a cell in picture pixels. For a piece 2 cells high imgH is 180,
    // so the lower cell (y = 0) starts at 180 - 30 - 60 = 90 and the upper one at 30.
    auto cellBox = [&](int x, int y, double& bx, double& by) {
        bx = kMargin + kUnit * x;
        by = imgH - kMargin - kUnit * (y + 1);
    };
    // pc.h - 1 - y counts rows from the top, so the sum is the number of steps from the top-left
    // corner, and maxSum belongs to the cell that turns last.
    int maxSum = 0;
    for (auto [x, y] : pc.cells) maxSum = std::max(maxSum, x + (pc.h - 1 - y));
    auto phase = [&](int x, int y) {
        // The delay grows from 0 at the top-left corner to 3 frames at the farthest cell, and each
        // turn takes 5, so the last one ends exactly at frame 8. A row of three cells gets delays
        // 0, 1.5 and 3. A single cell has maxSum 0 and must skip the division.
        double delay = maxSum > 0 ? 3.0 * (x + (pc.h - 1 - y)) / maxSum : 0;
        return std::clamp((frame - delay) / 5.0, 0.0, 1.0);
    };
    // Shadow of the whole piece, drawn in the border; it narrows with each turning cell.
    p.softShadow([&](cairo_t* m) {
        for (auto [x, y] : pc.cells) {
            double bx, by;
            cellBox(x, y, bx, by);
            // Follows the same cosine as the tile below, with the same floor of 6 percent, so
            // shadow and tile narrow together and neither reaches zero width.
            double w = (kUnit - 8) * std::max(std::abs(std::cos(M_PI * phase(x, y))), 0.06);
            cairo_new_sub_path(m);
            cairo_rectangle(m, bx + kUnit / 2.0 - w / 2, by + 4, w, kUnit - 8);
        }
    }, 0, 4, 10, Color::rgb(60, 40, 20, 0.28));
    for (auto [x, y] : pc.cells) {
        double bx, by;
        cellBox(x, y, bx, by);
        double t = phase(x, y);
        double sx = std::abs(std::cos(M_PI * t));
        // The lighter face shows only in the second half of the turn. At t = 1 the base colour
        // returns, which makes frame 8 equal to frame 0.
        bool back = t > 0.5 && t < 1.0;
        Color face = back ? base.lighter(0.35) : base;
        double inset = 2;
        // A resting tile is 56 wide and shrinks to 3.36 at half turn; x0 keeps it centred, so it
        // seems to spin about its vertical axis.
        double w = (kUnit - 2 * inset) * std::max(sx, 0.06);
        double x0 = bx + kUnit / 2.0 - w / 2;
        Shapes::tile(p, x0, by + inset, w, kUnit - 2 * inset, face, 12 * std::max(sx, 0.3), 5, true);
        if (type == 0) {
            // Fixed cells read as pegged stones, not as pieces.
            p.circle(bx + kUnit / 2.0, by + kUnit / 2.0 - 2, 7);
            p.fill(base.darker(0.18));
        }
        // The white sheen follows a sine, strongest at half turn with alpha 0.35 and gone at both
        // ends, so resting frames are left unchanged.
        if (t > 0 && t < 1) {
            p.roundedRect(x0, by + inset, w, kUnit - 2 * inset, 12 * std::max(sx, 0.3));
            p.fill(Color::rgb(255, 255, 255, 0.35 * std::sin(M_PI * t)));
        }
    }
}

// Board cell, 50 points; kind 1..4 round the top-left, top-right, bottom-left, bottom-right corner.
void drawBoardCell(Painter& p, int kind, bool light) {
    const double s = 50, r = 14;
    Color c = light ? Color::rgb(222, 228, 237) : Color::rgb(201, 209, 221);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // At most one radius is set. Kind 5 matches none of the tests and gives a plain square cell.
    double tl = kind == 1 ? r : 0, tr = kind == 2 ? r : 0, bl = kind == 3 ? r : 0, br = kind == 4 ? r : 0;
    cairo_move_to(cr, tl, 0);
    cairo_line_to(cr, s - tr, 0);
    // The outline runs clockwise from the top-left, and each arc begins where the line before it
    // stopped. With y pointing down, -M_PI / 2 is the top of the circle and 0 its right side.
    if (tr > 0) cairo_arc(cr, s - tr, tr, tr, -M_PI / 2, 0);
    cairo_line_to(cr, s, s - br);
    if (br > 0) cairo_arc(cr, s - br, s - br, br, 0, M_PI / 2);
    cairo_line_to(cr, bl, s);
    if (bl > 0) cairo_arc(cr, bl, s - bl, bl, M_PI / 2, M_PI);
    cairo_line_to(cr, 0, tl);
    if (tl > 0) cairo_arc(cr, tl, tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    p.fillVertical(c.lighter(0.15), c, 0, s, true);
    cairo_new_path(cr);
    // A faint inner dot marks the cell centre on an empty board.
    p.circle(s / 2, s / 2, 3);
    p.fill(c.darker(0.08));
}

}  // namespace

void PieceArt::generate(art::OutputSet& out) {
    const auto& cat = catalogue();
    for (int type = 0; type < static_cast<int>(cat.size()); ++type) {
        const Piece& pc = cat[type];
        // Type 0 starts at 8 and so gets a single picture, while the other types get nine,
        // numbered 0 to 8.
        for (int frame = (type == 0 ? 8 : 0); frame <= 8; ++frame) {
            Painter p((pc.w + 1) * kUnit, (pc.h + 1) * kUnit);
            drawPiece(p, type, frame);
            char name[64];
            // Type 3 at frame 5 becomes block_anime_03_anime_10005.png.
            std::snprintf(name, sizeof name, "block_anime_%02d_anime_100%02d.png", type, frame);
            out.save(p, "Block", name);
        }
    }
    for (int kind = 1; kind <= 5; ++kind) {
        for (bool light : {false, true}) {
            Painter p(50, 50);
            drawBoardCell(p, kind, light);
            char name[64];
            std::snprintf(name, sizeof name, "PutInBlock_tile_%s_%d.png", light ? "lightgray" : "gray", kind);
            out.save(p, "Block", name);
        }
    }
}
