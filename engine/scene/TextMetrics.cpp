/*
 * Sizes text through one shared callback when one is set, otherwise walks the UTF-8 bytes and sums
 * estimated glyph widths per line.
 */
#include "engine/scene/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Built on first call, so a measurer set during another file's static initialisation still finds a
// constructed object.
TextMetrics::Measurer& measurer() {
    static TextMetrics::Measurer m;
    return m;
}
}  // namespace

void TextMetrics::setMeasurer(Measurer m) { measurer() = std::move(m); }

Size TextMetrics::measure(const std::string& text, const std::string& font, float size, float maxWidth) {
    if (measurer()) return measurer()(text, font, size, maxWidth);
    // Estimate: Latin glyphs about 0.55 em wide, wide (multi-byte) glyphs 1 em.
    float lineWidth = 0.f, widest = 0.f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0.f;
            ++lines;
            ++i;
            continue;
        }
        // The lead byte gives the UTF-8 length: 0xE3 >> 4 is 14, so three bytes count as one wide
        // glyph.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        float w = size * (len == 1 ? 0.55f : 1.f);
        if (maxWidth > 0.f && lineWidth + w > maxWidth) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0.f;
            ++lines;
        }
        lineWidth += w;
        i += len;
    }
    widest = std::max(widest, lineWidth);
    if (maxWidth > 0.f) widest = std::min(widest, maxWidth);
    // Empty text still counts as one line: size 20 gives width 0 and height 25.
    return Size(std::ceil(widest), std::ceil(size * 1.25f * static_cast<float>(lines)));
}

}  // namespace engine
