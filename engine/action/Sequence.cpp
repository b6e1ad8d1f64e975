/*
 * Plays its actions in order on one time line. init records when each begins, and update walks the
 * list, starting, updating and stopping actions as that time passes them. Flags per action let one
 * large step finish several and keep stop from ending one twice.
 */
#include "engine/action/Sequence.h"

namespace engine {

namespace {
constexpr double kEpsilon = ActionInterval::timeEpsilon;
}

RefPtr<Sequence> Sequence::createWithVector(std::vector<RefPtr<Action>> actions) {
    return makeRef<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<RefPtr<Action>> actions) {
    actions_ = std::move(actions);
    double total = 0.0;
    for (auto& a : actions_) {
        // Durations 1, 2 and 3 give starts 0, 1 and 3.
        starts_.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    started_.assign(actions_.size(), 0);
    finished_.assign(actions_.size(), 0);
}

void Sequence::update(float t) {
    // Full progress aims just past the end, so rounding cannot leave the last action unfinished.
    const double now = t >= 1.f ? duration_ + kEpsilon : t * static_cast<double>(duration_);
    RefPtr<Sequence> keep(this);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;  // stopped by a call-back
        if (finished_[i]) continue;
        Action* a = actions_[i].get();
        const double local = partProgress(now, starts_[i], a->getDuration());
        if (local < 0.0) break;
        // Started only when reached, so it reads the node state its predecessors left.
        if (!started_[i]) {
            started_[i] = 1;
            a->startWithTarget(target_);
        }
        if (local >= 1.0) {
            // Set before the update, so a callback that stops the sequence does not stop this
            // action again.
            finished_[i] = 1;
            a->update(1.f);
            if (target_) a->stop();
        } else {
            a->update(static_cast<float>(local));
            break;
        }
    }
}

void Sequence::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < started_.size() && started_[i] && !finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

}  // namespace engine
