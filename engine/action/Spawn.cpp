/*
 * Starts all its actions together and turns shared progress into progress for each. An action
 * shorter than the longest one is finished and stopped early, and its flag keeps later updates and
 * stop away from it.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::createWithVector(std::vector<RefPtr<Action>> actions) {
    return makeRef<Spawn>(std::move(actions));
}

bool Spawn::init(std::vector<RefPtr<Action>> actions) {
    actions_ = std::move(actions);
    float d = 0.f;
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    return initWithDuration(d);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    RefPtr<Spawn> keep(this);
    const double now = t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        const double d = actions_[i]->getDuration();
        // With durations 1 and 4, t 0.5 gives now 2: the first is clamped to 1, the second gets
        // 0.5. Actions of no length finish at the first update, and full progress finishes them
        // all.
        const double local = (d > 0.0 && t < 1.f) ? std::min(1.0, now / d) : 1.0;
        actions_[i]->update(static_cast<float>(local));
        if (local >= 1.0) {
            finished_[i] = 1;
            if (target_) actions_[i]->stop();
        }
    }
}

void Spawn::stop() {
    // The size check covers a stop before the first start, when no flags exist.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

}  // namespace engine
