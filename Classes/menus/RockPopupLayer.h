#pragma once
// The popup of a locked mode: how many stars in the mode below are still missing, then
// "Tap Screen"; any touch closes it through closeCallback, which the screen installs.
#include <functional>
#include <string>

#include "Enums.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

class RockPopupLayer : public engine::Layer {
public:
    static constexpr float fadeTime = 0.5f;
    static constexpr const char* tapLabelName = "tapScreenLabel";
    static constexpr const char* messageLabelName = "messageLabel";
    static constexpr const char* starSpriteName = "starSprite";

    static engine::RefPtr<RockPopupLayer> create(Enums::DifficultyMode mode);
    bool init(Enums::DifficultyMode mode);
    const char* getDescription() const override { return "RockPopupLayer"; }

    // After the fade-in: the blinking "Tap Screen", then the touch that closes.
    void showTouchLayer();
    // Registers the (not swallowing) touch listener; its touch began calls closeCallback.
    void resetTouchEvenet();
    bool onTouchBegan();

    // Stars still missing in the mode below to open `mode` (at least 0).
    static int missingStarCount(Enums::DifficultyMode mode);
    // The popup text of `mode` in a text language (0 Japanese, 1 Korean, other English).
    static std::string messageText(Enums::DifficultyMode mode, int language, int missing);

    engine::Sprite* popupPanel = nullptr;
    std::function<void()> closeCallback;

    Enums::DifficultyMode mode = Enums::Super;
    engine::Label* messageLabel = nullptr;
    engine::Sprite* starSprite = nullptr;
    engine::Label* tapLabel = nullptr;
    bool isTouchListening() const { return listener_ != nullptr; }

    RockPopupLayer() = default;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    engine::RefPtr<engine::EventListenerCustom> backKey_;
};
