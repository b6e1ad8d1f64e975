#pragma once
// Per-frame updates and timed callbacks, in a deterministic order: update
// callbacks by priority (lower first) then arrival, then timers in arrival order.
// Also the thread-safe queue of functions to run on the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    // Advances every schedule by dt seconds.
    void update(float dt);

    void scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> fn);
    void unscheduleUpdate(const void* target);
    // interval 0 = every frame; repeat = extra calls after the first; delay before the first.
    void schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Also forgets the target's paused state (its address may be reused).
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    size_t getPausedTargetCount() const { return pausedTargets_.size(); }

    // Any thread: fn runs on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs the queued main-thread functions now (also done by update()).
    void runMainThreadQueue();

    void setTimeScale(float s) { timeScale_ = s; }

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        uint64_t order;
        bool paused;
        bool removed;
        std::function<void(float)> fn;
    };
    struct Timer {
        const void* target;
        std::string key;
        uint64_t order;
        double interval;
        unsigned repeat;
        double delay;
        double elapsed;
        unsigned timesFired;
        bool useDelay;
        bool paused;
        bool removed;
        std::function<void(float)> fn;
    };
    void purge();
    bool fireTimer(Timer& t, float dt);

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    float timeScale_ = 1.f;
    std::unordered_set<const void*> pausedTargets_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> mainQueue_;
};

}  // namespace engine
