#pragma once
// Runs an action again and again; never done.
#include "engine/action/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(Action* action);
    bool init(Action* action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    RefPtr<Action> inner_;
};

}  // namespace engine
