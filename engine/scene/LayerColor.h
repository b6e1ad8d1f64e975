/*
 * Declares a layer that draws its own area, either at a given size or at the visible size.
 */
#pragma once
// A layer filled with one colour.
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    // Sets anchor and size only; colour and opacity stay as they are.
    bool init() override { return Layer::init(); }
    bool init(const Color4B& color, float width, float height);
    const char* getDescription() const override { return "LayerColor"; }
    void draw(RenderQueue& queue, const AffineTransform& transform, float alpha, Color3B color) override;
};

}  // namespace engine
