#pragma once
// Calls a function (once, when reached).
#include <functional>
#include "engine/action/Action.h"
namespace engine {
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    bool init(std::function<void()> fn) { fn_ = std::move(fn); return true; }
    void update(float t) override;
protected:
    std::function<void()> fn_;
};
}  // namespace engine
