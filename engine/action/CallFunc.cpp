#include "engine/action/CallFunc.h"
namespace engine {
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
void CallFunc::update(float) {
    if (!fn_) return;
    RefPtr<CallFunc> keep(this);  // the call may stop this action
    auto fn = fn_;
    fn();
}
}  // namespace engine
