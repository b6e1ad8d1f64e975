#pragma once
// Fades a node to an opacity (0-255).
#include <cstdint>
#include "engine/action/Action.h"
namespace engine {
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float from_ = 255, to_ = 255;
};
}  // namespace engine
