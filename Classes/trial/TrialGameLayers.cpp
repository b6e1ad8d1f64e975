#include "TrialGameLayers.h"

#include <utility>

engine::Node* TrialGameLayers::create(int type, std::function<void()> finished)
{
    // Each game adds its case here: create its layer, hand it `finished`, return it.
    switch (type) {
    default:
        break;
    }
    (void)finished;
    return nullptr;
}
