#pragma once
// Rotates a node to an angle (degrees clockwise) along the shorter way.
#include "engine/action/Action.h"
namespace engine {
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float start_ = 0, diff_ = 0, to_ = 0;
};
}  // namespace engine
