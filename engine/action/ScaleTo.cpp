/*
 * Blends each scale axis in a straight line from the value read at start to the end set in init.
 * The create with one factor uses it for both axes.
 */
#include "engine/action/ScaleTo.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<ScaleTo> ScaleTo::create(float d, float s) { return makeRef<ScaleTo>(d, s, s); }
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return makeRef<ScaleTo>(d, sx, sy); }
bool ScaleTo::init(float d, float sx, float sy) { endX_ = sx; endY_ = sy; return initWithDuration(d); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
}  // namespace engine
