/*
 * Runs queued functions, per-frame callbacks and timers from one update() call, in that order. New
 * entries take a rising number from nextOrder_, which lets update() find an entry again after
 * callbacks have changed the lists, and leave entries added by those callbacks for the next frame.
 * Removal only sets a flag while updating_ is true; purge() erases the flagged entries once the
 * walk is over. The mutex guards the main-thread queue alone, so the schedules must be touched
 * from one thread.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Slack in seconds for steps that add up just short: an interval of 0.1 counts as reached at
// 0.0999995.
constexpr double kEpsilon = 1e-6;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> fn) {
    for (auto& u : updates_) {
        if (u.target == target && !u.removed) {
            u.priority = priority;
            u.fn = std::move(fn);
            return;
        }
    }
    paused = paused || isTargetPaused(target);
    UpdateEntry e{target, priority, nextOrder_++, paused, false, std::move(fn)};
    // upper_bound places the entry behind those of equal priority, which keeps arrival order: a
    // new 5 in 0, 5, 10 lands just before the 10.
    auto it = std::upper_bound(updates_.begin(), updates_.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority < b.priority;
    });
    updates_.insert(it, std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
    if (!updating_) purge();
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    for (auto& t : timers_) {
        if (t.target == target && t.key == key && !t.removed) {
            // Rescheduling an existing key only changes its timing.
            t.interval = interval;
            t.repeat = repeat;
            t.delay = delay;
            t.useDelay = delay > 0.f;
            t.fn = std::move(fn);
            return;
        }
    }
    paused = paused || isTargetPaused(target);
    timers_.push_back(Timer{target, key, nextOrder_++, interval, repeat, delay, 0.0, 0, delay > 0.f, paused, false,
                            std::move(fn)});
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (t.target == target && t.key == key) t.removed = true;
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto& t : timers_)
        if (t.target == target && t.key == key && !t.removed) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    pausedTargets_.erase(target);
    for (auto& t : timers_)
        if (t.target == target) t.removed = true;
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
    if (!updating_) purge();
}

void Scheduler::unscheduleAll() {
    pausedTargets_.clear();
    for (auto& t : timers_) t.removed = true;
    for (auto& u : updates_) u.removed = true;
    if (!updating_) purge();
}

// The set is kept besides the flags because scheduleUpdate() and schedule() consult it: an entry
// added while its target is paused starts paused too.
void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
    for (auto& t : timers_)
        if (t.target == target) t.paused = true;
    for (auto& u : updates_)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
    for (auto& t : timers_)
        if (t.target == target) t.paused = false;
    for (auto& u : updates_)
        if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::purge() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.removed; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

// Returns true when the timer is finished.
bool Scheduler::fireTimer(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed + kEpsilon < t.delay) return false;
        // Time beyond the delay counts towards the interval: with delay 1 and interval 0.5, an
        // elapsed time of 1.2 makes the first call and carries 0.2 over.
        t.elapsed -= t.delay;
        t.useDelay = false;
        t.fn(static_cast<float>(t.delay));
        ++t.timesFired;
        if (t.removed) return true;
        // timesFired includes the first call, so repeat 0 ends after one call and repeat 2 after
        // three.
        if (t.repeat != REPEAT_FOREVER && t.timesFired > t.repeat) return true;
        if (t.interval <= 0.0) { t.elapsed = 0.0; return false; }
    }
    if (t.interval <= 0.0) {
        t.fn(static_cast<float>(t.elapsed));
        t.elapsed = 0.0;
        ++t.timesFired;
        return !t.removed && t.repeat != REPEAT_FOREVER && t.timesFired > t.repeat;
    }
    // Fire once per frame at most, keeping the remainder so intervals do not drift.
    if (t.elapsed + kEpsilon >= t.interval) {
        float passed = static_cast<float>(t.interval);
        // With interval 0.5 and 1.2 elapsed, one call is made and 0.7 stays, enough for another
        // call next frame.
        t.elapsed -= t.interval;
        if (t.elapsed < 0.0) t.elapsed = 0.0;
        t.fn(passed);
        ++t.timesFired;
        if (!t.removed && t.repeat != REPEAT_FOREVER && t.timesFired > t.repeat) return true;
    }
    return false;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    runMainThreadQueue();
    // Set only after the queue has run, so functions from the queue can still purge at once, and
    // the entries they add take part in this frame.
    updating_ = true;
    // Entries added during this frame start next frame: walk by stable order numbers.
    const uint64_t frameLimit = nextOrder_;
    std::vector<uint64_t> orders;
    orders.reserve(updates_.size());
    for (auto& u : updates_) orders.push_back(u.order);
    for (uint64_t ord : orders) {
        // Searching by number finds the right entry even when a callback has inserted others in
        // front of it.
        for (size_t i = 0; i < updates_.size(); ++i) {
            if (updates_[i].order != ord) continue;
            if (!updates_[i].removed && !updates_[i].paused && ord < frameLimit) {
                auto fn = updates_[i].fn;  // the callback may reshape the list
                fn(dt);
            }
            break;
        }
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].order >= frameLimit || timers_[i].removed || timers_[i].paused) continue;
        // The timer fires as a copy because a callback that calls schedule() can make timers_
        // reallocate, which would leave a reference dangling.
        Timer copy = timers_[i];
        bool done = fireTimer(copy, dt);
        // Write back timing state unless the callback removed or replaced it.
        for (auto& t : timers_) {
            if (t.order == copy.order) {
                if (!t.removed) {
                    t.elapsed = copy.elapsed;
                    t.timesFired = copy.timesFired;
                    t.useDelay = copy.useDelay;
                    if (done) t.removed = true;
                }
                break;
            }
        }
    }
    updating_ = false;
    purge();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainQueue_.push_back(std::move(fn));
}

void Scheduler::runMainThreadQueue() {
    std::vector<std::function<void()>> q;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping under the lock and calling outside it lets a queued function queue another
        // without deadlock; that one waits for the next run.
        q.swap(mainQueue_);
    }
    for (auto& f : q) f();
}

}  // namespace engine
