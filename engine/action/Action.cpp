#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times summed in double still miss exact sums by a hair; treat a
// hair as done so 30 steps of 1/60 finish a 0.5 s action on frame 30.
constexpr double kEpsilon = 1e-5;
}  // namespace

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
    const double left = elapsed_ - duration_;
    return left > kEpsilon ? static_cast<float>(left) : 0.f;
}

bool ActionInterval::isDone() const { return !firstStep_ && elapsed_ + kEpsilon >= duration_; }

}  // namespace engine
