#pragma once
// Makes the target visible.
#include "engine/action/Action.h"
namespace engine {
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    void update(float t) override;
};
}  // namespace engine
