#pragma once
// Moves a node by an offset.
#include "engine/action/Action.h"
#include "engine/base/Types.h"
namespace engine {
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 delta_, start_, previous_;
};
}  // namespace engine
