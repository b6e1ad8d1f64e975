#pragma once
// Plays one animation of a registered pack (AnimationPackManager) as sprite children:
// one Sprite per part, named after the part, moved every frame on the engine clock.
// A play that ends holds its last frame. Fading or tinting the player reaches its parts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationPack.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class AnimationPlayer : public Node {
public:
    using EndCallback = std::function<void(AnimationPlayer* player, const std::string& animationName)>;

    // nullptr (and a log line) when the pack is not registered.
    static RefPtr<AnimationPlayer> create(const std::string& packName);
    bool init() override { return false; }
    bool init(const std::string& packName);
    const char* getDescription() const override { return "AnimationPlayer"; }

    // Starts `animationName` at `startFrame`, `loops` times (0 = forever). An unknown name
    // logs and leaves the player as it was.
    bool play(const std::string& animationName, int loops = 1, int startFrame = 0);
    // Playback rate: 1 = the animation's own fps, 2 = twice as fast.
    void setStep(float step) { setSpeed(step); }
    float getStep() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0.f ? speed : 0.f; }
    float getSpeed() const { return speed_; }
    // Holds the current frame; resume() continues from it. (Playback only: the node's own
    // actions and schedules keep running.)
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Stops where it is, without the end callback.
    void stop() { playing_ = false; }
    // True from play() until a non-looping play has ended or stop().
    bool isPlaying() const { return playing_; }
    // Frame shown now (0-based).
    int getFrameNo() const;
    // Jumps to a frame of the current animation and shows it.
    void setFrameNo(int frame);
    int getFrameCount() const { return anim_ ? anim_->frameCount : 0; }
    const std::string& getAnimationName() const { return animationName_; }
    const std::string& getPackName() const { return packName_; }
    // Called once when a play that does not loop forever has run all its loops.
    void setEndCallback(EndCallback cb) { endCallback_ = std::move(cb); }

    // The sprite of a part of the current animation, or nullptr.
    Sprite* getPartSprite(const std::string& partName) const;

    void update(float dt) override;
    void onEnter() override;

    AnimationPlayer();

private:
    void buildParts();
    void apply();

    std::shared_ptr<const AnimationPack> pack_;
    const AnimationPack::Animation* anim_ = nullptr;
    std::string packName_;
    std::string animationName_;
    struct PartView {
        const AnimationPack::Part* part;
        RefPtr<Sprite> sprite;
        const std::string* image = nullptr;  // picture the sprite shows
    };
    std::vector<PartView> parts_;
    double position_ = 0.0;  // frames since the start of the first loop
    int loops_ = 1;
    float speed_ = 1.f;
    bool playing_ = false;
    bool paused_ = false;
    EndCallback endCallback_;
};

}  // namespace engine
