/*
 * Adds only a curve to ActionEase and keeps no state of its own.
 */
#pragma once
// Sine ease-in.
#include "engine/action/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
public:
    static RefPtr<EaseSineIn> create(Action* action);
    float ease(float t) const override;
};

}  // namespace engine
