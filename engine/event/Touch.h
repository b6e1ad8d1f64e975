#pragma once
// One finger (or the mouse): locations in design coordinates, y up.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return id_; }
    Vec2 getLocation() const { return point_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return point_ - prev_; }
    void setTouchInfo(int id, const Vec2& p, bool first) {
        id_ = id;
        prev_ = first ? p : point_;
        point_ = p;
        if (first) start_ = p;
    }

private:
    int id_ = 0;
    Vec2 point_, prev_, start_;
};

}  // namespace engine
