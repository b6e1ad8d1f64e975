#pragma once
// Moves a node to a position.
#include "engine/action/Action.h"
#include "engine/base/Types.h"
namespace engine {
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& to);
    bool init(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 from_, to_;
};
}  // namespace engine
