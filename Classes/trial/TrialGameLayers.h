#pragma once

#include <functional>

#include "engine/scene/Node.h"

// The one place the trial hub turns a trial type into its game layer. Each mini-game adds
// its own entry to the table behind create() once its layer works, so the hub
// never needs to know the games' classes.
class TrialGameLayers {
public:
    // Creates the layer for `type` (1 one-stroke, 2 block-fit, 3 colour-connect, 4 and 5 the
    // ball games) with its finished callback set to `finished`. The layer is handed back
    // autoreleased for this frame (add it to a parent); nullptr for a type without a game.
    static engine::Node* create(int type, std::function<void()> finished);
};
