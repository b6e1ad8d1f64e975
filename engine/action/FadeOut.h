#pragma once
// Fades a node out to opacity 0.
#include "engine/action/FadeTo.h"
namespace engine {
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
};
}  // namespace engine
