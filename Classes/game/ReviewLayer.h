#pragma once
// The review request: asks for a store review (in Japanese, as the way to open a new
// stage set at once). The difficulty select owns it, spends the review mark when it shows
// it, and installs what accept and decline do.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class ReviewLayer : public engine::Layer {
public:
    static constexpr float fadeTime = 0.5f;

    static engine::RefPtr<ReviewLayer> create();
    bool init() override;
    const char* getDescription() const override { return "ReviewLayer"; }

    // The two lines of a text language (0 Japanese, 1 Korean, anything else English).
    static const char* firstLine(int language);
    static const char* secondLine(int language);

    engine::Button* declineButton = nullptr;
    engine::Button* acceptButton = nullptr;
    engine::Label* firstLabel = nullptr;
    engine::Label* secondLabel = nullptr;
    std::function<void()> acceptCallback;
    std::function<void()> declineCallback;
};
