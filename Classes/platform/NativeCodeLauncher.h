#pragma once
// The only place the game calls the host activity, and where the host's callbacks come
// back in. Ad unit IDs, URLs and texts come from the configuration record the game
// attaches; the rewarded-video network is picked by readiness; the video and
// full-screen-ad callbacks become the game's custom events.
#include <functional>
#include <string>

#include "JniTypes.h"
#include "Structs.h"

class NativeCodeLauncher {
public:
    static constexpr const char* ActivityClass = "jp/co/Tessra/AppActivity";
    static constexpr const char* movieErrorMessage = "通信環境をご確認ください";

    // Created on first use (also by a host callback that comes first); never destroyed.
    static NativeCodeLauncher* getInstance();

    // Last readiness the host reported for each rewarded-video network.
    bool maioMovieReady = false;
    bool admobMovieReady = false;
    // The maker's privacy-information page opened by showInfo().
    std::string infoURL = "https://tessra.example.com/privacy/";

    // The game's side, handed over once by the game as it starts, so the calls into
    // the host never reach back into the game's classes: the configuration record to read
    // ad IDs, URLs and texts from (an empty record until then), what a reward-points
    // video that paid out does, and the overall number of the stage being played (for the
    // share text).
    void attachGame(const Structs::gameDataStructure* configuration, std::function<void()> pointsMovieRewarded,
                    std::function<int()> totalStageCount);
    // What the rewarded video now playing is for (0 game hint, 1/2 title), read at each
    // video callback; 0 until attached.
    void attachMovieType(std::function<int()> movieType);

    // --- ad units ---
    void initAdmobBanner();
    void initAdmobGameRectangle();
    void initAdmobStartUpInterstitalFullScreen();
    void initAdmobFullScreen();
    void initAdmobMovie();
    void initADGBanner();
    void initADGGameRectangle();
    void initADGResultRectangle();
    void showAdmobBanner(bool show);
    void showAdmobGameRectangle(bool show);
    void showAdmobResultRectangle(bool show);
    void showADGBanner(bool show);
    void showADGGameRectangle(bool show);
    void showADGResultRectangle(bool show);
    void showAdmobInterstitial();
    void showAdmobStartUpInterstital();
    // AdMob when it is ready, else maio when it is ready; false (and no call) when neither.
    bool showRewardMovie();
    void showMovieErrorMessage();

    // --- store, sharing, notifications ---
    void sendTwitter();
    void writeReview();
    void showInfo();
    void showTraialApplicaitonURL();
    // Two notifications in slots 1 and 2; flag is not used on this platform.
    void setLocalNotification(const std::string& text1, int delay1, const std::string& text2, int delay2, bool flag);

    // --- analytics ---
    void sendScreenTracking(const std::string& name);
    // Sends category, action, the install date and value truncated toward zero; label
    // is not sent.
    void sendEventTracking(const std::string& category, const std::string& action, float value,
                           const std::string& label);

    // --- reward points ---
    int getUnclaimedAchievementCount();
    void showRakutenRewardView();
    void getRakutenReward();
    void loginGameCenter();

    // --- host callbacks (the exported functions land here) ---
    void changedMaioStatus(bool ready);
    void isloadedAdmobMovie(bool ready);
    void addMovieReward();
    void closeAdmobMovie();
    void closeMaioMovie();
    void closeGameInterstitial();
    void failedOpenInterstitial();

    // Truncates toward zero; NaN gives 0 and values beyond int32 are clamped.
    static int truncateToInt(double value);
    // The share text: "ステージ%d%s" with the overall stage number and the share word.
    static std::string shareText();

    NativeCodeLauncher(const NativeCodeLauncher&) = delete;
    NativeCodeLauncher& operator=(const NativeCodeLauncher&) = delete;

private:
    NativeCodeLauncher() = default;
    const Structs::gameDataStructure& config() const;
    void pointsMovieRewarded();
    int movieType() const { return movieType_ ? movieType_() : 0; }

    const Structs::gameDataStructure* configuration_ = nullptr;
    std::function<void()> pointsMovieRewarded_;
    std::function<int()> totalStageCount_;
    std::function<int()> movieType_;
    bool pendingPointsReward_ = false;  // paid out before the game attached
};

extern "C" {
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_changedMaioStatus(JNIEnv* env, jobject thiz, jboolean ready);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_isloadedAdmobMovie(JNIEnv* env, jobject thiz, jboolean ready);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_addMovieReward(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeAdmobMovie(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeMaioMovie(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeGameInterstitial(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_failedOpenInterstitial(JNIEnv* env, jobject thiz);
}
