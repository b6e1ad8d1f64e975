/*
 * Keeps a stack of scenes and advances the game one frame at a time. Most stack calls only record
 * the wanted scene in next_ and whether the old one needs cleanup; applyPending makes the swap at
 * the start of the next mainLoop, so a scene is not exited in the middle of its own step. An
 * incoming TransitionScene is handed the outgoing scene, and finishTransition later puts the real
 * incoming scene in its place, both in running_ and in the stack.
 */
#include "engine/platform/Director.h"

#include <chrono>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/RenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

bool Director::exists() { return g_director != nullptr; }

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    // Scenes are released while the managers still exist, so node destructors
    // can unregister themselves.
    if (d->running_) {
        d->running_->onExit();
        d->running_->cleanup();
    }
    if (d->overlay_) {
        d->overlay_->onExit();
        d->overlay_->cleanup();
    }
    d->overlay_.reset();
    d->next_.reset();
    d->running_.reset();
    d->stack_.clear();
    // Frees what the pool still holds while the managers exist; the second drain takes anything
    // that emptying them left there.
    AutoreleasePool::drain();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    d->eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::drain();
    // Cleared only now, so code run by the teardown above that calls getInstance() reaches this
    // director instead of creating another.
    g_director = nullptr;
    delete d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    view_.setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::FIXED_WIDTH);
}

Director::~Director() = default;

Scene* Director::getRunningScene() const { return running_.get(); }

Scene* Director::getOverlay() {
    if (!overlay_) {
        overlay_ = Scene::create();
        overlay_->setName("overlay");
        // The overlay does not pass through applyPending, so it is entered by hand.
        overlay_->onEnter();
    }
    return overlay_.get();
}

bool Director::isSceneActive(const Scene* scene) const {
    if (!scene) return false;
    if (scene == overlay_.get()) return true;
    if (scene == running_.get()) return true;
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get()))
        return scene == t->getInScene() || scene == t->getOutScene();
    return false;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    sendCleanupToOld_ = false;
    // Applied at once, so getRunningScene() has an answer before the first frame.
    applyPending();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene will get onExit but no cleanup, because it stays in the stack to be
    // returned to.
    sendCleanupToOld_ = false;
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToOld_ = true;
    next_ = stack_.back();
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        // Screens between the top and the root are dropped without showing.
        if (stack_.back() != running_ && stack_.back() != next_) stack_.back()->cleanup();
        stack_.pop_back();
    }
    sendCleanupToOld_ = true;
    next_ = stack_.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    sendCleanupToOld_ = true;
    // Only the top slot changes, so the depth stays the same: A, B replaced with C gives A, C.
    stack_.back() = RefPtr<Scene>(scene);
    next_ = scene;
}

void Director::setRunning(Scene* s) { running_ = s; }

void Director::applyPending() {
    if (!next_) return;
    RefPtr<Scene> next = next_;
    // Emptied before the callbacks below, so a scene change requested from onExit or onEnter stays
    // pending for the next frame.
    next_.reset();
    RefPtr<Scene> old = running_;
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    // A transition handles the outgoing scene itself when it ends.
    if (old && !nextTransition) {
        if (oldTransition) oldTransition->abort();
        old->onExit();
        if (sendCleanupToOld_) old->cleanup();
    }
    eventDispatcher_->cancelAllTouches();
    running_ = next;
    if (nextTransition) {
        nextTransition->begin(old.get(), sendCleanupToOld_);
    } else if (!next->isRunning()) {
        // Skipped for a scene that is already running, so it is not entered twice.
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::finishTransition(Scene* transition, Scene* incoming, Scene* outgoing) {
    // The swaps below may drop the last other reference to a scene, so all three are held until
    // the return.
    RefPtr<Scene> keepT(transition), keepIn(incoming), keepOut(outgoing);
    if (running_.get() == transition) running_ = incoming;
    // Done even when the transition is no longer running, so a later pop returns to the incoming
    // scene and not to a finished transition.
    for (auto& s : stack_)
        if (s.get() == transition) s = incoming;
    (void)keepOut;
}

void Director::buildRenderQueue(RenderQueue& queue) {
    queue.clear();
    if (running_) running_->visit(queue, AffineTransform(), 1.f, Color3B::WHITE);
    if (overlay_) overlay_->visit(queue, AffineTransform(), 1.f, Color3B::WHITE);
}

void Director::mainLoop(float dt) {
    if (ending_) return;
    applyPending();
    updateMs_ = drawMs_ = 0.0;
    if (animating_) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        ++frames_;
        time_ += dt;
        scheduler_->runMainThreadQueue();
        actionManager_->update(dt);
        scheduler_->update(dt);
        if (running_) {
            // Held locally because the step can replace running_, for instance through
            // finishTransition.
            RefPtr<Scene> s = running_;
            s->stepScene(dt);
        }
        const auto t1 = Clock::now();
        updateMs_ = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (backend_) {
            buildRenderQueue(queue_);
            backend_->render(queue_);
            drawMs_ = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        }
    } else {
        // Stopped frame loop: only main-thread work (host callbacks) goes on.
        scheduler_->runMainThreadQueue();
    }
    AutoreleasePool::drain();
}

}  // namespace engine
