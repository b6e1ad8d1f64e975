#pragma once
// Scales a node by a factor of its scale at the start.
#include "engine/action/ScaleTo.h"
namespace engine {
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float s);
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
protected:
    float byX_ = 1, byY_ = 1;
};
}  // namespace engine
