#pragma once
// The remote configuration document: what it must hold (every key with its type, in the
// language's variant of the texts), the checks it must pass, and the step that applies it
// to GameManager's configuration record and ad-network choices and sets up the host's ad
// units. A document is read and checked whole before anything is applied, so one that
// fails changes nothing. The document is data only: its texts and URLs are stored and
// handed to the host as they are.
#include <cstdint>
#include <string>

class ConfigDocument {
public:
    // Persistent key set true (and flushed) after every applied document.
    static constexpr const char* localSaveKey = "local_save";

    // A placement's "admob" / "adgeneration" weights.
    struct Weights {
        int32_t admob = 0;
        int32_t adg = 0;
    };

    // Parses and checks text for the text language (0 reads the _JA keys, 1 _KR, any other
    // _EN). False when it is not one JSON object holding every key with its type, or has a
    // negative weight; problem() then names the first fault.
    bool read(const std::string& text, int language);
    const std::string& problem() const { return problem_; }

    // Applies a document that read() accepted: the record's fields, the network draws and
    // the host's unit set-ups, in the order the host expects; then "local_save".
    void apply() const;

    // What the document sets, as read.
    bool camouflage = false;
    std::string shareURL, shareWord;
    bool isShowRanking = false;
    std::string notification1Text, notification2Text;
    double notification1Interval = 0.0, notification2Interval = 0.0;  // truncated toward zero
    int32_t showInterstitialCount = 0, showGameRectangleCount = 0;
    std::string admobBannerID, admobGameRectangleID, admobStartUpInterstitialID, admobGameInterstitialID,
        admobMovieID;
    Weights gameBanner, resultBanner, gameRectangle, resultRectangle;
    float gameRectangleAdmobInterval = 0.f, gameRectangleAdgInterval = 0.f;
    float rectangleReloadInterval = 0.f;
    std::string rakutenActionCode;
    int32_t trialGameType = 1;
    bool hasTrialAppURL = false;  // only for a type of 1 to 5
    std::string trialAppURL;
    int32_t showStartInterstitialCount = 0;
    bool rakutenReward = false;

private:
    std::string problem_;
};
