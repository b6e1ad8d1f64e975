#pragma once
// Runs actions one after another; time left over by one goes to the next.
#include <vector>

#include "engine/action/ActionList.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    template <class... A>
    static RefPtr<Sequence> create(A&&... actions) {
        return createWithVector(ActionList::collect(std::forward<A>(actions)...));
    }
    static RefPtr<Sequence> createWithVector(std::vector<RefPtr<Action>> actions);
    bool init(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> starts_;
    std::vector<char> started_, finished_;
};

}  // namespace engine
