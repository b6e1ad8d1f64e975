#pragma once
// Runs actions at the same time; lasts as long as the longest.
#include <vector>

#include "engine/action/ActionList.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    template <class... A>
    static RefPtr<Spawn> create(A&&... actions) {
        return createWithVector(ActionList::collect(std::forward<A>(actions)...));
    }
    static RefPtr<Spawn> createWithVector(std::vector<RefPtr<Action>> actions);
    bool init(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::vector<char> finished_;
};

}  // namespace engine
