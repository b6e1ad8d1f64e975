#pragma once
// One mode's button on the difficulty select: the mode's picture, the stars collected
// in it over the stars its opened pages hold, and a key over it while the mode is
// closed. Easy to Hard are always open; the four upper modes open with enough stars in
// the mode below or with their spent review mark.
#include <functional>
#include <string>

#include "Enums.h"
#include "engine/base/Ref.h"
#include "engine/scene/Button.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DifficultyButton : public engine::Button {
public:
    static constexpr int keySpriteTag = 100;

    static engine::RefPtr<DifficultyButton> create(Enums::DifficultyMode mode);
    bool init(Enums::DifficultyMode mode);
    const char* getDescription() const override { return "DifficultyButton"; }

    // The mode's normal / pressed pictures.
    void setButtonTexture();
    // "%d/%d": the mode's star sum over its opened pages x 60 (minus 3 in Ultimate).
    std::string getStarCount();
    // Decides isRelease and puts the key on a closed mode.
    void checkReleaseGameMode();

    Enums::DifficultyMode mode = Enums::Easy;
    bool isRelease = false;
    std::function<void()> releasedCallback;
    std::function<void()> lockedCallback;

    engine::Label* starLabel = nullptr;

    // --- the unlock rule, shared with the lock popup ---
    // The mode whose stars open `mode` (Hard for Super ... God for Ultimate); 0 for the
    // three modes that are always open and for anything outside 1..7.
    static Enums::DifficultyMode lowerMode(Enums::DifficultyMode mode);
    // Stars needed in the mode below (the Common thresholds); 0 where no stars are needed.
    static int neededStarCount(Enums::DifficultyMode mode);
    // The review mark that opens `mode` whatever the stars; nullptr where there is none.
    static const char* reviewKey(Enums::DifficultyMode mode);
    // Whether `mode` is open now, from the store.
    static bool isModeReleased(Enums::DifficultyMode mode);
    // Stage-select pages the mode has opened (StageManager::releasedPageCounts); a mode
    // the release watch has not counted yet has the two pages every mode starts with.
    static int openedPageCount(Enums::DifficultyMode mode);
    // Picture names of a mode, "button_easy" ... ("" outside 1..7).
    static std::string pictureBase(Enums::DifficultyMode mode);

    DifficultyButton() = default;
};
