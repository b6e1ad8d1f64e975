#pragma once
// Overshoots a little, then settles.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    static RefPtr<EaseBackOut> create(Action* action);
    float ease(float t) const override;
};

}  // namespace engine
