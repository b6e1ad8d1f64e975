/*
 * Shows an Animation's images in turn as progress advances, remembering what it needs to put the
 * sprite back.
 */
#pragma once
// Plays a frame animation on a sprite.
#include <string>

#include "engine/action/Action.h"
#include "engine/action/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    std::string original_;
    // Index of the frame last set; -1 forces the next update to set one.
    int shown_ = -1;
};

}  // namespace engine
