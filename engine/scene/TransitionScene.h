#pragma once
// A 0.5 s (or any length) cross-fade from the running screen to a new one.
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static RefPtr<TransitionScene> create(float duration, Scene* incoming);
    bool init() override { return Scene::init(); }
    bool init(float duration, Scene* incoming);
    const char* getDescription() const override { return "TransitionScene"; }

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // Called by the director when the transition becomes the running scene.
    void begin(Scene* outgoing, bool cleanupOutgoing);
    // The transition is cut short by another screen change.
    void abort();
    void stepScene(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentAlpha,
               Color3B parentColor) override;

private:
    void finish();
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.5f;
    double elapsed_ = 0.0;
    bool cleanupOut_ = true;
    bool done_ = false;
};

// The cross-fade the game uses between screens.
using TransitionCrossFade = TransitionScene;

}  // namespace engine
