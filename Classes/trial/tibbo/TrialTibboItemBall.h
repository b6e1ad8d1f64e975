#pragma once
// The extra ball a ring gives: it pops up from the ring, drops to the floor, and
// once every ball of the turn is back rolls to the next start point and goes away.
#include <functional>

#include "engine/scene/Sprite.h"

class TrialTibboItemBall : public engine::Sprite {
public:
    // cell: the ring's board cell (column, row).
    static engine::RefPtr<TrialTibboItemBall> create(const engine::Vec2& cell);
    bool init(const engine::Vec2& cell);
    const char* getDescription() const override { return "TrialTibboItemBall"; }

    // Rolls to the next start point, then calls the collected callback and leaves.
    void recover();

    std::function<void()> landedCallback;
    std::function<void()> collectedCallback;
};
