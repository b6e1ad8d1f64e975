#pragma once
// Runs an action a number of times in a row.
#include "engine/action/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 1;
    unsigned current_ = 0;
};

}  // namespace engine
