#include "TrialGameLayers.h"

#include <iterator>
#include <utility>

#include "glimconnect/GlimConnectLayer.h"
#include "kurvo/TrialKurvoLayer.h"
#include "onestroke/OneStrokeLayer.h"
#include "putinblock/PutInBlocLayer.h"
#include "tibbo/TrialTibboLayer.h"

namespace {

template <class Layer>
engine::Node* makeLayer(std::function<void()> finished)
{
    auto layer = Layer::create();
    if (!layer) return nullptr;
    layer->finishedCallback = std::move(finished);
    // Moving the RefPtr out parks the layer in the autorelease pool for this frame.
    return std::move(layer);
}

using Maker = engine::Node* (*)(std::function<void()>);

// Indexed by trial type - 1. A new game adds its include and one entry here.
constexpr Maker kMakers[] = {
    makeLayer<OneStrokeLayer>,   makeLayer<PutInBlocLayer>, makeLayer<GlimConnectLayer>,
    makeLayer<TrialTibboLayer>, makeLayer<TrialKurvoLayer>,
};

}  // namespace

engine::Node* TrialGameLayers::create(int type, std::function<void()> finished)
{
    if (type < 1 || type > static_cast<int>(std::size(kMakers))) return nullptr;
    return kMakers[type - 1](std::move(finished));
}
