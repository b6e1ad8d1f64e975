/*
 * Draws the logo purely from a frame number and saves it as an animation and as part of larger
 * still pictures. drawLogo keeps nothing between calls: the band, tiles, tagline and twinkles each
 * work out their progress from the frame, so frames can be drawn singly and in any order. It
 * paints from back to front over whatever the Painter already holds, which is why the splash and
 * share pictures lay down their backdrop first and then ask for the last frame. The clear banner
 * shares only the palette and does not use drawLogo.
 */
#include "LogoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
using art::TextStyle;
namespace pal = art::palette;

namespace {

const char* const kLetters[] = {"T", "e", "s", "s", "r", "a"};
// Has to match both kLetters and the colour list in letterColor, which are indexed up to kCount -
// 1 without a range check.
constexpr int kCount = 6;

Color letterColor(int i) {
    const Color cs[] = {pal::boardAqua, pal::boardPink, pal::boardYellow, pal::boardGreen, pal::boardPurple,
                        Color::rgb(255, 110, 60)};
    return cs[i];
}

// Runs from 0 at t = 0 to 1 at t = 1, but peaks at about 1.1 near t = 0.58, so a tile grows
// slightly too large and then settles.
double easeOutBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

void LogoArt::drawLogo(Painter& p, double cx, double cy, double scale, int frame) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    const double tile = 84, gap = 8;
    // 6 * 84 + 5 * 8 = 544 units, so the row spans -272 to 272 and leaves 28 units free on each
    // side of the 600-wide title picture.
    const double rowW = kCount * tile + (kCount - 1) * gap;
    const double x0 = -rowW / 2, ty = -42 - tile / 2;  // tiles' top
    // Progress of tile i from 0 to 1: it starts at frame 2 + 4.5 * i and takes 9 frames. Tile 0
    // runs from frame 2 to 11 and tile 5 from 24.5 to 33.5, so neighbours overlap by half.
    auto appear = [&](int i) { return clamp01((frame - (2 + 4.5 * i)) / 9.0); };

    // The path band behind the tiles grows from the first tile to the newest one.
    double reach = -1;
    // reach is the band's end counted in tiles, and the last tile that has begun decides it. The
    // factor 1.6 brings the band to a tile's centre before that tile is full size. At frame 7 tile
    // 1 has progress 0.5 / 9, giving reach 0.09, the first value that is not negative, so the band
    // shows from then on.
    for (int i = 0; i < kCount; ++i)
        if (appear(i) > 0) reach = i + std::min(1.0, appear(i) * 1.6) - 1;
    if (reach >= 0) {
        double xa = x0 + tile / 2, xb = x0 + tile / 2 + reach * (tile + gap);
        // The gradient spans the whole row, not just the part drawn so far, so the colours stay
        // under their tiles while the band grows.
        cairo_pattern_t* pat = cairo_pattern_create_linear(x0, 0, x0 + rowW, 0);
        for (int i = 0; i < kCount; ++i) {
            Color c = letterColor(i);
            cairo_pattern_add_color_stop_rgba(pat, (i + 0.5) / kCount, c.r, c.g, c.b, 1);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, xa, ty + tile / 2);
        cairo_line_to(cr, std::max(xa + 0.01, xb), ty + tile / 2);
        cairo_set_source(cr, pat);
        cairo_set_line_width(cr, tile * 0.62);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_pattern_destroy(pat);
    }

    // The lettered tiles pop in one after another.
    TextStyle letter;
    letter.size = 62;
    letter.fill = Color::rgb(255, 255, 255);
    letter.shadowDy = 3;
    for (int i = 0; i < kCount; ++i) {
        double a = appear(i);
        // Not only a shortcut: the scale for progress 0 would be 0, and cairo puts a context with
        // such a matrix into an error state in which it ignores all further drawing.
        if (a <= 0) continue;
        double s = std::max(0.0, easeOutBack(a));
        double drop = (1 - a) * -36;
        double tx = x0 + i * (tile + gap) + tile / 2;
        cairo_save(cr);
        // The origin moves to the tile's centre before scaling, so the tile grows from its middle
        // while it falls the last 36 units into place.
        cairo_translate(cr, tx, ty + tile / 2 + drop);
        cairo_scale(cr, s, s);
        // Soft shadow under the tile.
        cairo_save(cr);
        p.roundedRect(-tile / 2 + 3, -tile / 2 + 8, tile - 6, tile - 4, 20);
        p.fill(Color::rgb(80, 40, 10, 0.12 * a));
        cairo_restore(cr);
        Shapes::tile(p, -tile / 2, -tile / 2, tile, tile, letterColor(i), 20, 6, true);
        letter.shadow = letterColor(i).darker(0.45).withAlpha(0.6);
        p.text(kLetters[i], 0, -5, letter);
        // A shine runs across each tile in turn near the end.
        double st = (frame - (44 + 2.2 * i)) / 8.0;
        if (st > 0 && st < 1) Shapes::shine(p, -tile / 2, -tile / 2, tile, tile - 6, 20, st, 0.7);
        cairo_restore(cr);
    }

    // Tagline.
    double tagA = clamp01((frame - 32) / 10.0);
    if (tagA > 0) {
        TextStyle tag;
        tag.size = 26;
        tag.fill = pal::brown.withAlpha(tagA);
        p.text("COLOR  FILL  PUZZLE", 0, 62 + (1 - tagA) * 12, tag);
    }

    // Twinkles while the shine passes.
    const double sp[][3] = {{-250, -95, 42}, {268, -70, 45}, {-60, -102, 48}, {150, 30, 51}, {-200, 40, 53}};
    for (const auto& s : sp) {
        double t = (frame - s[2]) / 7.0;
        if (t <= 0 || t >= 1) continue;
        double r = 16 * std::sin(M_PI * t);
        Shapes::sparkle(p, s[0], s[1], r, Color::rgb(255, 214, 90, 0.95));
    }
    cairo_restore(cr);
}

void LogoArt::generate(art::OutputSet& out) {
    for (int f = 0; f < kFrames; ++f) {
        Painter p(600, 240);
        drawLogo(p, 300, 120, 1.0, f);
        char name[32];
        std::snprintf(name, sizeof name, "title_00%02d.png", f);
        out.save(p, "titleAnimation", name);
    }

    // Backdrop shared by the splash and the share picture: warm light with drifting cells.
    auto backdrop = [](Painter& p, double w, double h, double cell) {
        cairo_rectangle(p.cr(), 0, 0, w, h);
        p.fillVertical(Color::rgb(255, 252, 246), Color::rgb(252, 236, 222), 0, h);
        const Color cs[] = {pal::boardAqua, pal::boardPink, pal::boardPurple, pal::boardYellow, pal::boardGreen};
        // The seed is fixed and starts again on each call, so every run gives the same picture,
        // and both backdrops get the same arrangement stretched to their own size. Adding or
        // reordering a rnd() call moves all the cells that follow.
        unsigned seed = 7;
        auto rnd = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return ((seed >> 16) & 0x7fff) / 32767.0;
        };
        for (int i = 0; i < 26; ++i) {
            double x = rnd() * w, y = rnd() * h, s = cell * (0.5 + rnd() * 0.7);
            double rot = (rnd() - 0.5) * 0.8;
            cairo_save(p.cr());
            cairo_translate(p.cr(), x, y);
            cairo_rotate(p.cr(), rot);
            p.roundedRect(-s / 2, -s / 2, s, s, s * 0.24);
            p.fill(cs[i % 5].withAlpha(0.13));
            cairo_restore(p.cr());
        }
    };
    {
        Painter p(640, 1136);
        backdrop(p, 640, 1136, 90);
        drawLogo(p, 320, 520, 1.0, kFrames - 1);
        out.save(p, "TOP", "splash_640_1136.png");
    }
    {
        Painter p(1200, 630);
        backdrop(p, 1200, 630, 120);
        drawLogo(p, 600, 270, 1.6, kFrames - 1);
        TextStyle t;
        t.family = "IPAGothic";
        t.bold = false;
        t.emboldenWidth = 2;
        t.size = 44;
        t.fill = pal::brown;
        p.text("同じ色でつないで、全部のマスをうめよう！", 600, 520, t);
        out.save(p, "result", "SNSImage.png");
    }
    {
        // Clear banner of the clear screen.
        Painter p(560, 180);
        TextStyle small;
        small.size = 34;
        small.fill = pal::brown;
        p.text("STAGE", 280, 36, small);
        TextStyle big;
        big.size = 104;
        big.fill = Color::rgb(255, 170, 30);
        big.outlineWidth = 7;
        big.outline = Color::rgb(255, 255, 255);
        big.shadowDy = 6;
        big.shadow = Color::rgb(150, 70, 20, 0.45);
        p.text("CLEAR!", 280, 118, big);
        // Gradient over the letters' face: paint again clipped to the glyphs.
        cairo_t* cr = p.cr();
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 104);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "CLEAR!", &e);
        cairo_new_path(cr);
        cairo_move_to(cr, 280 - e.x_bearing - e.width / 2, 118 - e.y_bearing - e.height / 2);
        cairo_text_path(cr, "CLEAR!");
        p.fillVertical(Color::rgb(255, 214, 70), Color::rgb(255, 122, 30), 118 - e.height / 2, 118 + e.height / 2);
        for (double x : {40.0, 520.0}) Shapes::sparkle(p, x, 70, 18, Color::rgb(255, 200, 60));
        out.save(p, "result", "result_clear.png");
    }
}
