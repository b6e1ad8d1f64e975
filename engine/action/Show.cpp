/*
 * Shows the target in update, whatever the progress value; no target, no effect.
 */
#include "engine/action/Show.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<Show> Show::create() { return makeRef<Show>(); }
void Show::update(float) { if (target_) target_->setVisible(true); }
}  // namespace engine
