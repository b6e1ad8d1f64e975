#pragma once
// The first screen: reports itself to screen tracking and shows the splash picture.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SplashScene : public engine::Layer {
public:
    static constexpr const char* screenName = "スプラッシュ画面";
    static constexpr const char* splashImage = "splash_640_1136.png";

    // A new scene holding the splash layer alone.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SplashScene> create();
    bool init() override;
    const char* getDescription() const override { return "SplashScene"; }
};
