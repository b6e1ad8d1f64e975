/*
 * Cross-fades two scenes while holding a reference to both. begin() switches event dispatch off
 * and enters the incoming scene; stepScene() then adds up time until finish() switches events back
 * on, exits the outgoing scene and reports to the director. abort() is the other way out, and
 * done_ lets only one of the two take effect.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

RefPtr<TransitionScene> TransitionScene::create(float duration, Scene* incoming) {
    return makeRef<TransitionScene>(duration, incoming);
}

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming) return false;
    Scene::init();
    duration_ = duration;
    in_ = incoming;
    return true;
}

void TransitionScene::begin(Scene* outgoing, bool cleanupOutgoing) {
    out_ = outgoing;
    cleanupOut_ = cleanupOutgoing;
    elapsed_ = 0.0;
    running_ = true;
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    in_->onEnter();
}

void TransitionScene::abort() {
    if (done_) return;
    done_ = true;
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    // The incoming scene is left to the director, which exits it as the old scene.
    running_ = false;
}

void TransitionScene::stepScene(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // The small margin absorbs rounding in the summed steps, so a total landing just under
    // duration_ does not cost another frame.
    if (elapsed_ + 1e-5 >= duration_) finish();
}

void TransitionScene::finish() {
    done_ = true;
    running_ = false;
    Director* d = Director::getInstance();
    d->getEventDispatcher()->setEnabled(true);
    // Keeps this object alive until out_ is reset below, even if finishTransition() drops the
    // director's reference.
    RefPtr<TransitionScene> keep(this);
    if (out_) {
        out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    in_->onEnterTransitionDidFinish();
    d->finishTransition(this, in_.get(), out_.get());
    out_.reset();
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    // A zero duration counts as fully faded in, which also avoids dividing by zero.
    const float p = duration_ > 0.f ? std::clamp(static_cast<float>(elapsed_ / duration_), 0.f, 1.f) : 1.f;
    const float saved = queue.globalAlpha;
    if (!queue.fade.active && saved == 1.f) {
        // Both screens at full opacity, marked for the renderer to mix as two whole
        // pictures: a screen that stands still then costs nothing to draw again.
        queue.fade.active = true;
        queue.fade.begin = queue.commands.size();
        if (out_) out_->visit(queue, t, alpha, color);
        queue.fade.split = queue.commands.size();
        in_->visit(queue, t, alpha, color);
        queue.fade.end = queue.commands.size();
        queue.fade.weight = p;
        return;
    }
    // The queue has room for one fade record, so a nested transition scales opacities instead:
    // with p = 0.25 and saved = 0.8, the outgoing scene gets 0.6 and the incoming one 0.2.
    if (out_) {
        queue.globalAlpha = saved * (1.f - p);
        out_->visit(queue, t, alpha, color);
    }
    queue.globalAlpha = saved * p;
    in_->visit(queue, t, alpha, color);
    queue.globalAlpha = saved;
}

}  // namespace engine
