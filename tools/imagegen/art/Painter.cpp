/*
 * Wraps a cairo image surface and its context as a small drawing canvas. Shape methods append to
 * the current path, and the fill and stroke methods paint that path and clear it unless asked to
 * preserve it. Text is measured by its ink, turned into glyph paths and painted in layers. Shadows
 * are drawn on a separate alpha mask, blurred there and then laid onto the canvas in one colour.
 * Font, line width and source colour stay set on the context between calls.
 */
#include "art/Painter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace art {

namespace {

// Returns at least one entry: an empty string gives one empty line, which text() relies on when it
// reads the first and last extents. A trailing newline adds an empty last line.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : s) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    lines.push_back(cur);
    return lines;
}

// Three box blurs approximate a gaussian; runs on an A8 surface in place.
void boxBlurA8(cairo_surface_t* s, int radius) {
    // A radius of 0 leaves the mask sharp.
    if (radius <= 0) return;
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s);
    int h = cairo_image_surface_get_height(s);
    // Rows are stepped by stride, which can be larger than the width because cairo pads them.
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> tmp(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            int sum = 0;
            // Fills the window around x = 0; indices outside the row repeat the edge pixel.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[x] = sum / (2 * radius + 1);
                // Slides the window by one pixel, adding the one that enters and removing the one
                // that leaves, so the cost per pixel does not grow with the radius. With radius 1
                // the row 0, 0, 255, 0 becomes 0, 85, 85, 85.
                sum += row[std::clamp(x + radius + 1, 0, w - 1)] - row[std::clamp(x - radius, 0, w - 1)];
            }
            // Results wait in tmp until the row is done, because the sliding sum still needs the
            // old value of pixels already passed.
            for (int x = 0; x < w; ++x) row[x] = static_cast<unsigned char>(tmp[x]);
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += data[std::clamp(y, 0, h - 1) * stride + x];
            for (int y = 0; y < h; ++y) {
                tmp[y] = sum / (2 * radius + 1);
                sum += data[std::clamp(y + radius + 1, 0, h - 1) * stride + x] -
                       data[std::clamp(y - radius, 0, h - 1) * stride + x];
            }
            for (int y = 0; y < h; ++y) data[y * stride + x] = static_cast<unsigned char>(tmp[y]);
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

// The context is created from surface_, so the class must declare surface_ before cr_.
Painter::Painter(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    // With hinting off, glyph metrics are not rounded to whole pixels, which keeps measured text
    // consistent across sizes.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
    // Round joins keep thick outlines from spiking at sharp glyph corners.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Painter::~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Painter::roundedRect(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: 176 x 56
    // with radius 100 uses 28.
    r = std::min({r, w / 2, h / 2});
    // Starts a new sub-path; otherwise cairo_arc would draw a line from the previous point. The
    // straight edges come from cairo joining one arc to the next.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Painter::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Painter::star(double cx, double cy, double outerR, double innerR, int points, double rotationDeg,
                   double roundness) {
    int n = points * 2;
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < n; ++i) {
        // The -90 degrees put the first tip at the top. Vertices alternate outer and inner: five
        // points give ten, 36 degrees apart.
        double ang = (rotationDeg - 90.0) * M_PI / 180.0 + i * M_PI / points;
        double r = (i % 2 == 0) ? outerR : innerR;
        v.emplace_back(cx + r * std::cos(ang), cy + r * std::sin(ang));
    }
    cairo_new_sub_path(cr_);
    if (roundness <= 0) {
        for (int i = 0; i < n; ++i) cairo_line_to(cr_, v[i].first, v[i].second);
        cairo_close_path(cr_);
        return;
    }
    // Rounded tips: cut each corner at `roundness` of its edges and bridge with a curve.
    auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
        return std::make_pair(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
    };
    for (int i = 0; i < n; ++i) {
        auto prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
        // Corners are cut on both edges: 0.25 on a 40 px edge starts the curve 10 px from the
        // corner. Above 0.5 the cuts of neighbouring corners would cross.
        auto a = lerp(cur, prev, roundness);
        auto b = lerp(cur, next, roundness);
        if (i == 0) cairo_move_to(cr_, a.first, a.second);
        else cairo_line_to(cr_, a.first, a.second);
        // Both control points sit on the original corner, which pulls the curve towards it without
        // reaching it.
        cairo_curve_to(cr_, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
    }
    cairo_close_path(cr_);
}

// Cairo takes straight alpha here, as Color stores it, so nothing is premultiplied.
void Painter::setColor(const Color& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Painter::fill(const Color& c) {
    setColor(c);
    cairo_fill(cr_);
}

void Painter::fillPreserve(const Color& c) {
    setColor(c);
    cairo_fill_preserve(cr_);
}

// y0 and y1 place the gradient independently of the path; beyond them the end colours continue.
void Painter::fillVertical(const Color& top, const Color& bottom, double y0, double y1, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (preserve) cairo_fill_preserve(cr_);
    else cairo_fill(cr_);
    // The context holds its own reference to the pattern, so ours can be released.
    cairo_pattern_destroy(p);
}

void Painter::fillRadial(const Color& inner, const Color& outer, double cx, double cy, double r0, double r1,
                         bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    if (preserve) cairo_fill_preserve(cr_);
    else cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// The width is centred on the path, so half of it falls on either side.
void Painter::stroke(const Color& c, double width, bool preserve) {
    setColor(c);
    cairo_set_line_width(cr_, width);
    if (preserve) cairo_stroke_preserve(cr_);
    else cairo_stroke(cr_);
}

// The callback describes the shape in canvas coordinates on the mask's context. The mask is as
// large as the canvas, so anything shifted past the edge is lost. The current path of cr_ is left
// alone.
void Painter::softShadow(const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                         const Color& c) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    cairo_t* m = cairo_create(mask);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_BEST);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Half the blur, rounded, is the box radius: 8 gives 4, while anything below 1 gives 0 and a
    // hard edge.
    boxBlurA8(mask, static_cast<int>(std::lround(blur / 2.0)));
    cairo_save(cr_);
    setColor(c);
    // Paints the colour through the mask, so the mask's coverage multiplies the colour's alpha.
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

// Must run before measuring or drawing, since both use the font currently set on cr_.
void Painter::selectFont(const TextStyle& style) const {
    cairo_select_font_face(cr_, style.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, style.size);
}

void Painter::drawTextAt(const std::string& utf8, double x, double baseline, const TextStyle& style) {
    // Builds the glyph outlines afresh for each layer, because the previous layer consumed them.
    auto path = [&](double ox, double oy) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, x + ox, baseline + oy);
        cairo_text_path(cr_, utf8.c_str());
    };
    if (style.shadowDy != 0) {
        path(0, style.shadowDy);
        setColor(style.shadow);
        if (style.outlineWidth > 0 || style.emboldenWidth > 0) {
            // Widens the shadow to match the larger of outline and emboldening; the factor 2 is
            // there because half the stroke falls inside the glyph.
            cairo_set_line_width(cr_, 2 * std::max(style.outlineWidth, style.emboldenWidth / 2));
            cairo_stroke_preserve(cr_);
        }
        cairo_fill(cr_);
    }
    if (style.outlineWidth > 0) {
        path(0, 0);
        // Outline 3 with emboldening 2 strokes 8, or 4 px outwards; the emboldened fill then
        // covers 1 of them, leaving the requested 3 visible.
        stroke(style.outline, 2 * style.outlineWidth + style.emboldenWidth);
    }
    path(0, 0);
    setColor(style.fill);
    if (style.emboldenWidth > 0) {
        cairo_set_line_width(cr_, style.emboldenWidth);
        cairo_stroke_preserve(cr_);
    }
    cairo_fill(cr_);
}

void Painter::text(const std::string& utf8, double cx, double cy, const TextStyle& style) {
    selectFont(style);
    auto lines = splitLines(utf8);
    double step = style.size * style.lineHeight;
    // Centre the block of lines: each line centred by its ink, the block by its first and last ink.
    std::vector<cairo_text_extents_t> ext(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) cairo_text_extents(cr_, lines[i].c_str(), &ext[i]);
    double top = ext.front().y_bearing;
    double bottom = (lines.size() - 1) * step + ext.back().y_bearing + ext.back().height;
    // Several lines use font metrics instead of ink, so the block does not shift with the letters
    // in its first and last lines.
    if (lines.size() > 1) {
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        top = -fe.ascent * 0.78;
        bottom = (lines.size() - 1) * step + fe.descent * 0.2;
    }
    // A single line with ink from -20 to 4 around its baseline gets cy + 8, which puts the ink
    // from cy - 12 to cy + 12.
    double baseline0 = cy - (top + bottom) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = cx - ext[i].x_bearing - ext[i].width / 2;
        drawTextAt(lines[i], x, baseline0 + i * step, style);
    }
}

// x is the left edge of the ink, not the pen position. The string is not split, so it has to be a
// single line.
void Painter::textLeft(const std::string& utf8, double x, double cy, const TextStyle& style) {
    selectFont(style);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, utf8.c_str(), &e);
    drawTextAt(utf8, x - e.x_bearing, cy - e.y_bearing - e.height / 2, style);
}

double Painter::textWidth(const std::string& utf8, const TextStyle& style) {
    selectFont(style);
    double w = 0;
    for (const auto& line : splitLines(utf8)) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, line.c_str(), &e);
        w = std::max(w, e.width);
    }
    // Adds what the strokes put on both sides: outline 3 and emboldening 2 add 8.
    return w + 2 * style.outlineWidth + style.emboldenWidth;
}

// Lowers the size in steps of 1 until the widest line fits. It stops once the size is 6 or less,
// so very long text can still be wider than maxWidth. The caller's style is not changed.
double Painter::fitSize(const std::string& utf8, const TextStyle& style, double maxWidth) {
    TextStyle s = style;
    while (s.size > 6 && textWidth(utf8, s) > maxWidth) s.size -= 1;
    return s.size;
}

void Painter::clear() {
    cairo_save(cr_);
    // CLEAR makes pixels transparent, where painting a transparent colour normally would change
    // nothing. The restore brings the usual operator back.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool Painter::save(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace art
