#pragma once
// The star result after a clear: judges and stores the stars (which also releases the
// next stages), lets them pop in one by one, plays the clear logo and then waits for one
// tap, possibly after a rectangle ad with its own close button. The tap goes to
// finishedCallback, which the game screen sets to its clear layer.
#include <functional>

#include "Enums.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class AnimationPlayer;
class Button;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

class ResultLayer : public engine::Layer {
public:
    static constexpr const char* screenName = "結果画面";
    static constexpr const char* logoPackName = "clear_anime";
    static constexpr const char* logoAnimationName = "popup_anime/anime_1";
    // Names of the stars on resultPanel ("star1" .. "star3").
    static constexpr const char* starNames[3] = {"star1", "star2", "star3"};
    static constexpr float fadeTime = 0.5f;
    static constexpr float starStep = 0.2f;

    static engine::RefPtr<ResultLayer> create();
    bool init() override;
    const char* getDescription() const override { return "ResultLayer"; }

    void actionStar1Effect();
    void actionStar2Effect();
    void actionStar3Effect();
    void showStar1();
    void showStar2();
    void showStar3();
    // Scale 0, then 1.2 over 0.4 s, then 1.0 over 0.4 s.
    void setStarAnimation(engine::Sprite* star);
    void startLogoAnimation();
    // "Tap Screen", then after the rectangle interval either the rectangle or the tap.
    void showTouchLayer();
    // Counts one result rectangle decision; shows the ad and its close button when due.
    bool isShowGameRectangle();
    // (Re)arms the one-tap listener.
    void resetTouchEvenet();
    bool onTouchBegan();

    // Seconds between the prompt and the rectangle decision, by the game-rectangle network.
    static float rectangleWaitTime();

    engine::Sprite* resultPanel = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> resultTouchListener;
    std::function<void()> finishedCallback;

    Enums::stageCleatStatus starStatus = Enums::NotClear;
    engine::AnimationPlayer* logoPlayer = nullptr;
    engine::Label* tapLabel = nullptr;
    engine::Button* closeButton = nullptr;
    bool isTouchListening() const { return resultTouchListener != nullptr; }

private:
    void showStar(int index);
};
