#pragma once
// State of the running game (mode, stage, hints, ad choices, remote configuration) and
// the progress rules on top of the store: stars, releases, star sums, next stage,
// saved pages, review marks, and the tracking events sent to the host.
#include <cstdint>

#include "Enums.h"
#include "Structs.h"

class GameManager {
public:
    static GameManager* getInstance();

    int32_t gameBannerType = 0;
    int32_t resultBannerType = 0;
    int32_t gameRectangleType = 0;
    int32_t resultRectangleType = 0;
    bool isRakutenReward = true;
    bool rakutenMovieRewarded = false;
    bool isReleaseCheck = true;
    int32_t remainingHintCount = 0;
    int32_t stageNumber = 1;
    int32_t playCountSinceActive = 0;
    bool isShowReview = false;
    bool isCreateStageMode = false;
    Structs::gameDataStructure gameData;
    Enums::DifficultyMode difficultyMode = static_cast<Enums::DifficultyMode>(0);
    int32_t stageSizeType = 1;
    int32_t useSpaceCount = 0;
    int32_t useColorCount = 0;

    // Nothing to load; kept for the start-up sequence.
    void loadGameData();
    // A game screen opened: a full set of hints.
    void setGameData();
    // Judges and stores the stars of a cleared stage, releases it and the three after it,
    // and arms the review request on the first clear of stage 20. Returns 2, 4 or 8.
    Enums::stageCleatStatus judgeStarStatus(int stage);
    // Stars of every stage of mode (0 outside 1..7).
    int getGameModeSumStarCount(Enums::DifficultyMode mode);
    // Stage count of mode (0 outside 1..7).
    int getStageSumCount(Enums::DifficultyMode mode);
    // Steps stageNumber on unless it is the mode's last stage.
    bool canPlayNextStage();
    // Spends the next review mark (Super, Special, God, Ultimate in that order).
    void reviewed();
    int getSavePageNumber();
    void setPageNumber(int page);

    // Tracking events (category "UserData", value 1).
    void sendActivePlayCountTracking();
    void sendAllPlayeCountTracking();
    void sendWatchedMovieTracking();
    void sendFailedMovieTracking();
    void sendDisplayHintLayerTracking();
    void sendDisplayReviewTracking();
    void sendWriteReviewTracking();

    // Stars a stored clear status is worth: 8 -> 3, 4 -> 2, 2 -> 1, anything else 0.
    static int starsOfStatus(int status);

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    GameManager();
};
