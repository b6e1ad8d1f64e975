/*
 * Builds pictures in layers, back to front, on the cairo context of the Painter passed in: shadow,
 * darker base, face, then highlights. A layer adds a path and fills or strokes it, which empties
 * the path unless the call preserves it, so an outline needed twice is usually built twice.
 * Ellipses are unit circles drawn under a temporary scale; cairo stores path points already
 * transformed, so the shape outlives the cairo_restore. Clips and transforms sit between
 * cairo_save and cairo_restore so that they end with the layer that needs them.
 */
#include "art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace art {

// Leaves the gradient set as the context's source and paints nothing itself, so the caller must
// fill before any other call replaces the source.
void Shapes::rainbowSource(Painter& p, double x0, double y0, double x1, double y1, double lighten) {
    static const Color stops[] = {Color::rgb(255, 90, 110), Color::rgb(255, 170, 60), Color::rgb(250, 225, 70),
                                  Color::rgb(90, 210, 110), Color::rgb(60, 170, 250), Color::rgb(170, 100, 245)};
    cairo_pattern_t* pat = cairo_pattern_create_linear(x0, y0, x1, y1);
    const int n = sizeof(stops) / sizeof(stops[0]);
    for (int i = 0; i < n; ++i) {
        Color c = stops[i].lighter(lighten);
        // Six stops are spaced evenly over 0..1 by dividing by n - 1: 0, 0.2, 0.4 and so on to 1.
        // The cast to double prevents integer division, which would put all but the last stop at
        // 0.
        cairo_pattern_add_color_stop_rgba(pat, double(i) / (n - 1), c.r, c.g, c.b, 1);
    }
    cairo_set_source(p.cr(), pat);
    // The context holds its own reference to the pattern after cairo_set_source, so ours can be
    // released at once.
    cairo_pattern_destroy(pat);
}

void Shapes::tile(Painter& p, double x, double y, double w, double h, const Color& face, double radius,
                  double lip, bool gloss, bool rainbow) {
    cairo_t* cr = p.cr();
    // Lip: the whole shape in a deeper shade; the face sits on top, `lip` shorter.
    p.roundedRect(x, y, w, h, radius);
    if (rainbow) {
        rainbowSource(p, x, y, x + w, y + h, 0.0);
        cairo_fill(cr);
        // cairo_fill consumed the outline, so it is added again for the 18% black veil that turns
        // the rainbow into a lip shade.
        p.roundedRect(x, y, w, h, radius);
        p.fill(Color::rgb(0, 0, 0, 0.18));
    } else {
        p.fill(face.darker(0.18));
    }
    p.roundedRect(x, y, w, h - lip, radius);
    if (rainbow) {
        // The path is not part of the state that cairo_save keeps. The preserved outline therefore
        // survives the restore and takes the white gradient below, while the rainbow source is
        // dropped.
        cairo_save(cr);
        rainbowSource(p, x, y, x + w, y + h, 0.15);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        p.fillVertical(Color::rgb(255, 255, 255, 0.35), Color::rgb(255, 255, 255, 0.0), y, y + h * 0.7);
    } else {
        p.fillVertical(face.lighter(0.28), face, y, y + h - lip);
    }
    if (gloss) {
        // A soft highlight over the upper part of the face.
        cairo_save(cr);
        p.roundedRect(x, y, w, h - lip, radius);
        cairo_clip(cr);
        double inset = w * 0.07;
        // The highlight is inset by 7% of the width at the sides and half that at the top. With w
        // = 100, h = 100 and lip = 8 it is 86 wide, starts 3.5 below the top and is 92 * 0.46 =
        // 42.3 tall, fading to nothing at its lower edge.
        p.roundedRect(x + inset, y + inset * 0.5, w - 2 * inset, (h - lip) * 0.46, radius * 0.8);
        p.fillVertical(Color::rgb(255, 255, 255, 0.30), Color::rgb(255, 255, 255, 0.0), y + inset * 0.5,
                       y + inset * 0.5 + (h - lip) * 0.46);
        cairo_restore(cr);
    }
}

void Shapes::emptyTile(Painter& p, double x, double y, double w, double h, double radius, double lip,
                       const Color& face, const Color& bottom, const Color& lipColor) {
    p.roundedRect(x, y, w, h, radius);
    p.fill(lipColor);
    p.roundedRect(x, y, w, h - lip, radius);
    p.fillVertical(face, bottom, y, y + h - lip);
    // A hairline just inside the edge keeps white cells visible on a light background.
    p.roundedRect(x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius - 0.75);
    // A stroke is centred on its path, so the 0.75 inset puts the outer edge of this 1.5 wide line
    // exactly on the tile's boundary. It runs round the full height, lip included.
    p.stroke(lipColor.withAlpha(0.55), 1.5);
}

void Shapes::ball(Painter& p, double cx, double cy, double r, const Color& c, bool rainbow) {
    cairo_t* cr = p.cr();
    // Contact shadow under the ball.
    p.softShadow([&](cairo_t* m) {
        cairo_new_sub_path(m);
        cairo_save(m);
        // The flattened ellipse spans cy + 0.5r to cy + 1.06r. The ball painted next hides nearly
        // all of it, leaving a sliver and the blur showing below.
        cairo_translate(m, cx, cy + r * 0.78);
        cairo_scale(m, r * 0.85, r * 0.28);
        cairo_arc(m, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(m);
    }, 0, 0, r * 0.3, Color::rgb(0, 0, 0, 0.22));
    p.circle(cx, cy, r);
    if (rainbow) {
        rainbowSource(p, cx - r, cy - r, cx + r, cy + r, 0.0);
        cairo_fill(cr);
    } else {
        // The gradient's small start circle sits up and to the left, where the light comes from.
        // Its far edge is about 0.53r + 0.1r = 0.63r from the centre, inside the outer circle, so
        // the gradient covers the whole disc without gaps.
        cairo_pattern_t* pat = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
        Color a = c.lighter(0.45), b = c, d = c.darker(0.22);
        cairo_pattern_add_color_stop_rgba(pat, 0, a.r, a.g, a.b, 1);
        cairo_pattern_add_color_stop_rgba(pat, 0.55, b.r, b.g, b.b, 1);
        cairo_pattern_add_color_stop_rgba(pat, 1, d.r, d.g, d.b, 1);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
    }
    if (rainbow) {
        // Shade the rainbow like a sphere.
        p.circle(cx, cy, r);
        cairo_pattern_t* pat = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
        // White fades out by 0.6 of the way and black grows to 20% at the rim, so the rainbow
        // bands keep their hue in between.
        cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(pat, 0.6, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(pat, 1, 0, 0, 0, 0.2);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
    }
    // Specular highlight.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.42);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, r * 0.38, r * 0.22);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The transform is undone before the fill; otherwise it would also act on whatever is drawn
    // next.
    cairo_restore(cr);
    p.fill(Color::rgb(255, 255, 255, 0.7));
}

void Shapes::star(Painter& p, double cx, double cy, double r, double rotationDeg, const Color& c) {
    cairo_t* cr = p.cr();
    p.softShadow([&](cairo_t* m) {
        int n = 10;
        cairo_new_sub_path(m);
        for (int i = 0; i < n; ++i) {
            // Ten corners, 36 degrees apart, alternate between r and r / 2. Subtracting 90 degrees
            // puts corner 0, a tip, straight up when the rotation is 0.
            double ang = (rotationDeg - 90.0) * M_PI / 180.0 + i * M_PI / 5;
            double rr = (i % 2 == 0) ? r : r * 0.5;
            cairo_line_to(m, cx + rr * std::cos(ang), cy + rr * std::sin(ang));
        }
        cairo_close_path(m);
    }, 0, r * 0.08, r * 0.16, Color::rgb(120, 60, 0, 0.35));
    // Outer rim.
    p.star(cx, cy, r, r * 0.5, 5, rotationDeg, 0.12);
    p.fill(c.darker(0.25));
    // Face.
    p.star(cx, cy, r * 0.86, r * 0.43, 5, rotationDeg, 0.12);
    p.fillVertical(c.lighter(0.35), c, cy - r, cy + r);
    // Bevel: the facets that face the light are lighter.
    for (int i = 0; i < 5; ++i) {
        // Each triangle joins the centre, a tip and the notch 36 degrees clockwise of it. Only
        // that half of each arm is tinted; the other half keeps the plain face gradient.
        double a0 = (rotationDeg - 90.0) * M_PI / 180.0 + i * 2 * M_PI / 5;
        double a1 = a0 + M_PI / 5;
        double tipx = cx + r * 0.86 * std::cos(a0), tipy = cy + r * 0.86 * std::sin(a0);
        double inx = cx + r * 0.43 * std::cos(a1), iny = cy + r * 0.43 * std::sin(a1);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, tipx, tipy);
        cairo_line_to(cr, inx, iny);
        cairo_close_path(cr);
        // The facet's middle direction is compared with the upper left: the cosine is positive
        // within 90 degrees of it and gives white, otherwise brown, with the strength following
        // its size. Unrotated, the top facet gives cos(63 deg) = 0.45 and white at alpha 0.08; the
        // next gives cos(135 deg) = -0.71 and brown at alpha 0.085.
        double facing = std::cos(a0 + M_PI / 10 + M_PI * 0.75);
        p.fill(facing > 0 ? Color::rgb(255, 255, 255, 0.18 * facing) : Color::rgb(120, 50, 0, -0.12 * facing));
    }
    // Small shine.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.2, cy - r * 0.3);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.16, r * 0.08);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    p.fill(Color::rgb(255, 255, 255, 0.75));
}

// Uses the same radii and roundness as star(), so a slot and a star drawn with equal arguments
// share one outline.
void Shapes::starSlot(Painter& p, double cx, double cy, double r, double rotationDeg, const Color& c) {
    p.star(cx, cy, r, r * 0.5, 5, rotationDeg, 0.12);
    p.fill(c);
    p.star(cx, cy, r * 0.86, r * 0.43, 5, rotationDeg, 0.12);
    p.fill(c.lighter(0.35));
}

void Shapes::sparkle(Painter& p, double cx, double cy, double r, const Color& c) {
    cairo_t* cr = p.cr();
    cairo_new_sub_path(cr);
    // A small k keeps the curves' control points near the centre, which bends the sides inward.
    // With r = 100 the first side runs from (0, -100) to (100, 0) with controls at (5.4, -18) and
    // (18, -5.4), relative to the centre.
    double k = r * 0.18;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - r);
    cairo_close_path(cr);
    p.fill(c);
    p.circle(cx, cy, r * 0.22);
    p.fill(Color::rgb(255, 255, 255, 0.9));
}

void Shapes::padlock(Painter& p, double cx, double cy, double h, const Color& body, const Color& shackle) {
    cairo_t* cr = p.cr();
    double bw = h * 0.78, bh = h * 0.56;
    // The body's bottom edge lies at cy + h / 2 and its top at cy - 0.06h; the shackle is measured
    // upward from there.
    double bx = cx - bw / 2, by = cy + h / 2 - bh;
    // Shackle: a thick arch above the body.
    double sr = bw * 0.3;
    cairo_new_path(cr);
    // The legs end 2 units inside the body, which is painted later and hides their ends.
    cairo_move_to(cr, cx - sr, by + 2);
    cairo_line_to(cr, cx - sr, by - h * 0.16);
    cairo_arc(cr, cx, by - h * 0.16, sr, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + sr, by + 2);
    // The wider stroke goes first: the 3 extra units leave a 1.5 unit dark edge on each side of
    // the lighter stroke that follows.
    p.stroke(shackle.darker(0.2), h * 0.14 + 3);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - sr, by + 2);
    cairo_line_to(cr, cx - sr, by - h * 0.16);
    cairo_arc(cr, cx, by - h * 0.16, sr, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + sr, by + 2);
    p.stroke(shackle, h * 0.14);
    // Body.
    p.roundedRect(bx, by, bw, bh, h * 0.1);
    p.fill(body.darker(0.25));
    p.roundedRect(bx, by, bw, bh - h * 0.05, h * 0.1);
    p.fillVertical(body.lighter(0.3), body, by, by + bh);
    // Keyhole.
    p.circle(cx, by + bh * 0.42, bh * 0.13);
    p.fill(body.darker(0.55));
    cairo_move_to(cr, cx - bh * 0.06, by + bh * 0.45);
    cairo_line_to(cr, cx + bh * 0.06, by + bh * 0.45);
    cairo_line_to(cr, cx + bh * 0.09, by + bh * 0.72);
    cairo_line_to(cr, cx - bh * 0.09, by + bh * 0.72);
    cairo_close_path(cr);
    p.fill(body.darker(0.55));
}

void Shapes::pointingHand(Painter& p, double tipX, double tipY, double size) {
    cairo_t* cr = p.cr();
    const Color skin = Color::rgb(255, 226, 200);
    const Color line = Color::rgb(109, 38, 15);
    const double s = size;
    const double fw = s * 0.19;  // finger width
    // Each entry only adds one part's path. Keeping them in a list lets the shadow, outline and
    // fill passes run over identical geometry.
    std::vector<std::function<void()>> parts;
    // Index finger.
    parts.push_back([&] { p.roundedRect(tipX - fw / 2, tipY, fw, s * 0.56, fw / 2); });
    // Folded fingers.
    for (int i = 0; i < 3; ++i) {
        double x = tipX + fw / 2 - s * 0.02 + i * s * 0.15;
        // x is captured by value because it goes out of scope at the end of each loop turn, long
        // before the closure runs.
        parts.push_back([&, x] { p.roundedRect(x, tipY + s * 0.36, s * 0.17, s * 0.26, s * 0.085); });
    }
    // Palm.
    parts.push_back([&] { p.roundedRect(tipX - fw / 2, tipY + s * 0.44, s * 0.62, s * 0.42, s * 0.14); });
    // Thumb.
    parts.push_back([&] {
        cairo_save(cr);
        cairo_translate(cr, tipX - fw * 0.55, tipY + s * 0.58);
        cairo_rotate(cr, -0.7);
        cairo_scale(cr, s * 0.2, s * 0.09);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring here, before the caller strokes, keeps the pen round. Under the uneven scale
        // the outline would come out thicker in one direction.
        cairo_restore(cr);
    });
    const double lw = s * 0.045;
    // Shadow: the outline once more, offset and faint.
    cairo_save(cr);
    cairo_translate(cr, s * 0.04, s * 0.05);
    for (auto& part : parts) {
        part();
        p.stroke(Color::rgb(0, 0, 0, 0.12), lw * 2.5, true);
        p.fill(Color::rgb(0, 0, 0, 0.12));
    }
    cairo_restore(cr);
    // All parts are outlined before any is filled. The fills then cover the lines where parts
    // overlap, as well as the inner half of each stroke, leaving one contour around the whole
    // hand.
    for (auto& part : parts) {
        part();
        p.stroke(line, lw);
    }
    for (auto& part : parts) {
        part();
        // Every part shares the same gradient range, so the shading runs on across their joins.
        p.fillVertical(skin.lighter(0.3), skin, tipY, tipY + s * 0.9);
    }
    // Knuckle creases and a nail.
    p.roundedRect(tipX - fw * 0.3, tipY + s * 0.03, fw * 0.6, s * 0.1, fw * 0.25);
    p.fill(Color::rgb(255, 245, 238));
    // Cuff.
    p.roundedRect(tipX - fw / 2 - s * 0.02, tipY + s * 0.84, s * 0.66, s * 0.14, s * 0.04);
    p.stroke(line, lw, true);
    p.fill(Color::rgb(90, 170, 240));
}

// The outer box is the same in both states; pressing moves the top edge and the face down. With h
// = 60 and lip = 8 the face is 52 tall: raised it spans y to y + 52 and returns y + 26, pressed it
// spans y + 6 to y + 58 and returns y + 32.
double Shapes::button(Painter& p, double x, double y, double w, double h, const Color& c, bool pressed,
                      double radius, double lip) {
    cairo_t* cr = p.cr();
    // Two units of lip stay visible when pressed, so lip is expected to be at least 2.
    const double sink = pressed ? lip - 2 : 0;
    p.softShadow([&](cairo_t* m) {
        cairo_new_sub_path(m);
        // Capping the radius at half the height keeps the corner arcs from overlapping on low
        // buttons.
        double r = std::min(radius, h / 2);
        cairo_arc(m, x + w - r, y + 3 + r, r, -M_PI / 2, 0);
        cairo_arc(m, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(m, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(m, x + r, y + 3 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(m);
    }, 0, pressed ? 1 : 3, pressed ? 4 : 7, Color::rgb(40, 20, 0, pressed ? 0.18 : 0.26));
    Color face = pressed ? c.darker(0.1) : c;
    // Lip.
    p.roundedRect(x, y + sink, w, h - sink, radius);
    p.fill(c.darker(0.24));
    // Face with a soft top light and a thin bright rim.
    p.roundedRect(x, y + sink, w, h - lip, radius);
    p.fillVertical(face.lighter(0.22), face.darker(0.02), y + sink, y + sink + h - lip);
    cairo_save(cr);
    p.roundedRect(x, y + sink, w, h - lip, radius);
    cairo_clip(cr);
    double gh = (h - lip) * 0.48;
    // The lower bound keeps the corner radius positive when the button's own radius is 4 or less.
    p.roundedRect(x + 4, y + sink + 3, w - 8, gh, std::max(2.0, radius - 4));
    p.fillVertical(Color::rgb(255, 255, 255, pressed ? 0.16 : 0.26), Color::rgb(255, 255, 255, 0.0), y + sink + 3,
                   y + sink + 3 + gh);
    cairo_restore(cr);
    p.roundedRect(x + 1, y + sink + 1, w - 2, h - lip - 2, std::max(1.0, radius - 1));
    p.stroke(Color::rgb(255, 255, 255, 0.35), 1.5);
    return y + sink + (h - lip) / 2;
}

void Shapes::shine(Painter& p, double x, double y, double w, double h, double radius, double t, double alpha) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    p.roundedRect(x, y, w, h, radius);
    cairo_clip(cr);
    // A band perpendicular to the diagonal travels from the top-left corner to the bottom-right one.
    double d = (w + h) / 2 * (t * 1.6 - 0.3);
    double bw = (w + h) * 0.16;
    cairo_pattern_t* pat = cairo_pattern_create_linear(x + d - bw, y + d - bw, x + d + bw, y + d + bw);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.5, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pat);
    // Painting the whole clip is enough: past its end stops the gradient continues with their
    // alpha of 0, so only the band shows.
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

}  // namespace art

namespace art {

// The switch only builds a path; the shared code after it outlines and fills every kind alike. Any
// kind outside 0..8 takes the default, a triangle pointing down.
void Shapes::colourMark(Painter& p, int kind, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    auto polygon = [&](int n, double startDeg, double radius) {
        for (int i = 0; i < n; ++i) {
            const double a = (startDeg + 360.0 * i / n) * M_PI / 180.0;
            // Angles run clockwise from straight up, so polygon(4, 0, r) visits top, right, bottom
            // and left.
            const double x = cx + radius * std::sin(a), y = cy - radius * std::cos(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
    // len and thick are half extents: the bar is 2 * len long, centred on (cx, cy).
    auto bar = [&](double angleDeg, double len, double thick) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angleDeg * M_PI / 180.0);
        cairo_rectangle(cr, -len, -thick, 2 * len, 2 * thick);
        cairo_restore(cr);
    };
    switch (kind) {
        case 0: p.circle(cx, cy, r * 0.82); break;
        case 1: polygon(3, 0, r * 1.05); break;
        case 2: polygon(4, 0, r); break;
        case 3: p.star(cx, cy, r, r * 0.45, 5, 0, 0.1); break;
        case 4: cairo_rectangle(cr, cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44); break;
        case 5:
            bar(0, r * 0.9, r * 0.3);
            bar(90, r * 0.9, r * 0.3);
            break;
        case 6:
            p.circle(cx, cy, r * 0.86);
            cairo_new_sub_path(cr);
            // The inner circle runs backwards so that its winding cancels the outer one. The new
            // sub-path prevents a line from joining the two.
            cairo_arc_negative(cr, cx, cy, r * 0.42, 2 * M_PI, 0);
            break;
        case 7:
            bar(45, r * 0.95, r * 0.28);
            bar(-45, r * 0.95, r * 0.28);
            break;
        case 8:
            // An hourglass: two triangles tip to tip.
            cairo_move_to(cr, cx - r * 0.8, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.8, cy - r * 0.9);
            // Going from top right to bottom left crosses the shape at its centre. The two halves
            // wind in opposite directions, but both counts are nonzero, so both are filled.
            cairo_line_to(cr, cx - r * 0.8, cy + r * 0.9);
            cairo_line_to(cr, cx + r * 0.8, cy + r * 0.9);
            cairo_close_path(cr);
            break;
        default: polygon(3, 180, r * 1.05); break;
    }
    // Nonzero winding joins the bars of the plus and the cross; the ring keeps its hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    p.stroke(Color::rgb(40, 36, 48, 0.85), r * 0.36, true);
    // The white fill goes over the stroke and hides its inner half, leaving an outline 0.18r wide
    // outside the shape. The copied path belongs to this function and must be destroyed here.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    p.fill(Color::rgb(255, 255, 255));
    cairo_path_destroy(path);
}

}  // namespace art
