/*
 * Blends from the position read at start to to_. Each update sets an absolute position, so moves
 * made by others meanwhile are overwritten.
 */
#include "engine/action/MoveTo.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<MoveTo> MoveTo::create(float d, const Vec2& to) { return makeRef<MoveTo>(d, to); }
bool MoveTo::init(float d, const Vec2& to) { to_ = to; return initWithDuration(d); }
void MoveTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); }
void MoveTo::update(float t) { if (target_) target_->setPosition(from_ + (to_ - from_) * t); }
}  // namespace engine
