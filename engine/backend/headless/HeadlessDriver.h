#pragma once
// Drives the director on a virtual clock: tests and tools step time by hand
// and inject touches in design coordinates. No window.
#include "engine/base/Types.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(double frameInterval = 1.0 / 60.0) : dt_(frameInterval) {}
    // One frame of `dt` seconds (default: the frame interval).
    void step(double dt = -1.0);
    // Whole frames until `seconds` of game time have passed.
    void advance(double seconds);
    void touchBegan(const Vec2& p, int id = 1);
    void touchMoved(const Vec2& p, int id = 1);
    void touchEnded(const Vec2& p, int id = 1);
    void touchCancelled(const Vec2& p, int id = 1);
    // The back key (Escape); whether anything on screen heard it.
    bool pressBack();
    // Began, one frame, ended.
    void tap(const Vec2& p, int id = 1);
    double now() const { return now_; }
    double frameInterval() const { return dt_; }

private:
    double dt_;
    double now_ = 0.0;
};

}  // namespace engine
