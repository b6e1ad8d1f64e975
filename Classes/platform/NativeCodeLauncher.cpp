/*
 * Carries calls between the game and the Android activity, in both directions. Outgoing methods
 * gather their arguments, often from the attached configuration record, and pass through callHost
 * to the HostBridge table, where a method the host lacks is skipped and gives an empty value.
 * Incoming calls enter through the exported C functions, reach the single launcher object, and
 * either store a readiness flag or become custom events, chosen by the movie type in force at that
 * moment. attachGame supplies the game's record and callbacks; callbacks from the host may come
 * before it.
 */
#include "NativeCodeLauncher.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "Common.h"
#include "HostBridge.h"
#include "UDManager.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/MessageBox.h"

namespace {

// JNI signatures are part of the lookup key together with the method name, so the arguments passed
// must agree with them in number, order and type. A wrong signature raises no error here; the
// method is just not found.
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kBool = "(Z)V";
constexpr const char* kVoid = "()V";

// Every outgoing call is addressed to ActivityClass here. The result is an empty value for void
// methods and for methods this host does not have.
HostValue callHost(const char* name, const char* signature, const HostArgs& args = {}) {
    return HostBridge::callStatic(NativeCodeLauncher::ActivityClass, name, signature, args);
}

void post(const char* eventName) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}

}  // namespace

NativeCodeLauncher* NativeCodeLauncher::getInstance() {
    // Deliberately leaked: host callbacks may still arrive while statics are torn down.
    static NativeCodeLauncher* instance = new NativeCodeLauncher();
    return instance;
}

// Keeps the pointer, not a copy, so later changes to the record are seen by the next call that
// reads it. The record has to stay alive for as long as such calls are made.
void NativeCodeLauncher::attachGame(const Structs::gameDataStructure* configuration,
                                    std::function<void()> pointsMovieRewarded,
                                    std::function<int()> totalStageCount) {
    configuration_ = configuration;
    pointsMovieRewarded_ = std::move(pointsMovieRewarded);
    totalStageCount_ = std::move(totalStageCount);
    // A reward paid out before the game existed still counts.
    if (pendingPointsReward_ && pointsMovieRewarded_) {
        // Cleared before the callback runs, so attaching a second time does not pay the same
        // reward again.
        pendingPointsReward_ = false;
        pointsMovieRewarded_();
    }
}

void NativeCodeLauncher::attachMovieType(std::function<int()> movieType) { movieType_ = std::move(movieType); }

// Lets callers read fields without a null check: before attachGame they get a default-made record.
const Structs::gameDataStructure& NativeCodeLauncher::config() const {
    static const Structs::gameDataStructure none{};
    return configuration_ ? *configuration_ : none;
}

// The early reward is held as a flag rather than a counter, so however many arrive before
// attachGame, the callback runs once when it attaches.
void NativeCodeLauncher::pointsMovieRewarded() {
    if (pointsMovieRewarded_)
        pointsMovieRewarded_();
    else
        pendingPointsReward_ = true;
}

int NativeCodeLauncher::truncateToInt(double value) {
    // NaN compares false with everything, so it would slip past both range checks below.
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined in C++. Inside them 1.9 becomes 1 and -1.9 becomes -1, while 3e9 becomes
    // 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string NativeCodeLauncher::shareText() {
    const NativeCodeLauncher* self = getInstance();
    // The stage number is asked for at the time of sharing. With overall stage 45 the text is
    // "ステージ45" followed by the share word; before attachGame it is stage 0.
    const int stage = self->totalStageCount_ ? self->totalStageCount_() : 0;
    return "ステージ" + std::to_string(stage) + self->config().shareWord;
}

// --- ad units ---

void NativeCodeLauncher::initAdmobBanner() { callHost("initAdmobBanner", kString, {config().admobBannerID}); }

void NativeCodeLauncher::initAdmobGameRectangle() {
    callHost("initAdmobGameRectangle", kString, {config().admobGameRectangleID});
}

void NativeCodeLauncher::initAdmobStartUpInterstitalFullScreen() {
    // The host's name for this call differs from the method's own. The string is the lookup key,
    // so it has to keep the host's spelling.
    callHost("initAdmobStartUpFullScreen", kString, {config().admobStartUpInterstitialID});
}

void NativeCodeLauncher::initAdmobFullScreen() {
    callHost("initAdmobFullScreen", kString, {config().admobGameInterstitialID});
}

void NativeCodeLauncher::initAdmobMovie() { callHost("initAdmobMovie", kString, {config().admobMovieID}); }

void NativeCodeLauncher::initADGBanner() { callHost("initADGBanner", kVoid); }
void NativeCodeLauncher::initADGGameRectangle() { callHost("initADGGameRectangle", kVoid); }
void NativeCodeLauncher::initADGResultRectangle() { callHost("initADGResultRectangle", kVoid); }

// The braces make a one-element argument list holding a bool, which matches the Z of kBool.
void NativeCodeLauncher::showAdmobBanner(bool show) { callHost("showAdmobBanner", kBool, {show}); }
void NativeCodeLauncher::showAdmobGameRectangle(bool show) { callHost("showAdmobGameRectangle", kBool, {show}); }
void NativeCodeLauncher::showAdmobResultRectangle(bool show) { callHost("showAdmobResultRectangle", kBool, {show}); }
void NativeCodeLauncher::showADGBanner(bool show) { callHost("showADGBanner", kBool, {show}); }
void NativeCodeLauncher::showADGGameRectangle(bool show) { callHost("showADGGameRectangle", kBool, {show}); }
void NativeCodeLauncher::showADGResultRectangle(bool show) { callHost("showADGResultRectangle", kBool, {show}); }

void NativeCodeLauncher::showAdmobInterstitial() { callHost("showAdmobInterstitial", kVoid); }
void NativeCodeLauncher::showAdmobStartUpInterstital() { callHost("showAdmobStartUpInterstitial", kVoid); }

// True means a video was requested, not that it played or paid out; that is learned later from the
// reward and close callbacks. With both networks ready AdMob is chosen, because it is tested
// first.
bool NativeCodeLauncher::showRewardMovie() {
    // The flags stay as they are: the host reports the next readiness itself.
    if (admobMovieReady) {
        callHost("showAdmobMovie", kVoid);
        return true;
    }
    if (maioMovieReady) {
        callHost("showMaioMovie", kVoid);
        return true;
    }
    return false;
}

void NativeCodeLauncher::showMovieErrorMessage() { engine::MessageBox::show(movieErrorMessage, ""); }

// --- store, sharing, notifications ---

void NativeCodeLauncher::sendTwitter() {
    // Three strings in the order text, link, image file name. The file name is wrapped in
    // std::string so that the argument is held as a String.
    callHost("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {shareText(), config().shareURL, std::string(Common::shareImageFileName)});
}

// Opens the same link that sendTwitter shares; the info page and the trial app go through this
// host method too, each with its own URL.
void NativeCodeLauncher::writeReview() { callHost("showGooglePlayStore", kString, {config().shareURL}); }

void NativeCodeLauncher::showInfo() { callHost("showGooglePlayStore", kString, {infoURL}); }

void NativeCodeLauncher::showTraialApplicaitonURL() {
    callHost("showGooglePlayStore", kString, {config().trialAppURL});
}

void NativeCodeLauncher::setLocalNotification(const std::string& text1, int delay1, const std::string& text2,
                                              int delay2, bool /*flag*/) {
    constexpr const char* sig = "(Ljava/lang/String;II)V";
    // The last argument is the slot number. The two calls must use different ones to stay two
    // separate notifications.
    callHost("showLocalNotification", sig, {text1, int32_t(delay1), int32_t(1)});
    callHost("showLocalNotification", sig, {text2, int32_t(delay2), int32_t(2)});
}

// --- analytics ---

void NativeCodeLauncher::sendScreenTracking(const std::string& name) {
    callHost("sendScreenTracking", kString, {name});
}

void NativeCodeLauncher::sendEventTracking(const std::string& category, const std::string& action, float value,
                                           const std::string& /*label*/) {
    constexpr const char* sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    // Without the method nothing is sent, so no install date is fixed either.
    if (!HostBridge::hasMethod(ActivityClass, "sendEventTracking", sig)) return;
    // The date of the first event ever sent stays the install date for good.
    UDManager* ud = UDManager::shareUDManager();
    // An empty string stands for "no event sent yet", since a missing entry reads as "".
    std::string installDate = ud->getDataString(UDManager::InstallDateKey);
    if (installDate.empty()) {
        Common::formatYYYYMMDD(installDate, std::time(nullptr));
        ud->setDataString(UDManager::InstallDateKey, installDate);
    }
    // The third string slot carries the install date, not the label. A value of 1.0 is sent as the
    // integer 1.
    callHost("sendEventTracking", sig,
             {category, action, installDate, int32_t(truncateToInt(value))});
}

// --- reward points ---

int NativeCodeLauncher::getUnclaimedAchievementCount() {
    // Where the host has no such method the empty result is not an integer, so the fallback 0 is
    // returned.
    return HostBridge::toInt(callHost("getUnclaimedAchievementCount", "()I"), 0);
}

void NativeCodeLauncher::showRakutenRewardView() { callHost("showRakutenRewardView", kVoid); }

void NativeCodeLauncher::getRakutenReward() { callHost("getRakutenReward", kString, {config().rakutenActionCode}); }

// No game-centre service on this platform.
void NativeCodeLauncher::loginGameCenter() {}

// --- host callbacks ---

void NativeCodeLauncher::changedMaioStatus(bool ready) { maioMovieReady = ready; }

void NativeCodeLauncher::isloadedAdmobMovie(bool ready) { admobMovieReady = ready; }

// The movie type is read when the callback arrives, so it must still describe the video that was
// playing. Types 0 and 1 pay out by event, type 2 through the attached callback.
void NativeCodeLauncher::addMovieReward() {
    switch (movieType()) {
        case 0: post(Common::addRewardPointKey); break;
        case 1: post(Common::addRakutenPointKey); break;
        case 2: pointsMovieRewarded(); break;
        default: break;
    }
}

// Reports the closing only; for AdMob the payout comes separately through addMovieReward.
void NativeCodeLauncher::closeAdmobMovie() {
    switch (movieType()) {
        case 0: post(Common::closeGameMovieKey); break;
        case 2: post(Common::closeTitleMovieKey); break;
        default: break;
    }
}

void NativeCodeLauncher::closeMaioMovie() {
    // A maio video that closes has paid out.
    if (movieType() == 0) {
        // For a game hint the close event goes out before the reward event.
        post(Common::closeGameMovieKey);
        post(Common::addRewardPointKey);
        return;
    }
    // For any other type the attached callback runs before the two events, so its effect is
    // already in place when their listeners are called.
    pointsMovieRewarded();
    post(Common::addRakutenPointKey);
    post(Common::closeTitleMovieKey);
}

void NativeCodeLauncher::closeGameInterstitial() { post(Common::noti_closeGameInterstitial); }

void NativeCodeLauncher::failedOpenInterstitial() { post(Common::noti_failedOpenInterstitial); }

// --- exported entry points the host activity calls on the engine's thread ---

extern "C" {

// A Java VM finds these functions by name, which spells out the class path and method, so renaming
// either side breaks the link. Any non-zero jboolean counts as true.
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_changedMaioStatus(JNIEnv*, jobject, jboolean ready) {
    NativeCodeLauncher::getInstance()->changedMaioStatus(ready != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_isloadedAdmobMovie(JNIEnv*, jobject, jboolean ready) {
    NativeCodeLauncher::getInstance()->isloadedAdmobMovie(ready != JNI_FALSE);
}

// getInstance creates the launcher if this is the first use, so a callback needs no prior set-up
// by the game.
JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_addMovieReward(JNIEnv*, jobject) {
    NativeCodeLauncher::getInstance()->addMovieReward();
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeAdmobMovie(JNIEnv*, jobject) {
    NativeCodeLauncher::getInstance()->closeAdmobMovie();
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeMaioMovie(JNIEnv*, jobject) {
    NativeCodeLauncher::getInstance()->closeMaioMovie();
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_closeGameInterstitial(JNIEnv*, jobject) {
    NativeCodeLauncher::getInstance()->closeGameInterstitial();
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_AppActivity_failedOpenInterstitial(JNIEnv*, jobject) {
    NativeCodeLauncher::getInstance()->failedOpenInterstitial();
}

}  // extern "C"
