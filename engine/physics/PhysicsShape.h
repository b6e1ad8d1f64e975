#pragma once
// One shape of a physics body, in design points relative to the body's node
// anchor. A contact names the two shapes that touched.
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Fixture;

namespace engine {

class PhysicsBody;

class PhysicsShape {
public:
    enum class Type { CIRCLE, BOX, EDGE_BOX };

    PhysicsShape(PhysicsBody* body, Type type, const Size& size, float radius, const Vec2& offset,
                 const PhysicsMaterial& material);

    Type getType() const { return type_; }
    PhysicsBody* getBody() const { return body_; }
    // Circle radius (0 for boxes), at the node's scale when the body was attached.
    float getRadius() const { return radius_; }
    // Box or edge-box size (0 x 0 for circles).
    const Size& getSize() const { return size_; }
    const Vec2& getOffset() const { return offset_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    PhysicsBody* body_;
    Type type_;
    Size size_;
    float radius_;
    Vec2 offset_;
    PhysicsMaterial material_;
    int tag_ = 0;
    std::vector<b2Fixture*> fixtures_;  // one per shape, four for an edge box
};

}  // namespace engine
