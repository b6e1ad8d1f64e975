#pragma once
// A ring: touching it with a ball gives one more ball for the next turns. It moves
// down with the tiles and fades out once it has passed the bottom row.
#include "engine/scene/Sprite.h"

class TrialTibboItem : public engine::Sprite {
public:
    // cell: board cell (column, row).
    static engine::RefPtr<TrialTibboItem> create(const engine::Vec2& cell);
    bool init(const engine::Vec2& cell);
    const char* getDescription() const override { return "TrialTibboItem"; }

    void moveDown();
    // Taken by a ball: leaves the physics world and shrinks away. Only the first call counts.
    // A ring that is leaving (taken, or fading below the bottom row) reports isTaken().
    void getItem();
    bool isTaken() const { return taken_; }

    engine::Vec2 cell;

private:
    bool taken_ = false;
};
