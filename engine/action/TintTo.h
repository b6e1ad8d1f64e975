#pragma once
// Tints a node's colour to a value.
#include "engine/action/Action.h"
#include "engine/base/Types.h"
namespace engine {
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Color3B from_, to_;
};
}  // namespace engine
