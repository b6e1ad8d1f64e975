/*
 * Looks up the title and the instruction of a trial type in two fixed tables, both behind the same
 * range check. The shared instance is built on first use.
 */
#include "TrialManager.h"

#include "GameManager.h"

namespace {

constexpr const char* kTitles[5] = {
    "ひとふでぬり",    // 1 one-stroke
    "ぴったんこ",      // 2 block-fit
    "いろつなぎ",      // 3 colour-connect
    "ボールでポン",    // 4 turn-based ball game
    "ボールでドン",    // 5 sweeping ball game
};

constexpr const char* kExplains[5] = {
    "一筆で全てのマスを埋めてください",
    "全てのパズルをピタっとハメてください",
    "同じ色を繋げて全てのマスを埋めてください",
    "ボールをぶつけて全てのパズルを消してください",
    "ボールをぶつけて全てのパズルを消してください",
};

// Guards both tables, which are read at type - 1: type 5 reads index 4, while 0 or 6 would read
// outside them.
bool known(int type) { return type >= 1 && type <= 5; }

}  // namespace

TrialManager* TrialManager::getInstance() {
    static TrialManager instance;
    return &instance;
}

std::string TrialManager::getGameTitleName(int type) const { return known(type) ? kTitles[type - 1] : ""; }

std::string TrialManager::getAppExplainText() const {
    return getAppExplainText(GameManager::getInstance()->gameData.trialGameType);
}

std::string TrialManager::getAppExplainText(int type) { return known(type) ? kExplains[type - 1] : ""; }
