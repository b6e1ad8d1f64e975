/*
 * Keeps start and end scales as protected fields, since ScaleBy derives from this class and sets
 * the ends once the start is known.
 */
#pragma once
// Scales a node to a factor.
#include "engine/action/Action.h"
namespace engine {
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float s);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};
}  // namespace engine
