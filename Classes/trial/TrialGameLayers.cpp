#include "TrialGameLayers.h"

#include <utility>

#include "glimconnect/GlimConnectLayer.h"
#include "kurvo/TrialKurvoLayer.h"
#include "onestroke/OneStrokeLayer.h"
#include "putinblock/PutInBlocLayer.h"
#include "tibbo/TrialTibboLayer.h"

engine::Node* TrialGameLayers::create(int type, std::function<void()> finished)
{
    // Each game adds its case here: create its layer, hand it `finished`, and return
    // std::move(layer) so the layer is parked in the autorelease pool for this frame.
    switch (type) {
    case 1: {
        auto layer = OneStrokeLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = std::move(finished);
        return std::move(layer);
    }
    case 2: {
        auto layer = PutInBlocLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = std::move(finished);
        return std::move(layer);
    }
    case 3: {
        auto layer = GlimConnectLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = std::move(finished);
        return std::move(layer);
    }
    case 4: {
        auto layer = TrialTibboLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = std::move(finished);
        return std::move(layer);
    }
    case 5: {
        auto layer = TrialKurvoLayer::create();
        if (!layer) return nullptr;
        layer->finishedCallback = std::move(finished);
        return std::move(layer);
    }
    default:
        break;
    }
    (void)finished;
    return nullptr;
}
