#pragma once
// Eases in and out with a rate.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(Action* action, float rate);
    bool init(Action* action, float rate) { rate_ = rate; return ActionEase::init(action); }
    float ease(float t) const override;

private:
    float rate_ = 1.f;
};

}  // namespace engine
