#pragma once
// The engine's own showcase screen: sprites, text, shapes and actions.
#include "engine/scene/Scene.h"

class EngineDemoScene : public engine::Scene {
public:
    static engine::RefPtr<EngineDemoScene> create();
    bool init() override;
    const char* getDescription() const override { return "EngineDemoScene"; }
    int tapCount() const { return taps_; }

private:
    int taps_ = 0;
};
