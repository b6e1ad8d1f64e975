#pragma once
// Hides the target.
#include "engine/action/Action.h"
namespace engine {
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    void update(float t) override;
};
}  // namespace engine
