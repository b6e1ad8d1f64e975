/*
 * Sets the stored position in update, ignoring progress; needs a target.
 */
#include "engine/action/Place.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<Place> Place::create(const Vec2& p) { return makeRef<Place>(p); }
void Place::update(float) { if (target_) target_->setPosition(pos_); }
}  // namespace engine
