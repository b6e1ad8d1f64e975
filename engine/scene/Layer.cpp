/*
 * Takes the director's visible size once, at init(), and does not follow later changes.
 */
#include "engine/scene/Layer.h"

#include "engine/platform/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

bool Layer::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
