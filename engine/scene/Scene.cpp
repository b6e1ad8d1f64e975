/*
 * Creates a screen's root node, anchored at its origin and sized to the director's visible area.
 */
#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

bool Scene::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
