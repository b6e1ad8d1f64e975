/*
 * Draws the small pictures used by animations and saves them as PNG files in one folder of the
 * output set. Every picture has its own block with its own Painter, so canvas, path and clip do
 * not carry over from one to the next. Two helpers supply shapes that several pictures share, a
 * snowflake and a round badge on which the item icons are drawn. Within a picture the order of
 * calls matters, since later fills and strokes cover earlier ones.
 */
#include "PackArt.h"

#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
using art::TextStyle;
namespace pal = art::palette;

namespace {

const char* const kFolder = "animation";

// Adds six arms, the first pointing straight up, each with two pairs of side branches at 45
// degrees. For r = 84 the inner pair starts 37.8 from the centre and is 25.2 long, the outer
// starts at about 60.5 and is 16.8 long. Everything scales with r except the line width, which the
// caller picks.
void snowflake(Painter& p, double cx, double cy, double r, const Color& ink, double width) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 - M_PI / 2;
        double ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (double t : {0.45, 0.72}) {
            double bx = cx + r * t * std::cos(a), by = cy + r * t * std::sin(a);
            double len = r * (t < 0.5 ? 0.3 : 0.2);
            for (double s : {-1.0, 1.0}) {
                double b = a + s * M_PI / 4;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + len * std::cos(b), by + len * std::sin(b));
            }
        }
    }
    // All arms form one path that is stroked once, so half-transparent ink does not get darker
    // where lines cross.
    p.stroke(ink, width);
}

// Background for a 64 x 64 icon, with all positions fixed for that size. The white disc of radius
// 29 under the coloured one of 25 leaves a 4 pixel rim. Call it before drawing the symbol, which
// it would otherwise cover.
void badge(Painter& p, const Color& c) {
    p.softShadow([](cairo_t* m) { cairo_arc(m, 32, 34, 27, 0, 2 * M_PI); }, 0, 2, 5, Color::rgb(0, 0, 0, 0.3));
    p.circle(32, 32, 29);
    p.fill(Color::rgb(255, 255, 255));
    p.circle(32, 32, 25);
    p.fillVertical(c.lighter(0.25), c.darker(0.08), 7, 57);
    // The highlight is a larger offset circle cut to the coloured disc so that it does not touch
    // the rim. Save and restore keep this clip from also cutting the symbol drawn later.
    cairo_save(p.cr());
    p.circle(32, 32, 25);
    cairo_clip(p.cr());
    p.circle(24, 14, 20);
    p.fill(Color::rgb(255, 255, 255, 0.2));
    cairo_restore(p.cr());
}

}  // namespace

void PackArt::generate(art::OutputSet& out) {
    // Clear burst.
    {
        Painter p(440, 440);
        cairo_t* cr = p.cr();
        const double c = 220;
        for (int i = 0; i < 16; ++i) {
            // Sixteen slots of 22.5 degrees. A ray fills 0.8 of half a slot, which is 9 degrees,
            // and leaves a gap of 13.5.
            double a0 = i * 2 * M_PI / 16, a1 = a0 + M_PI / 16 * 0.8;
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + 220 * std::cos(a0), c + 220 * std::sin(a0));
            cairo_line_to(cr, c + 220 * std::cos(a1), c + 220 * std::sin(a1));
            cairo_close_path(cr);
        }
        // The wedges serve as a clip and not as a fill, so one radial gradient runs through all
        // rays and fades to nothing at radius 220, the edge of the canvas.
        cairo_clip(cr);
        p.circle(c, c, 220);
        p.fillRadial(Color::rgb(255, 236, 150, 0.85), Color::rgb(255, 200, 80, 0.0), c, c, 20, 220);
        cairo_reset_clip(cr);
        out.save(p, kFolder, "anime_burst_rays.png");
    }
    {
        Painter p(220, 220);
        p.circle(110, 110, 96);
        // The gold band covers radii 91 to 101 and the white one drawn over it 94 to 98, leaving 3
        // pixels of gold on either side.
        p.stroke(Color::rgb(255, 214, 90, 0.8), 10);
        p.circle(110, 110, 96);
        p.stroke(Color::rgb(255, 255, 255, 0.9), 4);
        out.save(p, kFolder, "anime_ring.png");
    }
    {
        // "CLEAR!" with each letter in a board colour.
        Painter p(500, 170);
        const char* letters[] = {"C", "L", "E", "A", "R", "!"};
        const Color cs[] = {pal::boardAqua, pal::boardPink, pal::boardYellow, pal::boardGreen, pal::boardPurple,
                            Color::rgb(255, 110, 60)};
        TextStyle st;
        st.size = 118;
        st.outlineWidth = 8;
        st.outline = Color::rgb(255, 255, 255);
        st.shadowDy = 7;
        st.shadow = Color::rgb(110, 50, 20, 0.35);
        double widths[6], total = 0;
        // Sums the widths while storing them. A letter advances by its measured width minus 16 for
        // the two outline sides plus 4, so 12 less than measured, which pulls the letters
        // together.
        for (int i = 0; i < 6; ++i) total += widths[i] = p.textWidth(letters[i], st) - 2 * st.outlineWidth + 4;
        // Half of the 500 pixel canvas minus half the total, which centres the word whatever the
        // font's widths are.
        double x = 250 - total / 2;
        for (int i = 0; i < 6; ++i) {
            st.fill = cs[i];
            // Letters alternate between y = 82 and y = 94 for a bouncing line.
            double bob = (i % 2) ? 6 : -6;
            // Text is placed by its centre, so half the advance is added here and the full advance
            // afterwards.
            p.text(letters[i], x + widths[i] / 2, 88 + bob, st);
            x += widths[i];
        }
        out.save(p, kFolder, "anime_clear_logo.png");
    }
    {
        Painter p(48, 48);
        Shapes::sparkle(p, 24, 24, 22, Color::rgb(255, 220, 90));
        out.save(p, kFolder, "anime_sparkle.png");
    }
    const std::pair<const char*, Color> confetti[] = {{"aqua", pal::boardAqua},     {"pink", pal::boardPink},
                                                      {"purple", pal::boardPurple}, {"yellow", pal::boardYellow},
                                                      {"green", pal::boardGreen}};
    // The name becomes part of the file name, so renaming an entry also renames the picture that
    // packs refer to.
    for (const auto& [name, c] : confetti) {
        Painter p(20, 12);
        p.roundedRect(1, 1, 18, 10, 3);
        p.fillVertical(c.lighter(0.25), c, 1, 11);
        out.save(p, kFolder, std::string("anime_confetti_") + name + ".png");
    }

    // Freeze.
    {
        Painter p(200, 200);
        p.circle(100, 100, 92);
        p.fillRadial(Color::rgb(180, 230, 255, 0.55), Color::rgb(180, 230, 255, 0.0), 100, 100, 20, 92);
        // The same flake twice: blue 16 wide, then white 9 wide, which leaves a blue edge of 3.5
        // pixels around the white. In the other order the blue would hide the white.
        snowflake(p, 100, 100, 84, Color::rgb(90, 170, 230), 16);
        snowflake(p, 100, 100, 84, Color::rgb(255, 255, 255), 9);
        out.save(p, kFolder, "anime_snowflake.png");
    }
    {
        Painter p(320, 96);
        TextStyle st;
        st.size = 64;
        st.fill = Color::rgb(120, 200, 255);
        st.outlineWidth = 6;
        st.outline = Color::rgb(255, 255, 255);
        st.shadowDy = 4;
        st.shadow = Color::rgb(20, 80, 150, 0.4);
        p.text("FREEZE!", 160, 48, st);
        out.save(p, kFolder, "anime_freeze_text.png");
    }
    {
        Painter p(28, 28);
        snowflake(p, 14, 14, 12, Color::rgb(255, 255, 255, 0.95), 3);
        out.save(p, kFolder, "anime_snow_small.png");
    }
    {
        Painter p(240, 240);
        p.circle(120, 120, 108);
        // The wide band reaches out to radius 108 + 6 = 114 and stays inside the 120 available.
        p.stroke(Color::rgb(170, 225, 255, 0.7), 12);
        p.circle(120, 120, 108);
        p.stroke(Color::rgb(255, 255, 255, 0.9), 3);
        out.save(p, kFolder, "anime_frost_ring.png");
    }

    // Fire: a soft tongue of flame, round head at the top, long tip below.
    {
        Painter p(32, 64);
        auto tongue = [](double cx, double top, double w, double h) {
            // Captures by value because the returned function runs after tongue has ended, when
            // its parameters are gone.
            return [=](cairo_t* m) {
                double r = w / 2;
                // Starts afresh, or cairo_arc would draw a line from any current point to the
                // start of the arc.
                cairo_new_sub_path(m);
                // The half circle from pi to 2 pi passes over the top because y points down. The
                // two curves then run to the tip at top + h and back up the other side.
                cairo_arc(m, cx, top + r, r, M_PI, 2 * M_PI);
                cairo_curve_to(m, cx + r, top + r + h * 0.3, cx + r * 0.15, top + h * 0.7, cx, top + h);
                cairo_curve_to(m, cx - r * 0.15, top + h * 0.7, cx - r, top + r + h * 0.3, cx - r, top + r);
                cairo_close_path(m);
            };
        };
        // The blurred shapes themselves form the flame, with no offset and no sharp outline. They
        // go from large to small so that the brighter cores end up on top; their tips lie at y =
        // 59, 47 and 31.
        p.softShadow(tongue(16, 5, 22, 54), 0, 0, 5, Color::rgb(255, 90, 30, 0.85));
        p.softShadow(tongue(16, 7, 16, 40), 0, 0, 4, Color::rgb(255, 170, 40, 0.9));
        p.softShadow(tongue(16, 9, 9, 22), 0, 0, 3, Color::rgb(255, 245, 200, 0.95));
        out.save(p, kFolder, "anime_flame.png");
    }
    {
        Painter p(12, 12);
        p.circle(6, 6, 5.5);
        // The colour reaches zero alpha exactly at the circle's radius, so the ember has no hard
        // edge.
        p.fillRadial(Color::rgb(255, 250, 200), Color::rgb(255, 120, 30, 0.0), 6, 6, 0.5, 5.5);
        out.save(p, kFolder, "anime_ember.png");
    }

    // Item icons of the first ball game.
    {
        Painter p(64, 64);
        badge(p, Color::rgb(64, 190, 110));
        TextStyle st;
        st.size = 26;
        st.fill = Color::rgb(255, 255, 255);
        st.shadowDy = 1.5;
        st.shadow = Color::rgb(0, 90, 40, 0.5);
        p.text("+1", 31, 32, st);
        out.save(p, kFolder, "anime_icon_plus.png");
    }
    {
        Painter p(64, 64);
        badge(p, Color::rgb(90, 180, 245));
        snowflake(p, 32, 32, 16, Color::rgb(255, 255, 255), 3.5);
        out.save(p, kFolder, "anime_icon_freeze.png");
    }
    {
        Painter p(64, 64);
        badge(p, Color::rgb(40, 196, 220));
        cairo_t* cr = p.cr();
        for (double a : {-0.6, 0.0, 0.6}) {
            // The angle is measured from straight up, so sine gives x and cosine is subtracted
            // from y. Angle 0 ends at (32, 27), and 0.6 at about (41.6, 30).
            double ex = 32 + 17 * std::sin(a), ey = 44 - 17 * std::cos(a);
            cairo_move_to(cr, 32, 46);
            cairo_line_to(cr, ex, ey);
            p.stroke(Color::rgb(255, 255, 255, 0.7), 2.5);
            p.circle(ex, ey, 5.5);
            p.fill(Color::rgb(255, 255, 255));
        }
        // Drawn after the loop so that it covers the point where the three lines meet.
        p.circle(32, 46, 4);
        p.fill(Color::rgb(255, 255, 255));
        out.save(p, kFolder, "anime_icon_diffuse.png");
    }
    {
        Painter p(64, 64);
        badge(p, Color::rgb(255, 110, 50));
        cairo_t* cr = p.cr();
        // An upright flame: round base, flickering point.
        auto flame = [&](double s, double dy) {
            // Clears any path left behind, so that the second, smaller flame does not include
            // earlier outlines.
            cairo_new_path(cr);
            // All offsets are multiplied by s around the point (32, 32 + dy), so the shape shrinks
            // towards that point. The odd term 44 * s + 32 * (1 - s) below is the same as 32 + 12
            // * s.
            cairo_move_to(cr, 32, 32 + dy - 20 * s);
            cairo_curve_to(cr, 36 + 4 * s, 32 + dy - 10 * s, 44 * s + 32 * (1 - s), 32 + dy - 2 * s, 32 + 12 * s,
                           32 + dy + 8 * s);
            cairo_curve_to(cr, 32 + 12 * s, 32 + dy + 15 * s, 32 + 6 * s, 32 + dy + 19 * s, 32, 32 + dy + 19 * s);
            cairo_curve_to(cr, 32 - 6 * s, 32 + dy + 19 * s, 32 - 12 * s, 32 + dy + 15 * s, 32 - 12 * s,
                           32 + dy + 8 * s);
            cairo_curve_to(cr, 32 - 12 * s, 32 + dy - 2 * s, 32 - 6 * s, 32 + dy - 6 * s, 32 - 4 * s,
                           32 + dy - 12 * s);
            cairo_curve_to(cr, 32 - 1 * s, 32 + dy - 8 * s, 32 + 1 * s, 32 + dy - 14 * s, 32, 32 + dy - 20 * s);
            cairo_close_path(cr);
        };
        flame(1.0, 0);
        p.fill(Color::rgb(255, 255, 255));
        // The inner flame runs from y = 27 to about 48.5, inside the outer one from 12 to 51.
        // Moving it down by 6 keeps it near the base.
        flame(0.55, 6);
        p.fill(Color::rgb(255, 170, 60));
        out.save(p, kFolder, "anime_icon_fire.png");
    }
    {
        Painter p(64, 64);
        badge(p, Color::rgb(150, 110, 240));
        cairo_t* cr = p.cr();
        p.circle(32, 32, 10);
        p.fill(Color::rgb(255, 255, 255));
        for (int i = 0; i < 4; ++i) {
            // Starting at 45 degrees puts the four arrows on the diagonals.
            double a = M_PI / 4 + i * M_PI / 2;
            double ux = std::cos(a), uy = std::sin(a);
            cairo_move_to(cr, 32 + ux * 14, 32 + uy * 14);
            cairo_line_to(cr, 32 + ux * 20, 32 + uy * 20);
            p.stroke(Color::rgb(255, 255, 255), 3);
            // The head has its tip 22 from the centre and its base at 16, 5 to either side along
            // the perpendicular (-uy, ux). The shaft runs from 14 to 20, so its outer end
            // disappears under the head and a gap of 4 remains to the middle disc.
            cairo_move_to(cr, 32 + ux * 22, 32 + uy * 22);
            cairo_line_to(cr, 32 + ux * 16 - uy * 5, 32 + uy * 16 + ux * 5);
            cairo_line_to(cr, 32 + ux * 16 + uy * 5, 32 + uy * 16 - ux * 5);
            cairo_close_path(cr);
            p.fill(Color::rgb(255, 255, 255));
        }
        out.save(p, kFolder, "anime_icon_big.png");
    }
}
