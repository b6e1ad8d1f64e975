#pragma once
// The difficulty select: seven mode buttons with their star counts and locks, the back
// button to the title, the locked-mode popup, the "new pages opened" message and the
// review request when one is due. Rebuilt on every entry so stars and locks are fresh.
#include <array>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

class DifficultyButton;

class SelectDifficultScene : public engine::Layer {
public:
    static constexpr const char* screenName = "難易度選択画面";
    static constexpr const char* backButtonName = "backButton";
    static constexpr const char* rockPopupName = "rockPopupLayer";
    static constexpr const char* reviewLayerName = "reviewLayer";
    static constexpr int reviewLayerZOrder = 1000;
    static constexpr int closeActionTag = 0x5e1ec7;

    // A new screen holding a new difficulty select.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SelectDifficultScene> create();
    bool init() override;
    const char* getDescription() const override { return "SelectDifficultScene"; }

    // Every time the screen becomes the top screen (also back from the stage select).
    void onEnter() override;
    void onExit() override;

    void recreateGameModeButton();
    void showReviewLayer();
    // Touch on or off for the seven mode buttons and the back button.
    void setAllButtonTouchEnable(bool enable);

    // The review request's popup. Builds the popup with its two call-backs installed and
    // hands it back (not yet added), or nullptr when there is none to show.
    virtual engine::RefPtr<engine::Node> createReviewLayer(std::function<void()> acceptCallback,
                                                           std::function<void()> declineCallback);
    // What the two review buttons do once the popup is up.
    void reviewAccepted(engine::Node* layer);
    void reviewDeclined(engine::Node* layer);

    engine::Button* backButton = nullptr;
    // Index 0..6 for modes 1..7.
    std::array<DifficultyButton*, 7> modeButtons{};

private:
    void showRockPopup(int mode);
    // After `wait`, fades a popup out, removes it and turns the buttons on again.
    void closeLayer(engine::Node* layer, float wait, bool recreateButtons);
};
