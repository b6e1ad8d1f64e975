#pragma once
// Steps every running action once per frame, in the order actions were started. Time an
// ending action hands back goes to the actions it started as it ended.
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    void update(float dt);
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool paused;
        bool removed;
    };
    static constexpr int kMaxCarryDepth = 64;
    // Steps entry i; time it hands back steps the actions it started meanwhile.
    void stepEntry(size_t i, float dt, int depth);
    void purge();
    void markRemoved(Entry& e);
    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace engine
