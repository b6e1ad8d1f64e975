#pragma once
// Actions change a node over time. An interval action maps its elapsed time to a
// progress 0..1 and reports the time it did not use, so chained steps add up
// exactly; instant actions take no time.
#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds and returns the time this action did not consume.
    virtual float step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float /*t*/) {}
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    virtual float getDuration() const { return 0.f; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action that takes a fixed time.
class ActionInterval : public Action {
public:
    // Float frame times summed in double still miss exact sums by a hair; a hair short
    // counts as done, so 30 steps of 1/60 finish a 0.5 s action on frame 30.
    static constexpr double timeEpsilon = 1e-5;
    // The one rule by which sequences and repeats share out their time: at `now`, a part
    // that starts at `start` and lasts `length` (same unit) has not begun (below 0), runs
    // (0 up to 1) or has ended (exactly 1).
    static double partProgress(double now, double start, double length);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d);
    float duration_ = 0.f;
    double elapsed_ = 0.0;
    bool firstStep_ = true;
};

// An action that happens at once.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override { Action::startWithTarget(target); done_ = false; }
    float step(float dt) override { update(1.f); done_ = true; return dt; }
    bool isDone() const override { return done_; }
    // Instants fire through update(1).
protected:
    bool done_ = false;
};

}  // namespace engine
