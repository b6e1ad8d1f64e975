#pragma once
// Measures text for labels. The window backend installs a real measurer (the
// font engine); without one an estimate from the font size is used.
#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class TextMetrics {
public:
    // font: full path of a font file or a system font name; maxWidth 0 = no wrapping.
    using Measurer = std::function<Size(const std::string& text, const std::string& font, float size, float maxWidth)>;
    static void setMeasurer(Measurer m);
    static Size measure(const std::string& text, const std::string& font, float size, float maxWidth);
};

}  // namespace engine
