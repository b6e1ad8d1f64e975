#pragma once
// The button that leads into the trial hub: the promoted game's icon and title drawn on the
// trial button picture. Its owner decides what a tap does (tappedCallback).
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Button.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class TrialButton : public engine::Button {
public:
    static constexpr const char* normalImage = "button_trial_off.png";
    static constexpr const char* pressedImage = "button_trial_on.png";

    // For the trial type the configuration selected.
    static engine::RefPtr<TrialButton> create();
    using engine::Button::init;
    bool init(int trialType);
    const char* getDescription() const override { return "TrialButton"; }

    // The pictures are fixed at creation; kept so owners may call it.
    void setButtonTexture();

    std::function<void()> tappedCallback;
    engine::Sprite* iconImage = nullptr;
    engine::Label* titleLabel = nullptr;
};
