/*
 * Hides the target in update, whatever the progress value; no target, no effect.
 */
#include "engine/action/Hide.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }
void Hide::update(float) { if (target_) target_->setVisible(false); }
}  // namespace engine
