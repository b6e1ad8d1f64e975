/*
 * Keeps one list of listeners and delivers named events and touches to those that isDeliverable()
 * accepts. A touch is offered from front to back when it begins; the listeners that claim it are
 * stored in touches_, and its later phases go to them alone. dispatching_ counts nested
 * deliveries: while it is above zero, removal only flags a listener, and the outermost delivery
 * erases the flagged ones through purge(). Since callbacks may add, remove or pause listeners, the
 * delivery loops walk copies that hold references and check a listener again just before calling
 * it.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    // A listener that is already registered keeps its present node and priority; it has to be
    // removed before it can be added elsewhere.
    if (!l || !node || l->registered_) return;
    l->node_ = node;
    l->fixedPriority_ = 0;
    l->registered_ = true;
    l->removed_ = false;
    // On a node that is not running yet the listener starts paused, and stays so until
    // pauseEventListenersForTarget() is called for that node with false.
    l->paused_ = !node->isRunning();
    l->order_ = nextOrder_++;
    listeners_.emplace_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->registered_) return;
    l->node_ = nullptr;
    // Zero becomes 1, so a fixed priority is either negative, ahead of the node listeners for
    // touches, or positive, behind them. Listeners given 0 and 1 therefore tie and go by arrival.
    l->fixedPriority_ = priority == 0 ? 1 : priority;
    l->registered_ = true;
    l->removed_ = false;
    l->paused_ = false;
    l->order_ = nextOrder_++;
    listeners_.emplace_back(l);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> fn) {
    auto l = EventListenerCustom::create(name, std::move(fn));
    // The list takes its own reference here, which keeps the returned raw pointer valid after the
    // local one is gone, for as long as the listener stays registered.
    addEventListenerWithFixedPriority(l.get(), 1);
    return l.get();
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l) return;
    l->removed_ = true;
    l->registered_ = false;
    if (!dispatching_) purge();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : listeners_) {
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name) {
            l->removed_ = true;
            l->registered_ = false;
        }
    }
    if (!dispatching_) purge();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    if (!node) return;
    for (auto& l : listeners_) {
        if (l->node_ == node) {
            l->removed_ = true;
            l->registered_ = false;
            // The node may be gone before a postponed purge() runs, so the link is cut now. A null
            // node would otherwise mean a fixed listener, but isDeliverable() tests removed_
            // first.
            l->node_ = nullptr;
        }
    }
    if (!dispatching_) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->removed_ = true;
        l->registered_ = false;
    }
    if (!dispatching_) purge();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool paused) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = paused;
}

void EventDispatcher::purge() {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return l->removed_; }),
                     listeners_.end());
}

bool EventDispatcher::isDeliverable(const EventListener* l) const {
    if (l->removed_ || !l->enabled_ || l->paused_) return false;
    // Fixed listeners have no node, so they hear events whatever scene is running.
    if (!l->node_) return true;
    // Only nodes of the running screen hear events.
    const Node* n = l->node_;
    if (!n->isRunning()) return false;
    return Director::getInstance()->isSceneActive(n->getScene());
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_)
        if (!l->removed_) ++n;
    return n;
}

bool EventDispatcher::hasCustomListeners(const std::string& name) const {
    for (auto& l : listeners_)
        if (!l->removed_ && l->getType() == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name)
            return true;
    return false;
}

// Listeners are called in the order they were added; fixed priority plays no part for custom
// events. A callback that stops the event keeps it from the listeners after it.
void EventDispatcher::dispatchEvent(EventCustom* event) {
    ++dispatching_;
    // Snapshot: listeners added while delivering hear the next event.
    std::vector<RefPtr<EventListener>> snapshot;
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == event->getEventName())
            snapshot.push_back(l);
    for (auto& l : snapshot) {
        if (event->isStopped()) break;
        if (!isDeliverable(l.get())) continue;
        auto* c = static_cast<EventListenerCustom*>(l.get());
        if (c->callback_) {
            // Calling a copy keeps the function alive even if callback_ is replaced during the
            // call.
            auto fn = c->callback_;
            fn(event);
        }
    }
    --dispatching_;
    if (!dispatching_) purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* data) {
    EventCustom e(name, data);
    dispatchEvent(&e);
}

// Gives the back key to one listener only: the latest added whose node and ancestors are all
// visible, so a panel opened later answers before the screen beneath it. A listener without a node
// counts as shown. The result tells whether a listener was found, so the caller can react when
// none was.
bool EventDispatcher::dispatchBackKey() {
    RefPtr<EventListener> chosen;
    for (auto& l : listeners_) {
        if (l->getType() != EventListener::Type::Custom ||
            static_cast<EventListenerCustom*>(l.get())->getEventName() != backKeyEventName || !isDeliverable(l.get()))
            continue;
        bool shown = true;
        for (const Node* n = l->node_; n && shown; n = n->getParent()) shown = n->isVisible();
        if (shown && (!chosen || l->order_ > chosen->order_)) chosen = l;
    }
    if (!chosen) return false;
    ++dispatching_;
    EventCustom e(backKeyEventName, nullptr);
    auto fn = static_cast<EventListenerCustom*>(chosen.get())->callback_;
    if (fn) fn(&e);
    --dispatching_;
    if (!dispatching_) purge();
    return true;
}

namespace {
// Lists visible nodes from back to front. Children with negative z-order come before their parent
// and the rest after it: children at -1, 0 and 2 give -1, parent, 0, 2. The split relies on the
// children being sorted by z-order, and a hidden node drops its whole subtree.
void collectDrawOrder(const Node* n, std::vector<const Node*>& out) {
    if (!n->isVisible()) return;
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i].get(), out);
    out.push_back(n);
    for (; i < children.size(); ++i) collectDrawOrder(children[i].get(), out);
}
}  // namespace

// Builds the order in which a new touch is offered: negative priorities ascending, then node
// listeners from the topmost node down, then positive priorities ascending, for example -5, -1,
// nodes, 1, 3.
std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInOrder() const {
    std::vector<EventListenerTouchOneByOne*> neg, graph, pos;
    std::vector<const Node*> order;
    Director* d = Director::getInstance();
    if (Scene* s = d->getRunningScene()) collectDrawOrder(s, order);
    // A later position means nearer the front, so nodes of this second scene rank above those of
    // the transition itself, and the overlay, collected last, ranks above both.
    if (auto* t = dynamic_cast<TransitionScene*>(d->getRunningScene())) {
        if (t->getInScene()) collectDrawOrder(t->getInScene(), order);
    }
    collectDrawOrder(d->getOverlay(), order);
    // Rank nodes: topmost drawn first.
    auto rank = [&order](const Node* n) -> long {
        auto it = std::find(order.begin(), order.end(), n);
        return it == order.end() ? -1 : static_cast<long>(it - order.begin());
    };
    std::vector<std::pair<long, EventListenerTouchOneByOne*>> ranked;
    for (auto& l : listeners_) {
        if (l->getType() != EventListener::Type::TouchOneByOne || !isDeliverable(l.get())) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (l->node_) {
            long r = rank(l->node_);
            // Rank -1 means the node was not collected, for instance because it or an ancestor is
            // hidden; its listener gets no touch.
            if (r >= 0) ranked.push_back({r, t});
        } else if (l->fixedPriority_ < 0) {
            neg.push_back(t);
        } else {
            pos.push_back(t);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->order_ > b.second->order_;  // later added first on the same node
    });
    auto byPriority = [](EventListenerTouchOneByOne* a, EventListenerTouchOneByOne* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(neg.begin(), neg.end(), byPriority);
    std::stable_sort(pos.begin(), pos.end(), byPriority);
    std::vector<EventListenerTouchOneByOne*> out = neg;
    for (auto& r : ranked) out.push_back(r.second);
    out.insert(out.end(), pos.begin(), pos.end());
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    auto find = [this, id]() -> ActiveTouch* {
        for (auto& t : touches_)
            if (t.touch->getID() == id) return &t;
        return nullptr;
    };
    if (phase == TouchPhase::Began) {
        // A second Began for an id still active first cancels the old touch at its last location.
        // That tells its claimers it is over and erases its entry, so find() has one match per id.
        if (ActiveTouch* old = find()) dispatchTouch(TouchPhase::Cancelled, id, old->touch->getLocation());
        ActiveTouch fresh;
        fresh.touch = RefPtr<Touch>(new Touch(), AdoptRef{});
        fresh.touch->setTouchInfo(id, location, true);
        touches_.push_back(std::move(fresh));
    } else {
        ActiveTouch* t = find();
        if (!t) return;  // never began
        t->touch->setTouchInfo(id, location, false);
    }
    RefPtr<Touch> touch = find()->touch;
    ++dispatching_;
    if (phase == TouchPhase::Began) {
        std::vector<RefPtr<EventListener>> claimers;
        // enabled_ only matters when a touch begins. While it is false the touch is still
        // recorded, but without claimers, so its later phases reach nobody; touches claimed
        // earlier carry on.
        if (enabled_) {
            std::vector<RefPtr<EventListener>> keep;
            auto order = touchListenersInOrder();
            // The order holds raw pointers; these references keep the listeners alive while
            // callbacks run.
            for (auto* l : order) keep.emplace_back(l);
            for (auto* l : order) {
                if (!isDeliverable(l) || !l->onTouchBegan) continue;
                Event ev;
                ev.setCurrentTarget(l->node_);
                bool claimed = l->onTouchBegan(touch.get(), &ev);
                if (claimed) {
                    claimers.emplace_back(l);
                    // Swallowing hides the touch from the listeners further back, while those that
                    // claimed it earlier keep it. Without swallowing, several listeners can claim
                    // the same touch.
                    if (l->swallow_) break;
                }
                if (ev.isStopped()) break;
            }
        }
        // Looked up again because a callback may have started or cancelled touches, which moves or
        // erases entries in touches_.
        if (ActiveTouch* t = find()) t->claimers = std::move(claimers);
    } else {
        // Copied for the same reason: a nested touch can reallocate touches_ during the loop.
        std::vector<RefPtr<EventListener>> claimers = find()->claimers;
        for (auto& l : claimers) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!isDeliverable(t)) continue;
            Event ev;
            ev.setCurrentTarget(t->node_);
            if (phase == TouchPhase::Moved && t->onTouchMoved) t->onTouchMoved(touch.get(), &ev);
            if (phase == TouchPhase::Ended && t->onTouchEnded) t->onTouchEnded(touch.get(), &ev);
            if (phase == TouchPhase::Cancelled && t->onTouchCancelled) t->onTouchCancelled(touch.get(), &ev);
        }
    }
    --dispatching_;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                      [id](const ActiveTouch& t) { return t.touch->getID() == id; }),
                       touches_.end());
    if (!dispatching_) purge();
}

void EventDispatcher::cancelAllTouches() {
    // dispatchTouch() erases each cancelled touch from touches_, so the ids and locations are
    // gathered first instead of looping over the list as it shrinks.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& t : touches_) active.push_back({t.touch->getID(), t.touch->getLocation()});
    for (auto& [id, p] : active) dispatchTouch(TouchPhase::Cancelled, id, p);
}

}  // namespace engine
