/*
 * Detaches the target in update, asking for clean-up; without a target nothing happens.
 */
#include "engine/action/RemoveSelf.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<RemoveSelf> RemoveSelf::create() { return makeRef<RemoveSelf>(); }
void RemoveSelf::update(float) { if (target_) target_->removeFromParentAndCleanup(true); }
}  // namespace engine
