#pragma once
// The hint offer: "watch a video for a hint?" with a no and a watch button. It only
// reports the choice; the game screen starts the video, grants the hint and removes the
// popup (found by its name, Common::moviLayerName).
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class HintPopupLayer : public engine::Layer {
public:
    static constexpr const char* screenName = "タイムオーバー画面";
    static constexpr float fadeTime = 0.5f;

    static engine::RefPtr<HintPopupLayer> create();
    bool init() override;
    const char* getDescription() const override { return "HintPopupLayer"; }

    // The offer text of a text language (0 Japanese, 1 Korean, anything else English).
    static const char* offerText(int language);

    engine::Sprite* popupPanel = nullptr;
    engine::Button* noButton = nullptr;
    engine::Button* watchButton = nullptr;
    engine::Label* offerLabel = nullptr;
    std::function<void()> watchCallback;
    std::function<void()> closeCallback;
};
