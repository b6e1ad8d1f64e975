#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "art/Color.h"

namespace art {

// How a piece of text is drawn: face, size, fill, optional outline and drop shadow.
struct TextStyle {
    std::string family = "DejaVu Sans";
    bool bold = true;
    double size = 32;
    Color fill = Color::rgb(255, 255, 255);
    double outlineWidth = 0;            // 0: no outline
    Color outline = Color::rgb(0, 0, 0);
    double emboldenWidth = 0;           // extra stroke in the fill colour (faces without a bold cut)
    double shadowDy = 0;                // 0: no shadow
    Color shadow = Color::rgb(0, 0, 0, 0.25);
    double lineHeight = 1.25;           // multiple of size between baselines
};

// One ARGB picture drawn with cairo, with the handful of helpers every asset uses:
// rounded shapes, gradients, soft shadows and centred text.
class Painter {
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Paths (added to the current path; callers fill or stroke them).
    void roundedRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    // A star with `points` tips; rotation in degrees clockwise, 0 = a tip straight up.
    void star(double cx, double cy, double outerR, double innerR, int points = 5,
              double rotationDeg = 0, double roundness = 0.0);

    void setColor(const Color& c);
    void fill(const Color& c);
    void fillPreserve(const Color& c);
    // Fills the current path with a vertical gradient from y0 (top colour) to y1.
    void fillVertical(const Color& top, const Color& bottom, double y0, double y1, bool preserve = false);
    void fillRadial(const Color& inner, const Color& outer, double cx, double cy, double r0, double r1,
                    bool preserve = false);
    void stroke(const Color& c, double width, bool preserve = false);

    // Paints a blurred copy of the shape drawn by `path`, offset by (dx, dy): a soft shadow or glow.
    void softShadow(const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                    const Color& c);

    // Draws text (may hold '\n') centred on (cx, cy) by its ink box.
    void text(const std::string& utf8, double cx, double cy, const TextStyle& style);
    // Draws text with its left edge at x and its ink centred on cy.
    void textLeft(const std::string& utf8, double x, double cy, const TextStyle& style);
    // Width of the widest line's ink box.
    double textWidth(const std::string& utf8, const TextStyle& style);
    // Largest size <= style.size at which the text fits maxWidth.
    double fitSize(const std::string& utf8, const TextStyle& style, double maxWidth);

    void clear();
    bool save(const std::string& path) const;

private:
    void selectFont(const TextStyle& style) const;
    void drawTextAt(const std::string& utf8, double x, double baseline, const TextStyle& style);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace art
