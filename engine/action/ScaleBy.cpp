/*
 * Reuses ScaleTo's blending, but replaces its end values at start.
 */
#include "engine/action/ScaleBy.h"
#include "engine/scene/Node.h"
namespace engine {
RefPtr<ScaleBy> ScaleBy::create(float d, float s) { return create(d, s, s); }
RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    auto a = makeRef<ScaleBy>(d, sx, sy);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Needs the start scale read just above: scale 2 with factor 1.5 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
}  // namespace engine
