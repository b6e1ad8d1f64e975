/*
 * Declares the label: the create functions choose between a font file and a system font, and the
 * setters split into two kinds. Those that can change the measured size call relayout() so the
 * content size is current on return; colour and alignment just store a value for the next draw.
 */
#pragma once
// Text in a TTF font file (found through the search folders) or a system font
// name; multi-line, aligned inside its dimensions when those are set.
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// draw() casts these values to int for the draw command, so the numbers must match what reads it.
enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

class Label : public Node {
public:
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                              const Size& dimensions = Size::ZERO,
                                              TextHAlignment h = TextHAlignment::LEFT,
                                              TextVAlignment v = TextVAlignment::TOP);
    static RefPtr<Label> create();
    // Leaves the text empty, so nothing is drawn until setString().
    bool init() override { return true; }
    bool init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
              TextHAlignment h, TextVAlignment v, bool systemFont);
    const char* getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& c);
    Color4B getTextColor() const { return textColor_; }
    // Applies to file fonts too; both kinds share fontSize_.
    void setSystemFontSize(float s) { fontSize_ = s; relayout(); }
    void setTTFConfigFontSize(float s) { setSystemFontSize(s); }
    float getFontSize() const { return fontSize_; }
    void setDimensions(float w, float h);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h) { hAlign_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { hAlign_ = h; vAlign_ = v; }
    void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
    void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    // Resolved font: full path of the file, or the system font name.
    const std::string& getFont() const { return font_; }
    // The name as given, before the search for a file.
    const std::string& getFontName() const { return fontName_; }

    void draw(RenderQueue& queue, const AffineTransform& transform, float alpha, Color3B color) override;

    // The anchor is the centre, so a label grows evenly around its position when its text changes.
    Label() { anchor_ = Vec2::ANCHOR_MIDDLE; cascadeOpacity_ = true; }

private:
    void relayout();
    std::string text_;
    std::string fontName_;
    // Equals fontName_ when no file was looked up or found.
    std::string font_;
    float fontSize_ = 12.f;
    // A width or height of 0 leaves that side to the measured text.
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_{255, 255, 255, 255};
};

}  // namespace engine
