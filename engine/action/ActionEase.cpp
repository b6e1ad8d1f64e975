/*
 * Runs an inner action through its update alone, under this wrapper's own clock.
 */
#include "engine/action/ActionEase.h"

namespace engine {

bool ActionEase::init(Action* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The end bypasses ease, so the inner action finishes at exactly 1 whatever the curve returns.
void ActionEase::update(float t) { inner_->update(t >= 1.f ? 1.f : ease(t)); }

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
