#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

// A colour with straight (not premultiplied) components in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color rgb(int r8, int g8, int b8, double alpha = 1.0) {
        return Color{r8 / 255.0, g8 / 255.0, b8 / 255.0, alpha};
    }
    static constexpr Color hex(uint32_t rgb24, double alpha = 1.0) {
        return Color{((rgb24 >> 16) & 0xff) / 255.0, ((rgb24 >> 8) & 0xff) / 255.0,
                     (rgb24 & 0xff) / 255.0, alpha};
    }

    Color withAlpha(double alpha) const { return Color{r, g, b, alpha}; }
    // Mixes towards white by t (0 keeps the colour, 1 gives white).
    Color lighter(double t) const { return mix(Color{1, 1, 1, a}, t); }
    // Mixes towards black by t.
    Color darker(double t) const { return mix(Color{0, 0, 0, a}, t); }
    Color mix(const Color& o, double t) const {
        return Color{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // Keeps the hue but pulls the colour towards its own grey by t.
    Color desaturated(double t) const {
        double l = 0.299 * r + 0.587 * g + 0.114 * b;
        return mix(Color{l, l, l, a}, t);
    }
};

}  // namespace art
