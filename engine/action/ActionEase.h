#pragma once
// Base of the easing wrappers: remaps the inner action's progress.
#include "engine/action/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool init(Action* action);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    virtual float ease(float t) const = 0;

protected:
    RefPtr<Action> inner_;
};

}  // namespace engine
