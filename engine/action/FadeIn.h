#pragma once
// Fades a node to full opacity.
#include "engine/action/FadeTo.h"
namespace engine {
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
};
}  // namespace engine
