/*
 * Writes start_ plus the share t of delta_, remembering each written position to detect outside
 * moves.
 */
#include "engine/action/MoveBy.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return makeRef<MoveBy>(d, delta); }
bool MoveBy::init(float d, const Vec2& delta) { delta_ = delta; return initWithDuration(d); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Stacks with other movements made to the node meanwhile.
    Vec2 cur = target_->getPosition();
    // If previous_ had x 10 and the node is now at 13, start_ shifts by 3.
    start_ += cur - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}
}  // namespace engine
