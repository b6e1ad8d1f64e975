#pragma once
// The clear screen: the stage title, the clear picture, share and next, the result
// rectangle ad and, every so many clears, a full-screen ad. While a full-screen ad is up
// the buttons wait hidden; the host's "closed" or "failed" event reveals them with the
// clear music. The buttons report through the game screen's call-backs.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class Success : public engine::Layer {
public:
    static constexpr const char* screenName = "クリア画面";
    static constexpr float revealDelay = 0.1f;

    static engine::RefPtr<Success> create();
    bool init() override;
    const char* getDescription() const override { return "Success"; }

    // Takes every listener of the two full-screen-ad events off the dispatcher.
    void removeInterstitialNotification();
    // Clear music and sound, and the two buttons shown and touchable.
    void reveal();

    engine::Button* shareButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Label* titleLabel = nullptr;
    bool isShowInterstitial = false;
    std::function<void()> nextCallback;
    std::function<void()> shareCallback;
};
