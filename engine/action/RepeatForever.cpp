#include "engine/action/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(Action* action) { return makeRef<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);
    float left = inner_->step(dt);
    // Carry the remainder into the next round; a round of no length runs once a frame.
    int guard = 0;
    while (target_ && inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
        if (left <= 0.f || inner_->getDuration() <= 0.f || ++guard > 1000) break;
        left = inner_->step(left);
    }
    return 0.f;
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
