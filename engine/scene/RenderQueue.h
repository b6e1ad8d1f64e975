#pragma once
// What one frame draws, in order: textured quads, text, and coloured triangles.
// Nodes fill it in core code; a backend turns it into pixels.
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Types.h"

namespace engine {

struct DrawCommand {
    enum class Kind { Image, Text, Triangles };
    Kind kind = Kind::Image;
    // Image: file (full path) and source rectangle in image pixels (top-left origin);
    // quad corners in design space (bl, br, tr, tl).
    std::string image;
    Rect source;
    Vec2 corners[4];
    Color4B color;  // tint and opacity
    bool flipX = false, flipY = false;
    // Text: rendered by the backend into an image of `textBox` design pixels,
    // placed with `transform` (maps the box's local space, origin bottom-left).
    std::string text;
    std::string font;  // full path of a font file, or a system font name
    float fontSize = 0.f;
    int hAlign = 0;  // 0 left, 1 centre, 2 right
    int vAlign = 0;  // 0 top, 1 centre, 2 bottom
    Size textBox;
    float wrapWidth = 0.f;  // design units; 0 = break lines only at new-line characters
    AffineTransform transform;
    // Triangles: vertex triples in design space, one colour each.
    std::vector<Vec2> vertices;
};

// A cross-fade between two screens: commands [begin, split) draw the outgoing one and
// [split, end) the incoming one, both at their own opacity. Each side is drawn whole as an
// opaque picture, and the two pictures are mixed, the incoming one weighing `weight`
// (0..1); commands after `end` draw on top, those before it are hidden.
struct ScreenFade {
    bool active = false;
    size_t begin = 0, split = 0, end = 0;
    float weight = 0.f;
};

class RenderQueue {
public:
    std::vector<DrawCommand> commands;
    // Multiplies every drawn opacity (a cross-fade inside another one).
    float globalAlpha = 1.f;
    ScreenFade fade;
    void clear() {
        commands.clear();
        globalAlpha = 1.f;
        fade = ScreenFade{};
    }
};

}  // namespace engine
