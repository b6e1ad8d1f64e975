#pragma once
// Puts the target at a position at once.
#include "engine/action/Action.h"
#include "engine/base/Types.h"
namespace engine {
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& p);
    bool init(const Vec2& p) { pos_ = p; return true; }
    void update(float t) override;
protected:
    Vec2 pos_;
};
}  // namespace engine
