/*
 * Declares the base class of the scene tree, in which parents own their children through RefPtr
 * and children point back with a plain pointer. Transforms are worked out on request from
 * position, anchor, size, scale and rotation; no matrix is kept in the node. Drawing goes through
 * visit, which takes the parent's transform, alpha and colour, while draw is an empty hook that a
 * type such as Sprite fills. A subclass that overrides onEnter must still call the base version,
 * as PageView does.
 */
#pragma once
// The scene-graph node: transform, hierarchy, opacity/colour, and the node's own
// actions, schedules and listeners, which stop when it leaves the running screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// Forward declarations are enough because this header uses these types only by pointer or
// reference. Code that calls into them must include their own headers.
class Action;
class RenderQueue;
class Scene;
class EventDispatcher;
class PhysicsBody;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    // The base has nothing to set up, so it reports success. Subclasses build their parts here,
    // and Sprite's file versions return false when the image can't be loaded.
    virtual bool init() { return true; }
    ~Node() override;

    // Class name for scene dumps and diagnostics.
    virtual const char* getDescription() const { return "Node"; }

    // --- transform ---
    virtual void setPosition(const Vec2& p);
    // The float versions and the single-axis setters all go through the virtual setPosition, so
    // one override sees every such change. An override in a subclass hides this overload there
    // unless it is brought back with a using declaration.
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    // The anchor is a fraction of the content size, and this turns it into node units: anchor
    // (0.5, 0.5) on a 100 by 50 node gives (50, 25). Scale is not applied, so callers that need
    // the scaled distance multiply it themselves, as PageView::layoutPages does.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    const Size& getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Reports the x scale alone. After setScale(2, 3) this returns 2, so use the per-axis getters
    // when the axes may differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float getRotation() const { return rotation_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    // Builds the world transform and inverts it on each call, so keep the result when converting
    // many points.
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // Axis-aligned box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // Cleans up as well. The parent's RefPtr may be the last one, so hold your own before calling
    // if the node is to be used afterwards.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Children in drawing order (z-order, then arrival order).
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Calls fn for every direct child of that name in child order; fn returns true to stop.
    void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& fn) const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    Scene* getScene() const;

    // --- appearance ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    // Opacity after cascading from the parents that cascade.
    uint8_t getDisplayedOpacity() const;
    // Off by default, so a node's opacity reaches its children only after this is switched on;
    // colour has its own separate switch.
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setCascadeColorEnabled(bool e) { cascadeColor_ = e; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    Color3B getDisplayedColor() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    // Asks for update(dt) to be called; without it an override of update is not driven. PageView
    // requests this again on each onEnter because a cleanup drops the schedule.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Calls fn every `interval` seconds (0 = every frame), `repeat` extra times
    // after the first (-1 = forever), the first call after `delay`.
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    // The key names the schedule, and the same key is what unschedule and isScheduled take, so
    // callbacks on one node need distinct keys to be handled separately.
    void schedule(const std::function<void(float)>& fn, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pause();
    void resume();

    // --- drawing ---
    // Appends this node's draw commands (and its children's) to the queue.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentAlpha,
                       Color3B parentColor);
    // Empty here, so a plain Node can serve as an invisible group. Alpha is a fraction, which
    // Sprite::draw scales to 0..255, unlike the 8-bit opacity stored in the node.
    virtual void draw(RenderQueue& /*queue*/, const AffineTransform& /*transform*/, float /*alpha*/,
                      Color3B /*color*/) {}

    EventDispatcher* getEventDispatcher() const;

    // --- physics ---
    // The body follows this node in its screen's physics world; nullptr detaches.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // Only the pointer is stored. The node knows nothing of its type, so the caller keeps track of
    // what it points to and how long that lives.
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    Node() = default;

protected:
    void sortChildrenIfNeeded() const;
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    Color3B color_ = Color3B::WHITE;
    bool running_ = false;
    // Not retained: a counted reference up the tree would form a cycle with children_ and keep
    // both nodes alive.
    Node* parent_ = nullptr;
    // Mutable, together with reorderDirty_, so that const methods such as getChildren can put the
    // children in order on demand.
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool reorderDirty_ = false;
    unsigned nextArrival_ = 0;
    void* userData_ = nullptr;
    PhysicsBody* physicsBody_ = nullptr;  // retained
};

}  // namespace engine
