/*
 * Fills a rectangle with one colour, stored as the node's own colour and opacity so that visit()
 * combines it with the parents' before draw() runs.
 */
#include "engine/scene/LayerColor.h"

#include "engine/platform/Director.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(const Color4B& c) {
    Size s = Director::getInstance()->getVisibleSize();
    return makeRef<LayerColor>(c, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& c, float w, float h) { return makeRef<LayerColor>(c, w, h); }

bool LayerColor::init(const Color4B& c, float w, float h) {
    Layer::init();
    // Must follow Layer::init(), which sets the size to the visible screen.
    setContentSize(Size(w, h));
    setColor(Color3B(c.r, c.g, c.b));
    setOpacity(c.a);
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    if (alpha <= 0.f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    const Vec2 a = t.apply({0, 0}), b = t.apply({size_.width, 0}), c = t.apply({size_.width, size_.height}),
               d = t.apply({0, size_.height});
    // Two triangles share the diagonal a-c; the corners are transformed one by one, so rotation
    // and scale hold.
    cmd.vertices = {a, b, c, a, c, d};
    cmd.color = Color4B(color, static_cast<uint8_t>(alpha * 255.f + 0.5f));
    queue.commands.push_back(std::move(cmd));
}

}  // namespace engine
