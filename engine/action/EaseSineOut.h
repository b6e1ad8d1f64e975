/*
 * Overrides ease alone, and its result depends on nothing but t.
 */
#pragma once
// Sine ease-out.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(Action* action);
    float ease(float t) const override;
};

}  // namespace engine
