#pragma once
// Rotates a node by an angle (degrees clockwise).
#include "engine/action/Action.h"
namespace engine {
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float delta);
    bool init(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float start_ = 0, delta_ = 0;
};
}  // namespace engine
