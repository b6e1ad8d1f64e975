#pragma once
// Bounces at the end.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
public:
    static RefPtr<EaseBounceOut> create(Action* action);
    float ease(float t) const override;
};

}  // namespace engine
