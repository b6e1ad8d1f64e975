/*
 * Turns the node from the rotation read at start by the share t of delta_. The angle is not
 * wrapped, so 720 gives two full turns.
 */
#include "engine/action/RotateBy.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<RotateBy> RotateBy::create(float d, float delta) { return makeRef<RotateBy>(d, delta); }
bool RotateBy::init(float d, float delta) { delta_ = delta; return initWithDuration(d); }
void RotateBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); start_ = t->getRotation(); }
void RotateBy::update(float t) { if (target_) target_->setRotation(start_ + delta_ * t); }
}  // namespace engine
