#pragma once
// Removes the target node from its parent (with clean-up).
#include "engine/action/Action.h"
namespace engine {
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    bool init() { return true; }
    void update(float t) override;
};
}  // namespace engine
