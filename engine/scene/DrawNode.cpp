#include "engine/scene/DrawNode.h"

#include <cmath>

#include "engine/scene/RenderQueue.h"

namespace engine {

namespace {
constexpr int kCapSegments = 16;
constexpr float kPi = 3.14159265358979f;

// A convex outline as triangles fanned from its first point: neighbouring triangles share
// their edges exactly, so the rasteriser leaves no pinholes between them.
void addConvex(std::vector<Vec2>& tris, const std::vector<Vec2>& outline) {
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        tris.push_back(outline[0]);
        tris.push_back(outline[i]);
        tris.push_back(outline[i + 1]);
    }
}

// Points of an arc from a0 to a1 (radians, inclusive) around c.
void addArc(std::vector<Vec2>& out, const Vec2& c, float r, float a0, float a1, int segs) {
    for (int i = 0; i <= segs; ++i) {
        const float t = a0 + (a1 - a0) * i / segs;
        out.push_back(c + Vec2(std::cos(t), std::sin(t)) * r);
    }
}
}  // namespace

RefPtr<DrawNode> DrawNode::create(float w) { return makeRef<DrawNode>(w); }

void DrawNode::drawSegment(const Vec2& a, const Vec2& b, float radius, const Color4F& color) {
    Shape s;
    s.color = color;
    Vec2 d = b - a;
    float len = d.length();
    float ang = len > 0.f ? std::atan2(d.y, d.x) : 0.f;
    // Two caps fanned from their own first points and the box between them, built from the
    // very same corner points: edges meet exactly (no T-junctions, so no pinholes) and every
    // triangle stays small (the software rasteriser walks each triangle's bounding box).
    std::vector<Vec2> capB, capA;
    addArc(capB, b, radius, ang - kPi / 2, ang + kPi / 2, kCapSegments);
    addArc(capA, a, radius, ang + kPi / 2, ang + 3 * kPi / 2, kCapSegments);
    addConvex(s.triangles, capB);
    addConvex(s.triangles, capA);
    if (len > 0.f) {
        const Vec2 &b0 = capB.front(), &b1 = capB.back(), &a0 = capA.front(), &a1 = capA.back();
        s.triangles.insert(s.triangles.end(), {b0, b1, a0, b0, a0, a1});
    }
    shapes_.push_back(std::move(s));
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    Shape s;
    s.color = color;
    std::vector<Vec2> outline;
    addArc(outline, pos, radius, 0.f, 2 * kPi, 2 * kCapSegments);
    outline.pop_back();  // the same point as the first one
    addConvex(s.triangles, outline);
    shapes_.push_back(std::move(s));
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& e, const Color4F& color) {
    Shape s;
    s.color = color;
    s.triangles = {o, Vec2(e.x, o.y), e, o, e, Vec2(o.x, e.y)};
    shapes_.push_back(std::move(s));
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& pts, const Color4F& color) {
    if (pts.size() < 3) return;
    Shape s;
    s.color = color;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        s.triangles.push_back(pts[0]);
        s.triangles.push_back(pts[i]);
        s.triangles.push_back(pts[i + 1]);
    }
    shapes_.push_back(std::move(s));
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, lineWidth_ * 0.5f, color);
}

void DrawNode::draw(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    if (alpha <= 0.f) return;
    for (const Shape& s : shapes_) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Triangles;
        cmd.vertices.reserve(s.triangles.size());
        for (const Vec2& p : s.triangles) cmd.vertices.push_back(t.apply(p));
        cmd.color = Color4B(static_cast<uint8_t>(s.color.r * color.r), static_cast<uint8_t>(s.color.g * color.g),
                            static_cast<uint8_t>(s.color.b * color.b),
                            static_cast<uint8_t>(s.color.a * alpha * 255.f + 0.5f));
        queue.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
