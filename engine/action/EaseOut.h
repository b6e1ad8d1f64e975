#pragma once
// Eases out with a rate (t^(1/rate)).
#include "engine/action/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(Action* action, float rate);
    bool init(Action* action, float rate) { rate_ = rate; return ActionEase::init(action); }
    float ease(float t) const override;

private:
    float rate_ = 1.f;
};

}  // namespace engine
