/*
 * Holds the running game's state and applies the progress rules to the saved data. Building the
 * single instance also attaches its configuration record and callbacks to NativeCodeLauncher,
 * which reads an empty record until then. A cleared stage goes through judgeStarStatus, which
 * turns the hints left into stars, updates the store and unlocks further stages; the star sums
 * later read those same keys back. Tracking methods format an action text and pass it to the
 * launcher.
 */
#include "GameManager.h"

#include <cstdio>
#include <string>

#include "Common.h"
#include "NativeCodeLauncher.h"
#include "UDManager.h"

namespace {

constexpr const char* kTrackingCategory = "UserData";

// Each event counts as 1. The label goes as far as the launcher, which does not send it to the
// host.
void sendUserDataEvent(const std::string& action, const std::string& label) {
    NativeCodeLauncher::getInstance()->sendEventTracking(kTrackingCategory, action, 1.0f, label);
}

bool isMode(Enums::DifficultyMode mode) {
    return mode >= Enums::Easy && mode <= Enums::Ultimate;
}

}  // namespace

GameManager* GameManager::getInstance() {
    static GameManager instance;
    return &instance;
}

GameManager::GameManager() {
    // attachGame may run the reward callback at once, while this constructor is still at work. The
    // callback therefore writes through this; calling getInstance() in it would re-enter the
    // static's initialisation.
    NativeCodeLauncher::getInstance()->attachGame(
        &gameData, [this] { rakutenMovieRewarded = true; },
        [this] { return StageCounts::globalIndex(difficultyMode, stageNumber); });
}

void GameManager::loadGameData() {}

void GameManager::setGameData() { remainingHintCount = Common::hintMaxCount; }

int GameManager::starsOfStatus(int status) {
    switch (status) {
        case Enums::Star3: return 3;
        case Enums::Star2: return 2;
        case Enums::Star1: return 1;
        default: return 0;
    }
}

Enums::stageCleatStatus GameManager::judgeStarStatus(int stage) {
    Enums::stageCleatStatus result;
    // Two or more hints left give three stars, one left gives two, none left gives one.
    if (remainingHintCount == 1) {
        result = Enums::Star2;
    } else if (remainingHintCount == 0) {
        result = Enums::Star1;
    } else {
        result = Enums::Star3;
    }

    UDManager* ud = UDManager::shareUDManager();
    const std::string clearKey = ud->getStageClearKey(stage, difficultyMode);
    // Read before the write below, because the first-clear test further down needs the old status.
    const int stored = ud->getDataInt(clearKey, Enums::NotClear);
    // A better earlier result is never lowered.
    if (stored < result) ud->setDataInt(clearKey, result);

    if (stored == Enums::NotClear && stageNumber == Common::showReviewLayeyStageNumber &&
        difficultyMode != Enums::Ultimate) {
        isShowReview = !gameData.camouflage;
    }

    // The cleared stage and the three after it; keys past the last stage are harmless.
    for (int i = 0; i < Common::stageReleaseIncreaseCount; ++i) {
        // Clearing stage 20 marks 20, 21, 22 and 23 as released.
        ud->setDataInt(ud->getStageReleaseKey(stage + i, difficultyMode), 1);
    }
    return result;
}

int GameManager::getGameModeSumStarCount(Enums::DifficultyMode mode) {
    const int count = getStageSumCount(mode);
    UDManager* ud = UDManager::shareUDManager();
    int stars = 0;
    for (int stage = 1; stage <= count; ++stage) {
        // Stored statuses 8, 4 and not cleared add 3 + 2 + 0 = 5 stars.
        stars += starsOfStatus(ud->getDataInt(ud->getStageClearKey(stage, mode), Enums::NotClear));
    }
    return stars;
}

int GameManager::getStageSumCount(Enums::DifficultyMode mode) { return StageCounts::offeredIn(mode); }

// Changes stageNumber as well as answering, so call it once per move. In a mode of 30 stages, 29
// becomes 30 with true, while 30 stays and gives false.
bool GameManager::canPlayNextStage() {
    if (isMode(difficultyMode) && stageNumber == getStageSumCount(difficultyMode)) return false;
    ++stageNumber;
    return true;
}

void GameManager::reviewed() {
    static constexpr const char* kMarks[] = {UDManager::reviewSuperModeKey, UDManager::reviewSpecialModeKey,
                                             UDManager::reviewGodModeKey, UDManager::reviewUltimateModeKey};
    UDManager* ud = UDManager::shareUDManager();
    // One call sets one mark, the first still at 0; once all four are set, nothing changes.
    for (const char* key : kMarks) {
        if (ud->getDataInt(key, 0) == 0) {
            ud->setDataInt(key, 1);
            return;
        }
    }
}

int GameManager::getSavePageNumber() {
    UDManager* ud = UDManager::shareUDManager();
    // Pages are kept per difficulty mode, and a mode without a saved page reads as 0.
    return ud->getDataInt(ud->getSavePageNumberKey(difficultyMode), 0);
}

void GameManager::setPageNumber(int page) {
    UDManager* ud = UDManager::shareUDManager();
    ud->setDataInt(ud->getSavePageNumberKey(difficultyMode), page);
}

void GameManager::sendActivePlayCountTracking() {
    char action[64];
    // The count is part of the action text: three plays give "1起動で3回プレイ". The 64 bytes hold the
    // UTF-8 text with any int.
    std::snprintf(action, sizeof(action), "1起動で%d回プレイ", playCountSinceActive);
    sendUserDataEvent(action, "ゲーム終了");
}

void GameManager::sendAllPlayeCountTracking() {
    char action[64];
    std::snprintf(action, sizeof(action), "プレイ総数:%d回",
                  UDManager::shareUDManager()->getDataInt(UDManager::allPlayeCountKey, 0));
    sendUserDataEvent(action, "ゲーム終了");
}

void GameManager::sendWatchedMovieTracking() { sendUserDataEvent("動画視聴成功", "タイムアップ"); }

void GameManager::sendFailedMovieTracking() { sendUserDataEvent("動画視聴失敗", "タイムアップ"); }

void GameManager::sendDisplayHintLayerTracking() { sendUserDataEvent("ヒントポップアップ表示", "ヒントポップアップ"); }

void GameManager::sendDisplayReviewTracking() { sendUserDataEvent("レビュー画面を見た", "難易度選択画面"); }

void GameManager::sendWriteReviewTracking() { sendUserDataEvent("レビューしたよ", "難易度選択画面"); }
