#pragma once
// Vector drawing: thick segments with round ends, dots, rectangles, polygons.
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create(float defaultLineWidth = 2.f);
    bool init() override { return true; }
    bool init(float defaultLineWidth) { lineWidth_ = defaultLineWidth; return true; }
    const char* getDescription() const override { return "DrawNode"; }

    // A segment `radius` wide on each side of the line, with round caps.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void clear() { shapes_.clear(); }
    size_t getShapeCount() const { return shapes_.size(); }
    float getLineWidth() const { return lineWidth_; }

    struct Shape {
        std::vector<Vec2> triangles;  // in node space
        Color4F color;
    };
    const std::vector<Shape>& getShapes() const { return shapes_; }

    void draw(RenderQueue& queue, const AffineTransform& transform, float alpha, Color3B color) override;

private:
    std::vector<Shape> shapes_;
    float lineWidth_ = 2.f;
};

}  // namespace engine
