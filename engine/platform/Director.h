#pragma once
// Runs the screens: the stack of scenes, the frame step, the design resolution.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/platform/View.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class RenderBackend;

class Director {
public:
    static Director* getInstance();
    static bool exists();
    // Tears everything down (tests): scenes, schedules, actions, listeners.
    static void destroyInstance();

    // --- screens ---
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    size_t getSceneCount() const { return stack_.size(); }
    // True for the running scene and, during a transition, the two it joins.
    bool isSceneActive(const Scene* scene) const;

    // --- frame ---
    // One frame: pending screen change, main-thread queue, actions, schedules,
    // scene step, drawing, autorelease pool.
    void mainLoop(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    uint64_t getTotalFrames() const { return frames_; }
    // Wall-clock cost of the last frame's update (actions, schedules, scene step) and of
    // building and drawing its draw list, in milliseconds.
    double getLastUpdateMilliseconds() const { return updateMs_; }
    double getLastDrawMilliseconds() const { return drawMs_; }
    double getTotalTime() const { return time_; }

    // --- view ---
    View* getView() { return &view_; }
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    Size getWinSize() const { return view_.getVisibleSize(); }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    void setRenderBackend(RenderBackend* b) { backend_ = b; }
    RenderBackend* getRenderBackend() const { return backend_; }
    // Builds the draw list of the running screen (also used by screenshots and tests).
    void buildRenderQueue(RenderQueue& queue);
    void setDisplayStats(bool) {}

    // A root drawn above every screen and first to hear touches (message boxes,
    // the desktop host's ads). Survives screen changes.
    Scene* getOverlay();

    // Called by the transition scene when its fade is over.
    void finishTransition(Scene* transition, Scene* incoming, Scene* outgoing);

private:
    Director();
    ~Director();
    void applyPending();
    void setRunning(Scene* s);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    View view_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Scene> overlay_;
    bool sendCleanupToOld_ = false;
    RenderBackend* backend_ = nullptr;
    bool animating_ = true;
    bool ending_ = false;
    double interval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    double time_ = 0.0;
    double updateMs_ = 0.0, drawMs_ = 0.0;
    RenderQueue queue_;
};

}  // namespace engine
