#include "engine/action/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (auto& e : entries_) {
        if (e.action.get() == action && !e.removed) return;  // already running
        if (e.target == target && e.paused) paused = true;
    }
    entries_.push_back(Entry{RefPtr<Action>(action), target, paused, false});
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e.action.get() == action) markRemoved(e);
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) markRemoved(e);
    if (!updating_) purge();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_) {
        if (e.target == target && !e.removed && e.action->getTag() == tag) {
            markRemoved(e);
            break;
        }
    }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (e.target == target && e.action->getTag() == tag) markRemoved(e);
    if (!updating_) purge();
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) markRemoved(e);
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e.target == target && !e.removed && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.target == target && !e.removed) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.removed) ++n;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.paused = false;
}

void ActionManager::purge() {
    // Release outside the vector: destroying an action may destroy a node,
    // whose destructor calls back into this manager.
    std::vector<RefPtr<Action>> dead;
    for (auto& e : entries_)
        if (e.removed) dead.push_back(std::move(e.action));
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    dead.clear();
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions started during this pass wait for the next frame, unless the action that
    // started them ended and handed back time (see stepEntry).
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].paused) continue;
        stepEntry(i, dt, 0);
    }
    --updating_;
    if (!updating_) purge();
}

void ActionManager::stepEntry(size_t i, float dt, int depth) {
    RefPtr<Action> a = entries_[i].action;
    const size_t before = entries_.size();
    const float left = a->step(dt);
    // The step may have appended entries; index i still names this action.
    Entry& e = entries_[i];
    if (!e.removed && a->isDone()) {
        e.removed = true;
        a->stop();
    }
    // The time the action did not use belongs to what it started on its way out, so a
    // chain of actions stays exact to the frame. A chain of zero-length links is cut.
    if (left <= 0.f || depth >= kMaxCarryDepth) return;
    const size_t after = entries_.size();
    for (size_t j = before; j < after && j < entries_.size(); ++j)
        if (!entries_[j].removed && !entries_[j].paused) stepEntry(j, left, depth + 1);
}

}  // namespace engine
