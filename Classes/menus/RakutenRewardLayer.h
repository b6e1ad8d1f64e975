#pragma once
// The title screen's reward-points popup: dims the screen, shows a panel with two buttons
// and a close button, and hands each press to a call-back its owner sets. A touch outside
// the panel while it is shown calls the close call-back. The layer itself calls nothing
// in the host; the owner keeps one instance and toggles it.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class TouchPanel;

class RakutenRewardLayer : public engine::Layer {
public:
    static constexpr const char* backgroundFile = "popup_bg_black80.png";
    static constexpr const char* popupFile = "popup.png";
    static constexpr const char* firstButtonFile = "botton1.png";
    static constexpr const char* secondButtonFile = "botton2.png";
    static constexpr const char* closeButtonFile = "dougabanner_0000s_0004_×.png";
    static constexpr float fadeSeconds = 0.35f;
    // Half the panel's size: touches beyond it count as outside.
    static constexpr float panelHalfWidth = 243.5f;
    static constexpr float panelHalfHeight = 227.f;

    static engine::RefPtr<RakutenRewardLayer> create();
    bool init() override;
    const char* getDescription() const override { return "RakutenRewardLayer"; }

    void setRakutenButtonVisible(bool show);
    // Outside the panel square around the screen centre (its edges count as inside).
    bool isTouchedOutOfPopup(const engine::Vec2& location) const;

    engine::Sprite* backgroundImage = nullptr;
    engine::Sprite* popupImage = nullptr;
    engine::Button* firstButton = nullptr;
    engine::Button* secondButton = nullptr;
    engine::Button* closeButton = nullptr;
    TouchPanel* touchPanel = nullptr;
    bool isShown = false;
    std::function<void()> firstButtonCallback;
    std::function<void()> secondButtonCallback;
    std::function<void()> closeCallback;

private:
    engine::Button* makeButton(const char* file, const engine::Vec2& position, std::function<void()>* callback);
};
