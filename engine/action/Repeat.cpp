/*
 * Maps overall progress onto rounds of one inner action, which is started afresh for each round
 * and stopped after it.
 */
#include "engine/action/Repeat.h"

namespace engine {

RefPtr<Repeat> Repeat::create(Action* action, unsigned times) { return makeRef<Repeat>(action, times); }

bool Repeat::init(Action* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    // Holds a reference because a callback inside the inner action may release this one.
    RefPtr<Repeat> keep(this);
    // Time in rounds: round k is the part from k to k + 1.
    const double total = t >= 1.f ? times_ : t * static_cast<double>(times_);
    // With 3 rounds and t 0.5, total is 1.5: round 0 is completed, then round 1 is updated
    // halfway. One large step can thus finish several rounds.
    while (current_ < times_) {
        const double local = partProgress(total, current_, 1.0);
        if (local < 1.0) {
            if (local >= 0.0) inner_->update(static_cast<float>(local));
            return;
        }
        inner_->update(1.f);
        if (!target_) return;
        inner_->stop();
        ++current_;
        if (current_ < times_) inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    // After the last round current_ equals times_ and update has already stopped the inner action.
    if (current_ < times_) inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
