#pragma once
// One stage on the stage select: its number in the mode's colour, three mini stars, the
// clear tag for three stars, and a cover with a key while the stage is locked. The page
// keeps twenty of these and renumbers them when it turns.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Button.h"

namespace engine {
class Label;
}

class StageButton : public engine::Button {
public:
    static constexpr int coverTag = 100;
    static constexpr int keyTag = 101;
    static constexpr int orangeStarTag = 110;  // + 0, 1, 2 from the left
    static constexpr int clearTagTag = 120;
    static constexpr const char* numberLabelName = "stageNumberLabel";
    static constexpr const char* stageWordName = "stageWordLabel";
    static constexpr const char* comingSoonName = "comingSoonLabel";

    static engine::RefPtr<StageButton> create(int stageNumber);
    bool init(int stageNumber);
    const char* getDescription() const override { return "StageButton"; }

    // Rebuilds the face for another stage of the current mode.
    void changeStageNumber(int stageNumber);
    void updateStarCount();
    void updateStageReleaseStatus();
    void showStar1Sprite();
    void showStar2Sprite();
    void showStar3Sprite();
    void showClearSprite();

    int32_t stageNumber = 0;
    bool isComingSoon = false;
    int32_t releaseStatus = 0;

    StageButton() = default;

private:
    void addOrangeStar(int index);
    void removeFaceChildren();
    engine::Node* picture_ = nullptr;  // the button's own picture survives face rebuilds
};
