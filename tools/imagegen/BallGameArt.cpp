/*
 * Draws the pictures of two ball games with cairo and saves them as PNG files in the "game"
 * folder. generate runs straight through, with helpers for the balls and number plates and a block
 * with its own canvas for each other picture. Coordinates are pixels with y growing downwards, and
 * layers are painted from back to front, so the order of fills and strokes decides what shows.
 * Several sizes and pivots are matched to how the game places the pictures.
 */
#include "BallGameArt.h"

#include <cmath>
#include <cstdio>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
namespace pal = art::palette;

namespace {

const Color kNormalBall = Color::rgb(62, 84, 150);
// Shared by the diffuse ball, its trail and the second game's aqua ball, so a change shows in all
// three.
const Color kAqua = Color::rgb(30, 196, 236);
const Color kPink = Color::rgb(255, 104, 180);

void ballPicture(art::OutputSet& out, const char* name, int size, const Color& c) {
    Painter p(size, size);
    // Leaves one pixel free around the ball for its smoothed edge; size 29 gives a radius of 13.5.
    double r = size / 2.0 - 1;
    p.circle(size / 2.0, size / 2.0, r);
    // The dark disc stays visible as a one-pixel rim, because the shaded disc on top is one pixel
    // smaller in radius.
    p.fill(c.darker(0.3));
    // No contact shadow: these fly in every direction.
    cairo_pattern_t* pat = cairo_pattern_create_radial(size * 0.36, size * 0.32, size * 0.05, size / 2.0,
                                                       size / 2.0, r - 1);
    Color a = c.lighter(0.5), d = c.darker(0.12);
    // The gradient starts at a small circle up and to the left, so the ball looks lit from there:
    // light at the centre, the plain colour at 0.6, darker at the edge.
    cairo_pattern_add_color_stop_rgba(pat, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(pat, 0.6, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(pat, 1, d.r, d.g, d.b, 1);
    p.circle(size / 2.0, size / 2.0, r - 1);
    cairo_set_source(p.cr(), pat);
    cairo_fill(p.cr());
    // cairo_set_source keeps its own reference, so this releases just the one from creation.
    cairo_pattern_destroy(pat);
    p.circle(size * 0.36, size * 0.32, size * 0.12);
    p.fill(Color::rgb(255, 255, 255, 0.8));
    out.save(p, "game", name);
}

void numberPlate(art::OutputSet& out, const char* name, bool round) {
    Painter p(100, 100);
    auto shape = [&](double inset) {
        // The corner radius shrinks with the inset to keep the outlines parallel: inset 5 gives a
        // square 82 wide with radius 19.
        if (round) p.circle(50, 50, 46 - inset);
        else p.roundedRect(4 + inset, 4 + inset, 92 - 2 * inset, 92 - 2 * inset, 24 - inset);
    };
    shape(0);
    p.fill(Color::rgb(0, 0, 0, 0.08));
    shape(2);
    p.fillVertical(Color::rgb(255, 255, 255, 0.96), Color::rgb(246, 246, 250, 0.92), 4, 96);
    shape(5);
    p.stroke(Color::rgb(0, 0, 0, 0.06), 2);
    out.save(p, "game", name);
}

}  // namespace

void BallGameArt::generate(art::OutputSet& out) {
    // First ball game.
    ballPicture(out, "Kurvo_ball_normal.png", 29, kNormalBall);
    // The giant ball is three times as wide; drawn at that size it stays smooth.
    ballPicture(out, "Kurvo_ball_giant.png", 87, kNormalBall);
    ballPicture(out, "Kurvo_ball_diffuse.png", 29, kAqua);
    {
        // Trail behind a diffuse ball: attached above the ball and turned to point backwards.
        Painter p(24, 56);
        cairo_t* cr = p.cr();
        // Runs from the bottom left up to the tip at (12, 0) and down the mirrored right side. The
        // colour is clear at the tip and strongest at the wide end.
        cairo_move_to(cr, 2, 56);
        cairo_curve_to(cr, 2, 30, 9, 8, 12, 0);
        cairo_curve_to(cr, 15, 8, 22, 30, 22, 56);
        cairo_close_path(cr);
        p.fillVertical(kAqua.withAlpha(0.0), kAqua.lighter(0.3).withAlpha(0.75), 0, 56);
        out.save(p, "game", "Kurvo_effect_diffuse.png");
    }
    {
        // A fire ball: the flame's head leads (up), its tongues trail below.
        Painter p(48, 68);
        cairo_t* cr = p.cr();
        const double cx = 24, cy = 34;
        p.circle(cx, cy, 23);
        // The glow reaches zero at radius 23, just inside the 48-pixel canvas, so no hard edge
        // shows.
        p.fillRadial(Color::rgb(255, 200, 80, 0.55), Color::rgb(255, 120, 30, 0.0), cx, cy, 6, 23);
        for (int i = -1; i <= 1; ++i) {
            double x = cx + i * 9;
            cairo_move_to(cr, x - 9, cy + 4);
            // The outer tongues lean outwards by 3 and end 6 higher than the middle one, whose tip
            // at y 67 just fits the height of 68.
            cairo_curve_to(cr, x - 8, cy + 20, x - 2 * i, cy + 26, x + i * 3, cy + 33 - std::abs(i) * 6);
            cairo_curve_to(cr, x + 4, cy + 22, x + 9, cy + 18, x + 9, cy + 4);
            cairo_close_path(cr);
            p.fillVertical(Color::rgb(255, 150, 40, 0.95), Color::rgb(255, 60, 30, 0.0), cy, cy + 33);
        }
        // Painted after the tongues so that the head covers most of their flat tops.
        p.circle(cx, cy, 16);
        p.fillRadial(Color::rgb(255, 250, 210), Color::rgb(255, 110, 30), cx - 3, cy - 4, 2, 16);
        p.circle(cx - 5, cy - 6, 4);
        p.fill(Color::rgb(255, 255, 255, 0.8));
        out.save(p, "game", "Kurvo_ball_fire.png");
    }
    {
        // Warning line: a red dashed rule with a soft glow, blinked by the game.
        Painter p(640, 14);
        cairo_t* cr = p.cr();
        cairo_rectangle(cr, 0, 2, 640, 10);
        p.fillVertical(Color::rgb(255, 60, 60, 0.0), Color::rgb(255, 60, 60, 0.25), 2, 7);
        cairo_rectangle(cr, 0, 7, 640, 5);
        p.fillVertical(Color::rgb(255, 60, 60, 0.25), Color::rgb(255, 60, 60, 0.0), 7, 12);
        // Dashes of 18 with gaps of 10. The last starts at 620 and ends at 638, so none is cut
        // off.
        for (double x = 4; x < 640; x += 28) {
            p.roundedRect(x, 5, 18, 4, 2);
            p.fill(Color::rgb(240, 50, 60));
        }
        out.save(p, "game", "Kurvo_line.png");
    }
    {
        // Launcher: pivot 32 px above the bottom (anchor 0.3478 of 92), tip at the top centre.
        Painter p(60, 92);
        cairo_t* cr = p.cr();
        // Image y runs down while the anchor is measured from the bottom. Changing the height or
        // this 32 moves the turning point, and the game's anchor must follow.
        const double pivotY = 92 - 32;
        cairo_move_to(cr, 30, 2);
        cairo_line_to(cr, 46, 28);
        cairo_line_to(cr, 37, 28);
        cairo_line_to(cr, 37, pivotY);
        cairo_line_to(cr, 23, pivotY);
        cairo_line_to(cr, 23, 28);
        cairo_line_to(cr, 14, 28);
        cairo_close_path(cr);
        // The last argument keeps the path for the fill below. The fill covers the inner half of
        // the stroke and leaves a 1.5-pixel outline.
        p.stroke(pal::navy.darker(0.2), 3, true);
        p.fillVertical(Color::rgb(255, 255, 255), Color::rgb(220, 226, 240), 2, pivotY);
        p.circle(30, pivotY, 24);
        p.fill(pal::navy.darker(0.2));
        // One pixel higher and two smaller in radius than the disc beneath, so the dark rim is 1
        // pixel at the top and 3 at the bottom.
        p.circle(30, pivotY - 1, 22);
        p.fillVertical(pal::navy.lighter(0.25), pal::navy, pivotY - 23, pivotY + 21);
        p.circle(30, pivotY - 1, 9);
        p.fill(Color::rgb(255, 196, 40));
        out.save(p, "game", "Kurvo_lunch_pad.png");
    }
    numberPlate(out, "Kurvo_number_base.png", true);

    // Second ball game.
    ballPicture(out, "Tibbo_ball_pink.png", 42, kPink);
    ballPicture(out, "Tibbo_ball_aqua.png", 42, kAqua);
    numberPlate(out, "number_base.png", false);
    {
        Painter p(75, 75);
        // The darker disc on top leaves a white ring 7 pixels wide.
        p.circle(37.5, 37.5, 35);
        p.fill(Color::rgb(255, 255, 255, 0.9));
        p.circle(37.5, 37.5, 28);
        p.fill(Color::rgb(90, 100, 136));
        out.save(p, "game", "Tibbo_maru.png");
    }
    {
        // Aim arrow, drawn from its bottom middle upwards.
        Painter p(44, 60);
        cairo_t* cr = p.cr();
        cairo_move_to(cr, 22, 2);
        cairo_line_to(cr, 42, 30);
        cairo_line_to(cr, 29, 30);
        cairo_line_to(cr, 29, 58);
        cairo_line_to(cr, 15, 58);
        cairo_line_to(cr, 15, 30);
        cairo_line_to(cr, 2, 30);
        cairo_close_path(cr);
        // Outline first, keeping the path, then the fill over its inner half.
        p.stroke(Color::rgb(255, 255, 255), 3, true);
        p.fillVertical(Color::rgb(120, 130, 170), Color::rgb(80, 90, 126), 2, 58);
        out.save(p, "game", "Tibbo_yajirushi.png");
    }
    {
        Painter p(200, 200);
        Shapes::pointingHand(p, 100, 98, 100);
        out.save(p, "game", "Tibbohand.png");
    }
    // Ring: a blue hoop with a light running round it, 20 frames.
    for (int f = 1; f <= 20; ++f) {
        Painter p(84, 84);
        cairo_t* cr = p.cr();
        const double c = 42;
        p.circle(c, c, 38);
        p.circle(c, c, 25);
        // Two circles in one path give a band with a hole under the even-odd rule. The rule stays
        // set on the context, so it is put back afterwards.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        p.fillVertical(Color::rgb(110, 190, 255), Color::rgb(30, 110, 230), 4, 80);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        p.circle(c, c, 37);
        p.stroke(Color::rgb(255, 255, 255, 0.5), 2);
        p.circle(c, c, 26);
        p.stroke(Color::rgb(20, 80, 190, 0.5), 2);
        // The light starts at the top and moves 18 degrees clockwise per frame; a frame 21 would
        // match frame 1, so the ring loops smoothly.
        double a = (f - 1) * 2 * M_PI / 20 - M_PI / 2;
        for (int k = 0; k < 6; ++k) {
            // Six short arcs trail behind the head, fading from 0.75 to 0.125. Radius 31.5 is the
            // middle of the band, so the 7-pixel stroke stays inside it.
            double ak = a - k * 0.12;
            // cairo_arc would draw a line from a leftover current point.
            cairo_new_path(cr);
            cairo_arc(cr, c, c, 31.5, ak - 0.12, ak);
            p.stroke(Color::rgb(255, 255, 255, 0.75 * (1 - k / 6.0)), 7);
        }
        // One beat per loop: the centre dot has radius 9 on frame 1 and 6 on frame 11.
        double pulse = 0.5 + 0.5 * std::cos((f - 1) * 2 * M_PI / 20);
        p.circle(c, c, 6 + 3 * pulse);
        p.fill(Color::rgb(255, 255, 255, 0.5 + 0.4 * pulse));
        char name[40];
        // Adding 10000 keeps five digits in each name, from 10001 to 10020, so the files sort in
        // frame order.
        std::snprintf(name, sizeof name, "hall_blue_anime_%d.png", 10000 + f);
        out.save(p, "game", name);
    }
}
