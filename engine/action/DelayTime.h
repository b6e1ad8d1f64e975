/*
 * Lets time pass without touching a node: only a duration is set here.
 */
#pragma once
// Waits.
#include "engine/action/Action.h"
namespace engine {
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};
}  // namespace engine
