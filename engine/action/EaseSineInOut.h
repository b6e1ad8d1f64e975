/*
 * Supplies a stateless curve; the action to be eased is given to create.
 */
#pragma once
// Sine ease-in-out.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
public:
    static RefPtr<EaseSineInOut> create(Action* action);
    float ease(float t) const override;
};

}  // namespace engine
