#pragma once
// Eases in with a rate (t^rate).
#include "engine/action/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(Action* action, float rate);
    bool init(Action* action, float rate) { rate_ = rate; return ActionEase::init(action); }
    float ease(float t) const override;

private:
    float rate_ = 1.f;
};

}  // namespace engine
