#pragma once

#include <string>

#include "art/Color.h"
#include "art/Painter.h"

namespace art {

// Drawing pieces shared by several pictures: tiles, balls, stars, sparkles, simple glyphs.
class Shapes {
public:
    // A raised rounded tile: a darker lip at the bottom, a face with a soft top light, optional gloss.
    // With `rainbow` the face is a diagonal rainbow instead of `face`.
    static void tile(Painter& p, double x, double y, double w, double h, const Color& face, double radius,
                     double lip, bool gloss, bool rainbow = false);
    // The light empty cell of a board.
    static void emptyTile(Painter& p, double x, double y, double w, double h, double radius, double lip,
                          const Color& face = Color::rgb(255, 255, 255),
                          const Color& bottom = Color::rgb(246, 244, 240),
                          const Color& lipColor = Color::rgb(222, 216, 207));
    // A glossy ball; `rainbow` paints it in rainbow bands.
    static void ball(Painter& p, double cx, double cy, double r, const Color& c, bool rainbow = false);
    // A gold (or given colour) star with a bevel and a highlight; rotation in degrees clockwise.
    static void star(Painter& p, double cx, double cy, double r, double rotationDeg, const Color& c);
    // A flat star placeholder (an unearned star).
    static void starSlot(Painter& p, double cx, double cy, double r, double rotationDeg, const Color& c);
    // A four-point twinkle.
    static void sparkle(Painter& p, double cx, double cy, double r, const Color& c);
    // A padlock centred on (cx, cy), `h` tall.
    static void padlock(Painter& p, double cx, double cy, double h, const Color& body, const Color& shackle);
    // A pointing hand whose fingertip is at (tipX, tipY), `size` tall.
    static void pointingHand(Painter& p, double tipX, double tipY, double size);
    // Sets a diagonal rainbow gradient as the source over the box.
    static void rainbowSource(Painter& p, double x0, double y0, double x1, double y1, double lighten = 0);
    // A raised button body in the box; `pressed` sinks the face onto its lip. Returns the y of the
    // face's centre, where a label goes.
    static double button(Painter& p, double x, double y, double w, double h, const Color& c, bool pressed,
                         double radius, double lip);
    // The colour-blind mark of kind 0..9 (circle, triangle, diamond, star, square, plus, ring,
    // cross, hourglass, down triangle) as a white shape with a dark outline, `r` its radius.
    static void colourMark(Painter& p, int kind, double cx, double cy, double r);
    // Clips to the tile shape and sweeps a diagonal band of light across it; t in 0..1.
    static void shine(Painter& p, double x, double y, double w, double h, double radius, double t, double alpha);
};

}  // namespace art
