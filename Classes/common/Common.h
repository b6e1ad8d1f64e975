#pragma once
// Game-wide constants, names and small helpers. A holder only: no instances.
#include <cstdint>
#include <ctime>
#include <string>

#include "Enums.h"
#include "StageCounts.h"
#include "engine/action/Animation.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}

class Common {
public:
    Common() = delete;

    // --- stage counts per mode (stages offered / hand-made tile-map stages) ---
    static constexpr int32_t easyStageCount = StageCounts::offered[0];
    static constexpr int32_t normalStageCount = StageCounts::offered[1];
    static constexpr int32_t hardStageCount = StageCounts::offered[2];
    static constexpr int32_t superStageCount = StageCounts::offered[3];
    static constexpr int32_t specialStageCount = StageCounts::offered[4];
    static constexpr int32_t godStageCount = StageCounts::offered[5];
    static constexpr int32_t ultimateStageCount = StageCounts::offered[6];  // one fewer than every other mode
    static constexpr int32_t oldEasyStageCount = StageCounts::handMade[0];
    static constexpr int32_t oldNormalStageCount = StageCounts::handMade[1];
    static constexpr int32_t oldHardStageCount = StageCounts::handMade[2];
    static constexpr int32_t oldSuperStageCount = StageCounts::handMade[3];
    static constexpr int32_t oldSpecialStageCount = StageCounts::handMade[4];
    static constexpr int32_t oldGodStageCount = StageCounts::handMade[5];
    static constexpr int32_t oldUltimateStageCount = StageCounts::handMade[6];

    // --- rules and thresholds ---
    static constexpr int32_t allGameModeCount = 7;
    static constexpr int32_t stageReleaseIncreaseCount = 4;
    static constexpr int32_t canPlayDefaultStageNumber = 3;
    static constexpr int32_t playSuperModeToNeesHardStarCount = 30;
    static constexpr int32_t playSpecialModeToNeesSuperStarCount = 30;
    static constexpr int32_t playGodModeToNeesSuperStarCount = 30;
    static constexpr int32_t playUltimateModeToNeesSuperStarCount = 30;
    static constexpr int32_t hintMaxCount = 2;
    static constexpr int32_t showReviewLayeyStageNumber = 20;
    static constexpr int32_t allColorCount = 5;

    // --- timings (seconds) and sizes (design pixels) ---
    static constexpr float clearAnimationWaitingTime = 0.2f;
    static constexpr float clearAnimationDuration = 0.5f;
    static constexpr float BlockDuration = 7.2f;
    static constexpr float PAGE_VIEW_WIDTH = 640.f;
    static constexpr float PAGE_VIEW_HEIGHT = 900.f;
    // Cell size; the board rescales it for wide boards (resetBlockSize).
    static inline engine::Size blockSize{92.f, 92.f};
    static constexpr engine::Vec2 stageAdjust{0.f, -30.f};
    static constexpr engine::Vec2 titleStageAdjust{0.f, 150.f};
    static constexpr engine::Vec2 initiaclizeVec{-100.f, -100.f};  // stands for "no cell"
    // Visible screen size in design units; set once at start-up, read for layout.
    static inline engine::Size WinSize{};

    // --- colours ---
    static constexpr engine::Color3B originalBrownColor{109, 38, 15};
    static constexpr engine::Color3B EasyModeColor{11, 150, 0};
    static constexpr engine::Color3B NormalModeColor{0, 165, 189};
    static constexpr engine::Color3B HardModeColor{29, 98, 255};
    static constexpr engine::Color3B SuperModeColor{183, 0, 236};
    static constexpr engine::Color3B SpecialModeColor{255, 60, 143};
    static constexpr engine::Color3B GodModeColor{255, 0, 0};
    static constexpr engine::Color3B UltimateModeColor{255, 102, 0};

    // --- font and file names ---
    static constexpr const char* standardFontName = "StoneSansITC-Bold.otf";
    static constexpr const char* jaStandardFontName = "A-OTF-ShinGoPr5-DeBold.otf";
    static constexpr const char* rewardBatchFontName = "HirakakuProN-W3";
    static constexpr const char* shareImageFileName = "SNSImage.png";
    static constexpr const char* JsonFileName = "camouflage_android.json";

    // --- object names ---
    static constexpr const char* tileName = "tileName";
    static constexpr const char* StageButtonName = "StageButtonName";
    static constexpr const char* moviLayerName = "moviLayerName";
    static constexpr const char* rakutenLayerName = "rakutenLayerName";

    // --- custom event names ---
    static constexpr const char* noti_changeTileColorKey = "changeTileColorKey";
    static constexpr const char* noti_reWrietConnectKey = "reWrietConnectKey";
    static constexpr const char* noti_removeSpacePanelKey = "removeSpacePanelKey";
    static constexpr const char* noti_stageClearKey = "stageClearKey";
    static constexpr const char* closeGameMovieKey = "closeGameMovieKey";
    static constexpr const char* addRewardPointKey = "addRewardPointKey";
    static constexpr const char* closeTitleMovieKey = "closeTitleMovieKey";
    static constexpr const char* addRakutenPointKey = "addRakutenPointKey";
    static constexpr const char* noti_closeGameInterstitial = "noti_closeGameInterstitial";
    static constexpr const char* noti_failedOpenInterstitial = "noti_failedOpenInterstitial";

    // --- helpers ---
    // Cascading opacity on node and, depth first in child order, on every descendant,
    // so one fade moves a whole popup.
    static void SetCascadeOpacityEnabled(engine::Node* node, bool enabled);
    // 16-frame colour loop of a cell (frames 0..15, 0.03 s each, one loop; the caller repeats).
    static engine::RefPtr<engine::Animation> getColorAnimationVector(Enums::ColorType color);
    // The same for a start panel: 15 frames, indices 1..15.
    static engine::RefPtr<engine::Animation> getTopPanelColorAnimationVector(Enums::ColorType color);
    // Replaces out with the local date of time as YYYYMMDD (5 January 2024 -> "20240105").
    static void formatYYYYMMDD(std::string& out, std::time_t time);

    // A 10 x 10 pixel picture (a plain backdrop or a dimmer) stretched over a whole screen
    // of size win, at its centre; nothing when the picture is missing.
    static engine::RefPtr<engine::Sprite> createScreenCover(const char* file, const engine::Size& win = WinSize);

    // Every popup's frame, added to popup: the dim backdrop over the whole screen, fading in
    // over fadeTime, and the panel picture centred above it. Returns the panel; an empty
    // sprite stands in for a missing picture so the popup's contents keep their parent.
    static engine::Sprite* addPopupFrame(engine::Node* popup, const char* panelFile, float fadeTime);

    // Frame-file pattern ("...%04d.png") of a colour's animation; aqua for anything unknown.
    static const char* getColorAnimationPattern(Enums::ColorType color);
};
