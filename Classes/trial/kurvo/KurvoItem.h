#pragma once
// An item among the tiles: a looping "+1" or a still icon (freeze, spray, fire, giant)
// that a ball collects by touching it. Items that sink to the floor fade away unused.
#include "TrialKurvoCommon.h"
#include "engine/scene/Sprite.h"

namespace engine {
class AnimationPlayer;
}

class KurvoItem : public engine::Sprite {
public:
    static engine::RefPtr<KurvoItem> create(const engine::Vec2& cell, int tileType);
    using engine::Sprite::init;
    bool init(const engine::Vec2& cell, int tileType);
    const char* getDescription() const override { return "KurvoItem"; }

    void update(float dt) override;
    // Collected: out of the world, then gone (after its icon has played, but for "+1").
    void getItem();
    // The icon animation of a type, or nullptr for a type without one.
    static const char* getIconAnimationName(int tileType);

    int tileType = TrialKurvoPlus;
    engine::Vec2 cell;
    engine::AnimationPlayer* animationPlayer = nullptr;
    bool isGot = false;

private:
    bool leaving_ = false;
};
