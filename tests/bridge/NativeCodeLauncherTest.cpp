/*
 * Checks what NativeCodeLauncher sends to the host and what it keeps of the host's answers.
 * Operations go through the bridge to the recording host, where class, method, signature and
 * arguments are compared, while the fire functions play the host's part and change the ready
 * flags. Configuration is read from GameManager and the install date from the store, so tests that
 * depend on either fill it first. The closing test empties the bridge to show that operations
 * without a host method have no effect.
 */
#include <cmath>
#include <climits>
#include <ctime>
#include <functional>
#include <limits>

#include "BridgeFixture.h"
#include "GameManager.h"
#include "HostBridge.h"
#include "NativeCodeLauncher.h"
#include "UDManager.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

namespace {

constexpr const char* kActivity = "jp/co/Tessra/AppActivity";

NativeCodeLauncher* ncl() { return NativeCodeLauncher::getInstance(); }

std::string today() {
    std::string s;
    Common::formatYYYYMMDD(s, std::time(nullptr));
    return s;
}

// Every configuration field the bridge reads, with a value of its own.
void fillConfig() {
    // The values all differ, so an operation that reads the wrong field sends a text that does not
    // match.
    Structs::gameDataStructure& d = GameManager::getInstance()->gameData;
    d.admobBannerID = "ca-banner";
    d.admobGameRectangleID = "ca-rect";
    d.admobStartUpInterstitialID = "ca-startup";
    d.admobGameInterstitialID = "ca-game";
    d.admobMovieID = "ca-movie";
    d.shareURL = "https://store.example/tessra";
    d.shareWord = "をクリア！";
    d.trialAppURL = "https://store.example/trial";
    d.rakutenActionCode = "ACT-42";
}

}  // namespace

// The readiness of both video sources, and what showRewardMovie() must return and call for it.
struct VideoCase {
    bool admob, maio;
    bool shown;
    const char* method;  // nullptr: nothing called
};

// Makes a failing case readable by printing its two flags rather than the bytes of the struct.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << "admob " << c.admob << " maio " << c.maio;
}

class RewardVideoChoice : public BridgeFixture, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardVideoChoice, PrefersAdmobThenMaioAndKeepsTheFlags) {
    const VideoCase& c = GetParam();
    // Readiness comes in through the host's own reports rather than by setting the fields, so the
    // path from callback to flag is tested too.
    host.fireIsloadedAdmobMovie(c.admob);
    host.fireChangedMaioStatus(c.maio);
    EXPECT_EQ(ncl()->admobMovieReady, c.admob);
    EXPECT_EQ(ncl()->maioMovieReady, c.maio);

    EXPECT_EQ(ncl()->showRewardMovie(), c.shown);
    if (c.method) {
        // Exactly one method is called, so when both sources are ready the Maio video is not
        // started as well.
        ASSERT_EQ(host.methodNames(), std::vector<std::string>{c.method});
        EXPECT_EQ(host.calls()[0].signature, "()V");
        EXPECT_TRUE(host.calls()[0].args.empty());
    } else {
        EXPECT_TRUE(host.calls().empty());
    }
    // Showing does not clear readiness: the host reports the next state itself.
    EXPECT_EQ(ncl()->admobMovieReady, c.admob);
    EXPECT_EQ(ncl()->maioMovieReady, c.maio);
}

// Covers all four combinations of the two flags. Admob wins when both are ready, and with neither
// ready nothing is called.
INSTANTIATE_TEST_SUITE_P(Bridge, RewardVideoChoice,
                         ::testing::Values(VideoCase{true, true, true, "showAdmobMovie"},
                                           VideoCase{true, false, true, "showAdmobMovie"},
                                           VideoCase{false, true, true, "showMaioMovie"},
                                           VideoCase{false, false, false, nullptr}));

TEST_F(BridgeFixture, ReadinessFollowsTheLatestReport) {
    host.fireIsloadedAdmobMovie(true);
    // Withdrawing the first report has to count, otherwise the choice below would fall on Admob.
    host.fireIsloadedAdmobMovie(false);
    host.fireChangedMaioStatus(true);
    EXPECT_FALSE(ncl()->admobMovieReady);
    EXPECT_TRUE(ncl()->maioMovieReady);
    EXPECT_TRUE(ncl()->showRewardMovie());
    EXPECT_EQ(host.methodNames(), std::vector<std::string>{"showMaioMovie"});
}

// Each operation reaches the host method of its name and signature with the right values.
TEST_F(BridgeFixture, OperationsCallTheirHostMethodsWithConfiguredValues) {
    fillConfig();
    // Difficulty and stage feed the share text: Hard with stage 5 must come out as stage 1365 in
    // the sendTwitter row.
    GameManager::getInstance()->difficultyMode = Enums::Hard;
    GameManager::getInstance()->stageNumber = 5;

    // One operation and the single host call it must cause. The names need not agree: three
    // operations open showGooglePlayStore, each with an address of its own.
    struct Op {
        std::function<void()> run;
        const char* method;
        const char* signature;
        HostArgs args;
    };
    const char* S = "(Ljava/lang/String;)V";
    const std::vector<Op> ops = {
        {[] { ncl()->initAdmobBanner(); }, "initAdmobBanner", S, {std::string("ca-banner")}},
        {[] { ncl()->initAdmobGameRectangle(); }, "initAdmobGameRectangle", S, {std::string("ca-rect")}},
        {[] { ncl()->initAdmobStartUpInterstitalFullScreen(); }, "initAdmobStartUpFullScreen", S,
         {std::string("ca-startup")}},
        {[] { ncl()->initAdmobFullScreen(); }, "initAdmobFullScreen", S, {std::string("ca-game")}},
        {[] { ncl()->initAdmobMovie(); }, "initAdmobMovie", S, {std::string("ca-movie")}},
        {[] { ncl()->initADGBanner(); }, "initADGBanner", "()V", {}},
        {[] { ncl()->initADGGameRectangle(); }, "initADGGameRectangle", "()V", {}},
        {[] { ncl()->initADGResultRectangle(); }, "initADGResultRectangle", "()V", {}},
        {[] { ncl()->showAdmobBanner(true); }, "showAdmobBanner", "(Z)V", {true}},
        {[] { ncl()->showAdmobGameRectangle(false); }, "showAdmobGameRectangle", "(Z)V", {false}},
        {[] { ncl()->showAdmobResultRectangle(true); }, "showAdmobResultRectangle", "(Z)V", {true}},
        {[] { ncl()->showADGBanner(false); }, "showADGBanner", "(Z)V", {false}},
        {[] { ncl()->showADGGameRectangle(true); }, "showADGGameRectangle", "(Z)V", {true}},
        {[] { ncl()->showADGResultRectangle(false); }, "showADGResultRectangle", "(Z)V", {false}},
        {[] { ncl()->showAdmobInterstitial(); }, "showAdmobInterstitial", "()V", {}},
        {[] { ncl()->showAdmobStartUpInterstital(); }, "showAdmobStartUpInterstitial", "()V", {}},
        {[] { ncl()->sendTwitter(); }, "shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("ステージ1365をクリア！"), std::string("https://store.example/tessra"), std::string("SNSImage.png")}},
        {[] { ncl()->writeReview(); }, "showGooglePlayStore", S, {std::string("https://store.example/tessra")}},
        {[] { ncl()->showInfo(); }, "showGooglePlayStore", S, {ncl()->infoURL}},
        {[] { ncl()->showTraialApplicaitonURL(); }, "showGooglePlayStore", S, {std::string("https://store.example/trial")}},
        {[] { ncl()->sendScreenTracking("タイトル画面"); }, "sendScreenTracking", S, {std::string("タイトル画面")}},
        {[] { ncl()->showRakutenRewardView(); }, "showRakutenRewardView", "()V", {}},
        {[] { ncl()->getRakutenReward(); }, "getRakutenReward", S, {std::string("ACT-42")}},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.method);
        // Cleared before each operation, so the check for one call catches both an operation that
        // does nothing and one that calls twice.
        host.clear();
        op.run();
        ASSERT_EQ(host.calls().size(), 1u);
        const TestHost::Call& c = host.calls()[0];
        EXPECT_EQ(c.classPath, kActivity);
        EXPECT_EQ(c.method, op.method);
        EXPECT_EQ(c.signature, op.signature);
        EXPECT_EQ(c.args, op.args);
    }

    host.clear();
    // The history is shared, so it is emptied first. Of the two calls below only one may leave a
    // message box.
    engine::MessageBox::clearHistory();
    ncl()->loginGameCenter();
    ncl()->showMovieErrorMessage();
    EXPECT_TRUE(host.calls().empty()) << "neither reaches the host activity";
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].message, "通信環境をご確認ください");
    EXPECT_EQ(engine::MessageBox::history()[0].title, "");
}

TEST_F(BridgeFixture, LocalNotificationsGoToSlotsOneAndTwo) {
    // Two notifications go out from one call. The first text and delay get slot 1 and the second
    // pair slot 2, even when that pair is empty and 0. The final flag is not passed on.
    ncl()->setLocalNotification("また遊んでね", 86400, "", 0, true);
    ASSERT_EQ(host.count("showLocalNotification"), 2u);
    const auto calls = host.callsOf("showLocalNotification");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;II)V");
    EXPECT_EQ(calls[0].args, (HostArgs{std::string("また遊んでね"), int32_t(86400), int32_t(1)}));
    EXPECT_EQ(calls[1].args, (HostArgs{std::string(""), int32_t(0), int32_t(2)}));
}

TEST_F(BridgeFixture, UnclaimedCountComesFromTheHostOrIsZero) {
    host.setResult("getUnclaimedAchievementCount", int32_t(7));
    EXPECT_EQ(ncl()->getUnclaimedAchievementCount(), 7);
    EXPECT_EQ(host.callsOf("getUnclaimedAchievementCount")[0].signature, "()I");
    // A host answering with something that is not an int counts as nothing.
    host.setResult("getUnclaimedAchievementCount", std::string("7"));
    EXPECT_EQ(ncl()->getUnclaimedAchievementCount(), 0);
    host.remove("getUnclaimedAchievementCount");
    EXPECT_EQ(ncl()->getUnclaimedAchievementCount(), 0);
}

// The date of the first event ever sent is the install date, stored and sent for good.
TEST_F(BridgeFixture, FirstEventStoresTheInstallDateAndLaterEventsReuseIt) {
    // The date is taken before and after the event, since midnight may fall in between; the stored
    // date has to match one of the two.
    const std::string before = today();
    ncl()->sendEventTracking("UserData", "動画視聴成功", 1.f, "タイムアップ");
    const std::string after = today();
    const std::string stored = UDManager::shareUDManager()->getDataString(UDManager::InstallDateKey);
    EXPECT_TRUE(stored == before || stored == after) << stored;
    // Four digits for the year and two each for month and day.
    ASSERT_EQ(stored.size(), 8u);

    auto calls = host.callsOf("sendEventTracking");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    // The label is not sent.
    EXPECT_EQ(calls[0].args, (HostArgs{std::string("UserData"), std::string("動画視聴成功"), stored, int32_t(1)}));

    // A restart: the store is closed and reopened from its file.
    engine::UserDefault::destroyInstance();
    ncl()->sendEventTracking("UserData", "プレイ総数:3回", 1.f, "ゲーム終了");
    calls = host.callsOf("sendEventTracking");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(HostBridge::toString(calls[1].args[2]), stored);
}

TEST_F(BridgeFixture, AStoredInstallDateFromAnotherDayIsSentUnchanged) {
    // A date that cannot be today's makes it visible if the event sends or stores the current date
    // instead.
    UDManager::shareUDManager()->setDataString(UDManager::InstallDateKey, "20200105");
    ncl()->sendEventTracking("UserData", "レビューしたよ", 1.f, "難易度選択画面");
    ncl()->sendEventTracking("UserData", "レビュー画面を見た", 1.f, "難易度選択画面");
    for (const auto& c : host.callsOf("sendEventTracking")) EXPECT_EQ(HostBridge::toString(c.args[2]), "20200105");
    EXPECT_EQ(UDManager::shareUDManager()->getDataString(UDManager::InstallDateKey), "20200105");
}

TEST_F(BridgeFixture, EventValueIsTruncatedTowardZero) {
    struct Case {
        float value;
        int32_t sent;
    };
    // Converting NaN or a value outside the int range is undefined in C++, so these need fixed
    // results: NaN becomes 0, and 1e20 and -1e20 stop at INT_MAX and INT_MIN. Ordinary values lose
    // their fraction, so -1.5 becomes -1 and not -2.
    const Case cases[] = {{2.9f, 2},
                          {-1.5f, -1},
                          {0.99f, 0},
                          {-0.99f, 0},
                          {1.f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e20f, INT_MAX},
                          {-1e20f, INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        host.clear();
        ncl()->sendEventTracking("UserData", "x", c.value, "");
        ASSERT_EQ(host.calls().size(), 1u);
        // The value is the fourth argument, after category, action and install date.
        EXPECT_EQ(host.calls()[0].args.at(3), HostValue(c.sent));
    }
}

// A host that lacks methods: every operation quietly does nothing and nothing breaks.
TEST_F(BridgeFixture, MissingHostMethodsDoNothing) {
    fillConfig();
    // Takes out a single method. The call to showADGBanner below shows that the rest still work.
    host.remove("showAdmobBanner");
    ncl()->showAdmobBanner(true);
    EXPECT_TRUE(host.calls().empty());
    ncl()->showADGBanner(true);
    EXPECT_EQ(host.methodNames(), std::vector<std::string>{"showADGBanner"});

    // This removes the registered methods, while host.clear() only forgets the recorded calls.
    // Both are needed before the empty list at the end means anything.
    HostBridge::clear();  // nothing at all registered
    host.clear();
    engine::Log::clearCaptured();
    ncl()->initAdmobBanner();
    ncl()->initADGBanner();
    ncl()->showAdmobInterstitial();
    ncl()->sendTwitter();
    ncl()->setLocalNotification("a", 1, "b", 2, false);
    ncl()->sendScreenTracking("ゲーム画面");
    ncl()->sendEventTracking("UserData", "x", 1.f, "");
    ncl()->getRakutenReward();
    EXPECT_EQ(ncl()->getUnclaimedAchievementCount(), 0);
    // Reports from the host do not pass through the bridge's method table, so readiness still
    // changes with nothing registered.
    host.fireIsloadedAdmobMovie(true);
    EXPECT_TRUE(ncl()->showRewardMovie()) << "the choice is made on readiness alone";
    EXPECT_TRUE(host.calls().empty());
    // The install date is stored only when the host has the event method, so an event that went
    // nowhere leaves the date open for the first one that is sent.
    EXPECT_EQ(UDManager::shareUDManager()->getDataString(UDManager::InstallDateKey), "")
        << "an event that was not sent fixes no install date";
    EXPECT_TRUE(engine::Log::captured().empty()) << "no message for a missing method: " << engine::Log::captured();
}
