/*
 * Keeps time for interval actions: step adds up frame times and turns them into progress for
 * update, and partProgress places a moment within one part of a longer action.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = ActionInterval::timeEpsilon;
}  // namespace

double ActionInterval::partProgress(double now, double start, double length) {
    if (now + kEpsilon < start) return -1.0;
    // Must come before the division; a part without length has ended as soon as it begins.
    if (length <= 0.0) return 1.0;
    const double local = (now - start) / length;
    return local + kEpsilon >= 1.0 ? 1.0 : std::max(local, 0.0);
}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstStep_ = true;
}

float ActionInterval::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    double t = duration_ > 0.f ? elapsed_ / duration_ : 1.0;
    if (elapsed_ + kEpsilon >= duration_) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
    // A 0.5 s action that has reached 0.6 s hands back 0.1 s.
    const double left = elapsed_ - duration_;
    return left > kEpsilon ? static_cast<float>(left) : 0.f;
}

// Without firstStep_, a zero-length action would be done before update ever ran.
bool ActionInterval::isDone() const { return !firstStep_ && elapsed_ + kEpsilon >= duration_; }

}  // namespace engine
