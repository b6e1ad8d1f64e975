#pragma once
// The title screen: the animated logo, the self-playing demo board, the start button to
// the difficulty select, the sound switch, the information button and, when the
// configuration turns the feature on, the reward-points button with its badge and popup.
// Every entry rebuilds the buttons and listeners, shows the chosen banner and paces the
// start-up full-screen ad; leaving takes the listeners and the demo board away.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace engine

class RakutenRewardLayer;
class TitleStage;
class TrialButton;

class TitleScene : public engine::Layer {
public:
    static constexpr const char* screenName = "タイトル画面";
    static constexpr const char* backgroundFile = "bg_lightgray.png";
    static constexpr const char* logoFramePattern = "title_00%02d.png";
    static constexpr int logoFrameCount = 64;
    static constexpr float logoFrameSeconds = 0.03f;
    static constexpr float logoDelay = 0.5f;
    static constexpr float logoSoundDelay = 1.2f;  // after the logo appears
    static constexpr float demoDelay = 3.0f;
    static constexpr float rewardViewDelay = 0.7f;
    // Node names, for finding the parts.
    static constexpr const char* logoName = "titleLogo";
    static constexpr const char* startButtonName = "startButton";
    static constexpr const char* soundButtonName = "soundButton";
    static constexpr const char* infoButtonName = "infoButton";
    static constexpr const char* rewardButtonName = "rewardButton";
    static constexpr const char* trialButtonName = "trialButton";
    static constexpr const char* colorMarkButtonName = "colorMarkButton";
    // Below START and above the banner, clear of the demo board.
    static constexpr float trialButtonY = 166.f;
    static constexpr float trialButtonScale = 0.85f;

    // Entries into the title screen in this process (the start-up ad counts them).
    static inline int titleVisitCount = 0;

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<TitleScene> create();
    // The logo animation's pictures (full paths), in the order they show.
    static std::vector<std::string> logoPictures();
    // Has the renderer ready the logo's pictures in the background: decoded on its first
    // frame, each would stall the animation for a few milliseconds.
    static void preloadLogo();
    bool init() override;
    const char* getDescription() const override { return "TitleScene"; }

    // Every time the screen becomes visible / stops being visible.
    void onEnter() override;
    void onExit() override;

    // Replaces the demo board by a new one and starts it.
    void createTitleStage();
    void updateRakutenPoint();
    // Opens the reward-points popup (made on first use and kept).
    void createRakutenLayer();
    // Closes it and gives the start and sound buttons their touches back.
    void removeRakutenLayer();
    void setButtonTouchEnable(bool enable);
    // Pushes the trial hub over the title (a fresh visit).
    void openTrialHub();

    TitleStage* titleStage = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::Button* rewardButton = nullptr;
    // Colour-blind marks on or off; next to the sound button (after the reward button when
    // that is shown).
    engine::Button* colorMarkButton = nullptr;
    // The way into the trial hub, for the configured trial game (none without one).
    TrialButton* trialButton = nullptr;
    engine::Sprite* rewardBadge = nullptr;
    engine::Label* rewardBadgeLabel = nullptr;
    RakutenRewardLayer* rewardLayer = nullptr;
    engine::Sprite* logo = nullptr;
    bool demoStarted = false;

private:
    void showLogo();
    void createButtons();
    void removeDemoBoard();
    static const char* soundPicture();
    static const char* colorMarkPicture();
};
