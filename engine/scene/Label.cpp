/*
 * Keeps a label's content size in step with its text, font and dimensions, and queues the text as
 * one draw command. init() resolves the font name and stores the settings, and relayout() measures
 * them; changes to text, size or dimensions measure again. Colour and alignment are read in
 * draw(), so changing them needs no new layout.
 */
#include "engine/scene/Label.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/TextMetrics.h"

namespace engine {

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeRef<Label>(text, fontFile, fontSize, dimensions, h, v, false);
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                          const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeRef<Label>(text, fontName, fontSize, dimensions, h, v, true);
}

RefPtr<Label> Label::create() { return makeRef<Label>(); }

bool Label::init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment h, TextVAlignment v, bool systemFont) {
    fontName_ = font;
    // A font file found through the search folders wins; anything else is a
    // system font name that the backend resolves.
    std::string full = systemFont ? std::string() : FileUtils::getInstance()->fullPathForFilename(font);
    // font_ is what measuring and drawing use; a file not found is passed on by its name.
    font_ = full.empty() ? font : full;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    text_ = text;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& c) { textColor_ = c; }

void Label::setDimensions(float w, float h) {
    dimensions_ = Size(w, h);
    relayout();
}

void Label::relayout() {
    Size measured = TextMetrics::measure(text_, font_, fontSize_, dimensions_.width);
    Size s = measured;
    // A positive dimension replaces the measured one: 200x0 around text measured at 180x48 gives
    // 200x48.
    if (dimensions_.width > 0.f) s.width = dimensions_.width;
    if (dimensions_.height > 0.f) s.height = dimensions_.height;
    setContentSize(s);
}

void Label::draw(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    if (text_.empty() || alpha <= 0.f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text_;
    cmd.font = font_;
    cmd.fontSize = fontSize_;
    cmd.hAlign = static_cast<int>(hAlign_);
    cmd.vAlign = static_cast<int>(vAlign_);
    // The box is the final content size, while wrapWidth is the requested width, the same value
    // relayout() measured with.
    cmd.textBox = size_;
    cmd.wrapWidth = dimensions_.width;
    cmd.transform = t;
    // Products are divided by 255 as integers, so white leaves the other colour as it is, and 200
    // by 128 gives 100. Alpha is rounded: 0.5 of 255 gives 128.
    cmd.color = Color4B(static_cast<uint8_t>(textColor_.r * color.r / 255), static_cast<uint8_t>(textColor_.g * color.g / 255),
                        static_cast<uint8_t>(textColor_.b * color.b / 255),
                        static_cast<uint8_t>(alpha * textColor_.a + 0.5f));
    queue.commands.push_back(std::move(cmd));
}

}  // namespace engine
