#pragma once
// The game's two records: one board cell, and the values the remote configuration sets.
#include <cstdint>
#include <string>

#include "Enums.h"
#include "engine/base/Types.h"

namespace Structs {

// One cell of a board, passed and stored by value.
struct BlockStructure {
    Enums::StageType stageType = Enums::GameBoard;
    engine::Vec2 point;  // tile coordinate: x = column, y = row from the top, whole numbers
    Enums::ColorType color = Enums::Empty;
    int32_t evaluate = 0;  // generator only: empty orthogonal neighbours, 0 when not computed
};

// Remote configuration values; one instance lives in GameManager. Everything starts
// zero or empty; the splash screen fills it.
struct gameDataStructure {
    bool camouflage = false;
    std::string shareURL;
    std::string shareWord;
    int32_t showInterstitialCount = 0;
    int32_t showGameRectangleCount = 0;
    double notification1Interval = 0.0;
    std::string notification1Text;
    double notification2Interval = 0.0;
    std::string notification2Text;
    int32_t gameBannerAdmobRate = 0;
    int32_t gameBannerAdgRate = 0;
    int32_t resultBannerAdmobRate = 0;
    int32_t resultBannerAdgRate = 0;
    int32_t gameRectangleAdmobRate = 0;
    int32_t gameRectangleAdgRate = 0;
    int32_t resultRectangleAdmobRate = 0;
    int32_t resultRectangleAdgRate = 0;
    float gameRectangleAdgInterval = 0.f;
    float gameRectangleAdmobInterval = 0.f;
    float rectangleReloadInterval = 0.f;
    bool isShowRanking = false;
    int32_t trialGameType = 0;
    std::string trialAppURL;
    int32_t showStartInterstitialCount = 0;
    std::string rakutenActionCode;
    std::string admobBannerID;
    std::string admobGameRectangleID;
    std::string admobStartUpInterstitialID;
    std::string admobGameInterstitialID;
    std::string admobMovieID;
};

}  // namespace Structs
