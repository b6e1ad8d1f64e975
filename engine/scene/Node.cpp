/*
 * Builds the scene tree: nodes own their children, place them through affine transforms, pass
 * enter, exit and cleanup down, and are drawn by visit(). Parents hold counted references while
 * parent_ is a plain pointer, so whoever detaches a child must clear it. running_ is true between
 * onEnter() and onExit(); actions, timers and listeners belong to the director's managers, keyed
 * by the node, and are paused outside that span. Child order is repaired lazily: changes set
 * reorderDirty_, and getChildren() and visit() sort before reading.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

namespace engine {

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::~Node() {
    // Goes through the setter so that the body's pointer back to this node is cleared and its
    // reference released.
    setPhysicsBody(nullptr);
    // Children held elsewhere outlive this node and must not keep a pointer to it.
    for (auto& c : children_) c->parent_ = nullptr;
    // At shutdown the director may already be gone, and then there is nothing to unregister from.
    if (Director::exists()) {
        Director* d = Director::getInstance();
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

void Node::setPosition(const Vec2& p) { position_ = p; }

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    if (body) {
        // Retained before its old node lets go, because that release could drop the last
        // reference.
        body->retain();
        if (Node* old = body->getNode()) old->setPhysicsBody(nullptr);  // one node per body
    }
    if (PhysicsBody* old = physicsBody_) {
        physicsBody_ = nullptr;
        old->setNode(nullptr);
        old->release();
    }
    physicsBody_ = body;
    if (body) body->setNode(this);
}

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const float rad = -rotation_ * 3.14159265358979f / 180.f;
    // rotation_ is in clockwise degrees, hence the negated angle: at 90 the point (1, 0) turns to
    // (0, -1), downwards with y up.
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Shifts the origin so that the anchor lands on position_: an anchor 50, 25 into the node at
    // position (200, 100) gives tx 150 and ty 75 when unrotated and unscaled.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied outside the result so far, from the nearest parent up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }

Rect Node::getBoundingBox() const {
    // The box is in the parent's space. All four corners are needed because rotation can make any
    // of them the extreme: 100x50 turned by 90 degrees gives 50x100.
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 pts[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({size_.width, size_.height}),
                         t.apply({0, size_.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int z) {
    if (!child) return;
    if (child->parent_) {
        ENGINE_LOG("Node: child already has a parent; addChild ignored");
        return;
    }
    child->zOrder_ = z;
    // Breaks ties between equal z values, so siblings draw in the order they were added.
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    children_.push_back(RefPtr<Node>(child));
    reorderDirty_ = true;
    // Joining a running tree enters at once; otherwise the parent's own onEnter() does it later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set first, because addChild() may run the child's onEnter(), which can then read it.
    child->tag_ = tag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, z);
}

void Node::sortChildrenIfNeeded() const {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    reorderDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) {
        // A new arrival number puts the node last among siblings of its new z: moved from 0 to 1
        // and back, it draws above the others at 0.
        arrival_ = parent_->nextArrival_++;
        parent_->reorderDirty_ = true;
    }
}

void Node::detachChild(size_t index, bool doCleanup) {
    // Holds the child through its hooks and the erase, which drops the list's reference.
    RefPtr<Node> child = children_[index];
    // Exit and cleanup run while parent_ is still set, so the hooks can reach the scene.
    if (running_) child->onExit();
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, doCleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool doCleanup) { removeChild(getChildByTag(tag), doCleanup); }
void Node::removeChildByName(const std::string& name, bool doCleanup) { removeChild(getChildByName(name), doCleanup); }

void Node::removeAllChildrenWithCleanup(bool doCleanup) {
    std::vector<RefPtr<Node>> old;
    // Emptying the list first keeps the loop clear of hooks that add or remove children here.
    old.swap(children_);
    for (auto& c : old) {
        if (running_) c->onExit();
        if (doCleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool doCleanup) {
    // May destroy this node; a caller that goes on using it needs its own reference.
    if (parent_) parent_->removeChild(this, doCleanup);
}

Node* Node::getChildByTag(int tag) const {
    // The first match in draw order wins, lowest z first.
    for (auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& fn) const {
    // Copy: the callback may remove children.
    std::vector<RefPtr<Node>> snapshot = getChildren();
    for (auto& c : snapshot)
        if (c->name_ == name && fn(c.get())) return;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached branch.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setOpacity(uint8_t o) { opacity_ = o; }

uint8_t Node::getDisplayedOpacity() const {
    float a = opacity_ / 255.f;
    // Stops at the first ancestor that does not cascade, leaving that one's opacity out: 128 under
    // a cascading parent at 128 gives 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) a *= p->opacity_ / 255.f;
    return static_cast<uint8_t>(std::lround(a * 255.f));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r *= p->color_.r / 255.f;
        g *= p->color_.g / 255.f;
        b *= p->color_.b / 255.f;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void Node::onEnter() {
    running_ = true;
    resume();
    // running_ is already true, so a child added by a hook in this loop is entered by addChild();
    // the snapshot leaves it out and it is not entered twice. Children removed meanwhile fail the
    // parent_ check.
    std::vector<RefPtr<Node>> snapshot = getChildren();
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    pause();
    std::vector<RefPtr<Node>> snapshot = getChildren();
    for (auto& c : snapshot) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Listeners, actions and timers are removed here, not paused, so resume() cannot bring them
    // back.
    if (Director::exists()) Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused while the node is not running; resume() in onEnter() starts it. Timers below
    // follow the same rule.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::getInstance()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !running_,
                                                            [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(fn, this, interval, repeat, delay, !running_, key);
}
void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    schedule(fn, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(const std::function<void(float)>& fn, const std::string& key) { schedule(fn, 0.f, key); }
void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    // Repeat 0 asks for a single call after the delay.
    schedule(fn, 0.f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this, true);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this, false);
}

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentAlpha,
                 Color3B parentColor) {
    if (!visible_) return;
    const AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    const float alpha = parentAlpha * (opacity_ / 255.f);
    const Color3B col(static_cast<uint8_t>(parentColor.r * color_.r / 255), static_cast<uint8_t>(parentColor.g * color_.g / 255),
                      static_cast<uint8_t>(parentColor.b * color_.b / 255));
    // Like displayed opacity: a node that does not cascade cuts the chain.
    const float childAlpha = cascadeOpacity_ ? alpha : 1.f;
    const Color3B childColor = cascadeColor_ ? col : Color3B::WHITE;
    // Sorting puts negative z values at the front, which lets one index split the list around
    // draw().
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children with negative z draw below this node.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(queue, t, childAlpha, childColor);
    // globalAlpha is applied at draw time and not handed down; otherwise 0.5 would become 0.125
    // three levels deep.
    draw(queue, t, alpha * queue.globalAlpha, col);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, t, childAlpha, childColor);
}

}  // namespace engine
