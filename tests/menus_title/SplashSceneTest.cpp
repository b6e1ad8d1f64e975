// The splash screen against real downloads: file URLs, a local HTTP server, failures that
// fall back to the earlier copy, bad documents that bring up the retry alert, and the
// values a document sets (with the network draws), up to the cross-fade to the title.
#include <climits>

#include "../engine_io/LocalHttpServer.h"
#include "TitleTestSupport.h"
#include "engine/base/Random.h"

using namespace titletest;

namespace {

// Adds to the title fixture the steps that nearly every splash test needs: serving a document,
// waiting for the answer, and checking the two ways out, the fade to the title or the retry alert.
class SplashTest : public TitleTest {
protected:
    // The shipped document with every value made recognisable.
    static json sampleDocument() {
        // Each ID differs from the others, so two units set up with swapped IDs cannot go
        // unnoticed.
        json d = shippedDocument();
        d["share_URL"] = "https://example.com/share";
        d["AD_admob"]["admob_banner_ID"] = "id-banner";
        d["AD_admob"]["admob_gameRectangle_ID"] = "id-rectangle";
        d["AD_admob"]["admob_startUPInterstitial_ID"] = "id-startup";
        d["AD_admob"]["admob_gameInterstitial_ID"] = "id-interstitial";
        d["AD_admob"]["admob_movie_ID"] = "id-movie";
        return d;
    }
    // Runs a splash against the served text and waits for its answer.
    SplashScene* runWith(const std::string& text) {
        // The document is served before the splash starts, because the splash begins its download
        // by itself.
        serveDocument(text);
        SplashScene* splash = startSplash();
        // Non-fatal because a pointer is returned. The null test comes first, so settle is not
        // called without a scene.
        EXPECT_TRUE(splash && settle(splash));
        return splash;
    }
    static std::string stringArg(const TestHost::Call& c, size_t i) {
        // An absent argument becomes a visible marker, so a call with too few arguments fails a
        // comparison instead of reading past the end.
        return i < c.args.size() ? HostBridge::toString(c.args[i]) : std::string("<none>");
    }
    // After the answer: the cross-fade runs and ends on the title screen.
    void expectCrossFadeToTitle() {
        driver.step();
        // While the fade runs, the director's running scene is the transition itself, which is why
        // the title cannot be found yet.
        auto* fade = dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(fade, nullptr) << "the title comes in through a cross-fade";
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        // Two steps round the 0.5 s duration: 0.45 is still inside the fade, and 0.45 + 0.1 = 0.55
        // is past it.
        driver.advance(0.45);
        EXPECT_EQ(runningTitle(), nullptr) << "still fading at 0.45 s";
        driver.advance(0.1);
        EXPECT_NE(runningTitle(), nullptr);
        // The title reports itself last, after the splash has already reported its own name.
        EXPECT_EQ(host->callsOf("sendScreenTracking").back().args, HostArgs{std::string("タイトル画面")});
    }
    void expectRetryAlert(const char* message, const char* first, const char* second) {
        auto alerts = host->callsOf("showAlertView");
        ASSERT_FALSE(alerts.empty());
        const auto& a = alerts.back();
        // Fatal, because arguments 2 and 5 are read by index below.
        ASSERT_EQ(a.args.size(), 6u);
        EXPECT_EQ(stringArg(a, 0), "");
        EXPECT_EQ(stringArg(a, 1), message);
        // The 2 matches the two button labels that follow it.
        EXPECT_EQ(HostBridge::toInt(a.args[2]), 2);
        EXPECT_EQ(stringArg(a, 3), first);
        EXPECT_EQ(stringArg(a, 4), second);
        // The default of -1 makes an argument that is not a number fail as well.
        EXPECT_GE(HostBridge::toInt(a.args[5], -1), 0) << "the alert has a callback";
    }
    static constexpr const char* kJapaneseMessage = "初期データのダウンロードに失敗\n電波状態等を確認してください";
};

TEST_F(SplashTest, GoodDocumentFromAFileURLIsStoredAppliedAndLeadsToTheTitle) {
    // Indented on purpose. The store and the saved copy are compared with this exact text, so
    // writing the document out again in another layout would show.
    const std::string text = sampleDocument().dump(2);
    SplashScene* splash = runWith(text);
    ASSERT_TRUE(splash->isLeaving());

    // Screen tracking first, then the three unit set-ups with their IDs, in this order.
    ASSERT_GE(host->calls().size(), 4u);
    EXPECT_EQ(host->calls()[0].method, "sendScreenTracking");
    EXPECT_EQ(host->calls()[0].args, HostArgs{std::string("スプラッシュ画面")});
    const std::vector<std::pair<std::string, std::string>> firstUnits = {
        {"initAdmobStartUpFullScreen", "id-startup"}, {"initAdmobFullScreen", "id-interstitial"},
        {"initAdmobMovie", "id-movie"}};
    for (size_t i = 0; i < firstUnits.size(); ++i) {
        // Call 0 is the screen tracking, so the units are calls 1 to 3. Their place at the front
        // means they are set up before any banner or rectangle.
        EXPECT_EQ(host->calls()[1 + i].method, firstUnits[i].first);
        EXPECT_EQ(stringArg(host->calls()[1 + i], 0), firstUnits[i].second);
    }
    EXPECT_EQ(host->count("showAlertView"), 0u);

    EXPECT_EQ(storedString(SplashScene::initJsonKey), text);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(SplashScene::localSaveKey, false));
    EXPECT_EQ(readFile(SplashScene::downloadTarget()), text) << "the download target keeps the document";
    EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "https://example.com/share");
    // The chosen banner is shown and the other hidden.
    const bool admobBanner = GameManager::getInstance()->gameBannerType == 0;
    ASSERT_EQ(host->count("showAdmobBanner"), 1u);
    EXPECT_EQ(HostBridge::toBool(host->callsOf("showAdmobBanner")[0].args[0]), admobBanner);
    // Both banners get a call, one to show and one to hide, so a banner left on from before cannot
    // stay beside the chosen one.
    EXPECT_EQ(HostBridge::toBool(host->callsOf("showADGBanner")[0].args[0]), !admobBanner);

    expectCrossFadeToTitle();
}

TEST_F(SplashTest, GoodDocumentOverHttp) {
    // Lives for the whole test, since the download runs while settle waits.
    iotest::LocalHttpServer server;
    json d = sampleDocument();
    d["share_URL"] = "https://example.com/over-http";
    const std::string text = d.dump();
    server.route("/config/camouflage_android.json", {200, text, "", true});
    SplashScene::setConfigurationURL(server.url("/config/camouflage_android.json"));
    SplashScene* splash = startSplash();
    ASSERT_TRUE(settle(splash));
    ASSERT_TRUE(splash->isLeaving());
    EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "https://example.com/over-http");
    // The same three places are checked as for a file URL: the values applied, the saved copy and
    // the store.
    EXPECT_EQ(readFile(SplashScene::downloadTarget()), text);
    EXPECT_EQ(storedString(SplashScene::initJsonKey), text);
    expectCrossFadeToTitle();
}

TEST_F(SplashTest, FailedDownloadFallsBackToTheEarlierCopy) {
    iotest::LocalHttpServer server;
    server.route("/broken", {500, "{\"not\": \"this\"}", "", true});
    // Four ways to fail: nobody listening, a server error with a body, an unknown path and no URL
    // at all. Each must end at the same saved copy.
    const std::vector<std::string> failingURLs = {
        "http://127.0.0.1:" + std::to_string(iotest::LocalHttpServer::closedPort()) + "/camouflage_android.json",
        server.url("/broken"), server.url("/missing"), ""};
    json copy = sampleDocument();
    copy["share_URL"] = "https://example.com/earlier-copy";
    for (const std::string& url : failingURLs) {
        SCOPED_TRACE(url);
        // The download target doubles as the fallback, so the earlier copy is put there before
        // each start.
        writeFile(SplashScene::downloadTarget(), copy.dump());
        // Emptied so that the value left by the round before cannot pass for this round's.
        GameManager::getInstance()->gameData.shareURL.clear();
        SplashScene::setConfigurationURL(url);
        SplashScene* splash = startSplash();
        ASSERT_TRUE(settle(splash));
        EXPECT_TRUE(splash->isLeaving());
        EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "https://example.com/earlier-copy");
        // The error answer has a body of its own, which must not end up in place of the copy.
        EXPECT_EQ(readFile(SplashScene::downloadTarget()), copy.dump()) << "a failed download leaves the copy";
        // Ends this start completely, so the next round begins without a running scene.
        engine::Director::destroyInstance();
    }
}

// After a good start, a server answering 200 with a web page (a captive portal) must not
// cost the configuration: the page is refused, the last good document is used, and only
// when no good document is left at all does the retry alert come up.
TEST_F(SplashTest, RefusedDownloadFallsBackToTheLastGoodDocument) {
    json good = sampleDocument();
    good["share_URL"] = "https://example.com/last-good";
    const std::string goodText = good.dump();
    const std::string portal = "<html><body>Please log in to the hotel Wi-Fi</body></html>";
    iotest::LocalHttpServer server;
    server.route("/good", {200, goodText, "", true});
    server.route("/portal", {200, portal, "", true});
    const std::string offline =
        "http://127.0.0.1:" + std::to_string(iotest::LocalHttpServer::closedPort()) + "/camouflage_android.json";

    // The steps run in order and build on each other. The good start fills the saved copy and the
    // store, the fourth step has only the store left to turn to, and the fifth spoils both.
    const struct {
        const char* name;
        std::string url;
        std::function<void()> before;  // damage done to the fallbacks first
        const char* logPart;           // empty: no fallback needed
        // True when the splash goes on to the title, false when it stays and shows the retry
        // alert.
        bool leaves;
    } steps[] = {
        {"good start", server.url("/good"), [] {}, "", true},
        {"captive portal", server.url("/portal"), [] {}, "refused; using the saved copy", true},
        {"offline afterwards", offline, [] {}, "", true},
        {"portal with the saved copy overwritten by an older build",
         server.url("/portal"), [&] { writeFile(SplashScene::downloadTarget(), portal); },
         "using the configuration kept in the store", true},
        {"offline with no good document anywhere", offline,
         [&] {
             writeFile(SplashScene::downloadTarget(), portal);
             engine::UserDefault::getInstance()->setStringForKey(SplashScene::initJsonKey, portal);
         },
         "", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The damage has to be done before the splash starts, because the fallbacks are read
        // during that start.
        step.before();
        GameManager::getInstance()->gameData.shareURL.clear();
        // Without this a line logged by an earlier step could satisfy the search below.
        engine::Log::clearCaptured();
        // The host keeps its calls across the steps, so the count is compared with this one and
        // not with zero.
        const size_t alerts = host->count("showAlertView");
        SplashScene::setConfigurationURL(step.url);
        SplashScene* splash = startSplash();
        ASSERT_TRUE(settle(splash));
        EXPECT_EQ(splash->isLeaving(), step.leaves) << engine::Log::captured();
        EXPECT_EQ(host->count("showAlertView"), alerts + (step.leaves ? 0 : 1));
        // Tests the first character, so an empty text skips the search.
        if (*step.logPart) {
            EXPECT_NE(engine::Log::captured().find(step.logPart), std::string::npos) << engine::Log::captured();
        }
        if (step.leaves) {
            EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "https://example.com/last-good");
            EXPECT_EQ(storedString(SplashScene::initJsonKey), goodText);
            // This also covers the step that overwrote the copy: after falling back to the store,
            // the good text is back in the file.
            EXPECT_EQ(readFile(SplashScene::downloadTarget()), goodText) << "the saved copy is the last good one";
        }
        // A download has a path of its own, apart from the target, so a refused page never
        // replaces the saved copy. The file must be gone whether the download was accepted or not.
        EXPECT_FALSE(std::filesystem::exists(SplashScene::downloadPath())) << "no download is left lying about";
        engine::Director::destroyInstance();
    }
}

TEST_F(SplashTest, NoNetworkAndNoCopyAsksToRetryAndRetryLoadsTheTitle) {
    // A closed port on this machine fails without depending on any network.
    SplashScene::setConfigurationURL("http://127.0.0.1:" + std::to_string(iotest::LocalHttpServer::closedPort()) + "/x");
    SplashScene* splash = startSplash();
    ASSERT_TRUE(settle(splash));
    EXPECT_FALSE(splash->isLeaving());
    expectRetryAlert(kJapaneseMessage, "再試行", "キャンセル");
    // The movie unit is among the first set-ups after a good document, so no call for it means the
    // set-up never began.
    EXPECT_EQ(host->count("initAdmobMovie"), 0u) << "nothing is set up without a document";
    EXPECT_EQ(storedString(SplashScene::initJsonKey), "");

    // The network is back: the first button downloads again from the same scene.
    serveDocument(sampleDocument().dump());
    // Index 0 is the retry button. The tag ties the click to the alert shown last, and the same
    // splash object starts a second download.
    host->fireAlertClick(0, host->lastAlertTag());
    ASSERT_TRUE(settle(splash));
    EXPECT_TRUE(splash->isLeaving());
    // Still the first alert; a retry that works must not raise another.
    EXPECT_EQ(host->count("showAlertView"), 1u);
    expectCrossFadeToTitle();
}

TEST_F(SplashTest, CancelEndsTheApplication) {
    SplashScene* splash = startSplash();  // no URL and no copy
    ASSERT_TRUE(settle(splash));
    expectRetryAlert(kJapaneseMessage, "再試行", "キャンセル");
    // Showing the alert alone must not end anything, or the check after the click would prove
    // nothing.
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    // The click comes from another thread, as a host dialog's answer may. The end is looked for
    // after one more frame, when the main thread has had a chance to act on it.
    host->fireAlertClickFromThread(1, host->lastAlertTag());
    driver.step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST_F(SplashTest, OtherLanguagesGetTheEnglishAlertAndReadTheirOwnTexts) {
    // Set before the splash starts, so both the alert and the texts see it. Any language but 0 is
    // expected to get the English alert, while the document's texts still follow the language
    // itself.
    StageManager::getInstance()->language = 1;
    SplashScene* splash = startSplash();
    ASSERT_TRUE(settle(splash));
    expectRetryAlert("Failed to download data.\n Please check the connection.", "Retry", "Cancel");

    serveDocument(sampleDocument().dump());
    host->fireAlertClick(0, host->lastAlertTag());
    ASSERT_TRUE(settle(splash));
    const json d = sampleDocument();
    // A reference, so the check after the second load sees the new values without fetching the
    // record again.
    const Structs::gameDataStructure& data = GameManager::getInstance()->gameData;
    EXPECT_EQ(data.shareWord, d["share_Word_KR"].get<std::string>());
    EXPECT_EQ(data.notification1Text, d["notifi_1_text_KR"].get<std::string>());
    EXPECT_EQ(data.notification2Text, d["notifi_2_text_KR"].get<std::string>());

    StageManager::getInstance()->language = 2;
    // load takes the text directly, with no download, and looks up the language afresh on each
    // call.
    ASSERT_TRUE(splash->load(d.dump()));
    EXPECT_EQ(data.shareWord, d["share_Word_EN"].get<std::string>());
}

// ------------------------------------------------------------------ bad documents

struct BadDocument {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A function and not a text, so the document is built when its case runs and not when the
    // cases are listed.
    std::function<std::string()> text;
};

// Starts from the shipped document and not from sampleDocument, so a case that passes this check
// shows the shipped values apart from its edit.
std::string patched(const std::function<void(json&)>& change) {
    json d = shippedDocument();
    change(d);
    return d.dump();
}

// Takes the helpers from the splash fixture and the document from the parameter, so each case gets
// a store, host and splash of its own.
class BadDocumentTest : public SplashTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocumentTest, ShowsTheAlertAndChangesNothing) {
    // Not a usable document, so it cannot serve as a fallback and let the splash leave. It is
    // there to show that a refused text does not replace what the store holds.
    engine::UserDefault::getInstance()->setStringForKey(SplashScene::initJsonKey, "earlier text");
    GameManager* gm = GameManager::getInstance();
    // Given a known value beforehand, so that a document applied in part could be noticed.
    gm->isRakutenReward = true;
    SplashScene* splash = runWith(GetParam().text());
    EXPECT_FALSE(splash->isLeaving());
    expectRetryAlert(kJapaneseMessage, "再試行", "キャンセル");
    EXPECT_EQ(storedString(SplashScene::initJsonKey), "earlier text") << "a bad document is never kept";
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SplashScene::localSaveKey, false));
    // A document is checked as a whole before a value is taken from it. Even where the bad key
    // comes late, the good ones before it must not arrive.
    EXPECT_EQ(gm->gameData.shareURL, "");
    EXPECT_EQ(gm->gameData.admobMovieID, "");
    EXPECT_TRUE(gm->isRakutenReward);
    for (const char* call : {"initAdmobStartUpFullScreen", "initAdmobBanner", "initADGBanner", "showAdmobBanner"})
        EXPECT_EQ(host->count(call), 0u) << call;
    EXPECT_NE(engine::Log::captured().find("SplashScene: "), std::string::npos) << engine::Log::captured();
    // Twice the length of the fade, so a title that was on its way would be up by now.
    driver.advance(1.0);
    EXPECT_EQ(runningTitle(), nullptr);
}

// The cases go from the text itself, through the root and single keys, to values inside nested
// objects. No type is converted: a 1 is not accepted for a boolean, nor the text 3 for a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocumentTest,
    ::testing::Values(
        BadDocument{"Empty", [] { return std::string(); }},
        BadDocument{"Truncated", [] { return shippedDocument().dump().substr(0, 200); }},
        BadDocument{"TrailingText", [] { return shippedDocument().dump() + " x"; }},
        BadDocument{"TwoValues", [] { return shippedDocument().dump() + "{}"; }},
        BadDocument{"RootArray", [] { return "[" + shippedDocument().dump() + "]"; }},
        BadDocument{"RootString", [] { return std::string("\"camouflage\""); }},
        BadDocument{"MissingKey", [] { return patched([](json& d) { d.erase("count_showStartInterstitial"); }); }},
        BadDocument{"MissingLanguageText", [] { return patched([](json& d) { d.erase("share_Word_JA"); }); }},
        BadDocument{"NumberAsString", [] { return patched([](json& d) { d["show_interstitial_count"] = "3"; }); }},
        BadDocument{"BooleanAsNumber", [] { return patched([](json& d) { d["rakuten_reward"] = 1; }); }},
        BadDocument{"NestedIdNotAString", [] { return patched([](json& d) { d["AD_admob"]["admob_movie_ID"] = 5; }); }},
        BadDocument{"AdUnitsNotAnObject", [] { return patched([](json& d) { d["AD_admob"] = json::array(); }); }},
        BadDocument{"WeightMissing", [] { return patched([](json& d) { d["result_banner"].erase("adgeneration"); }); }},
        BadDocument{"NegativeWeight", [] { return patched([](json& d) { d["game_rectangle"]["admob"] = -1; }); }},
        BadDocument{"IntervalNotANumber",
                    [] { return patched([](json& d) { d["show_game_rectangle_inteval"]["admob"] = nullptr; }); }},
        BadDocument{"TrialURLMissing", [] {
                        return patched([](json& d) {
                            // The type decides which address is needed. With 2 the document must
                            // hold trial_app_2_url, whereas for a type outside 1 to 5 no address
                            // is looked for.
                            d["trial_game_type"] = 2;
                            d.erase("trial_app_2_url");
                        });
                    }}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

TEST_F(SplashTest, BadDocumentThenAGoodOneOnRetry) {
    // Cut off after the colon, so the parser refuses it before any key is looked at.
    SplashScene* splash = runWith("{\"camouflage\": ");
    ASSERT_FALSE(splash->isLeaving());
    EXPECT_NE(engine::Log::captured().find("well-formed"), std::string::npos) << engine::Log::captured();
    // Served under another file name, so the retry has to use the address as it is now and not the
    // one it started with.
    serveDocument(sampleDocument().dump(), "fixed.json");
    host->fireAlertClick(0, host->lastAlertTag());
    ASSERT_TRUE(settle(splash));
    EXPECT_TRUE(splash->isLeaving());
    EXPECT_EQ(GameManager::getInstance()->gameData.admobMovieID, "id-movie");
}

TEST_F(SplashTest, OneBadKeyIsNamedInTheLog) {
    // A bad value inside an object is logged with its full path, which tells apart keys that occur
    // in several objects.
    runWith(patched([](json& d) { d["AD_admob"]["admob_banner_ID"] = false; }));
    EXPECT_NE(engine::Log::captured().find("\"AD_admob\" -> \"admob_banner_ID\" is not a string"), std::string::npos)
        << engine::Log::captured();
}

// ------------------------------------------------------------------ values

struct ValueCase {
    // Also the test's name suffix, under the same naming rule as for the bad documents.
    const char* name;
    // Edits the document before it is served.
    std::function<void(json&)> change;
    // Runs after the splash has accepted the document, so it sees the record as the rest of the
    // game would.
    std::function<void(const Structs::gameDataStructure&)> check;
};

class DocumentValueTest : public SplashTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DocumentValueTest, KeySetsItsField) {
    // Each case goes the whole way, from a served file through the store to the record, and not
    // just through the parser.
    json d = shippedDocument();
    GetParam().change(d);
    SplashScene* splash = runWith(d.dump());
    ASSERT_TRUE(splash->isLeaving()) << engine::Log::captured();
    GetParam().check(GameManager::getInstance()->gameData);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DocumentValueTest,
    ::testing::Values(
        ValueCase{"Camouflage", [](json& d) { d["camouflage"] = true; },
                  [](const Structs::gameDataStructure& g) { EXPECT_TRUE(g.camouflage); }},
        ValueCase{"ShareURL", [](json& d) { d["share_URL"] = "https://s.example/x?a=1&b=2"; },
                  [](const Structs::gameDataStructure& g) { EXPECT_EQ(g.shareURL, "https://s.example/x?a=1&b=2"); }},
        ValueCase{"ShareWordOfJapanese",
                  [](json& d) {
                      // All three languages are set to different texts, so reading the wrong key
                      // cannot pass. Language 0 takes the first.
                      d["share_Word_JA"] = "日本語";
                      d["share_Word_KR"] = "한국어";
                      d["share_Word_EN"] = "English";
                  },
                  [](const Structs::gameDataStructure& g) { EXPECT_EQ(g.shareWord, "日本語"); }},
        ValueCase{"ShowRanking", [](json& d) { d["IsShowRanking"] = true; },
                  [](const Structs::gameDataStructure& g) { EXPECT_TRUE(g.isShowRanking); }},
        ValueCase{"NotificationsTruncateTowardZero",
                  [](json& d) {
                      d["notifi_1_text_JA"] = "一";
                      d["notifi_1_interval"] = 90.9;
                      d["notifi_2_text_JA"] = "二";
                      // A negative value tells cutting from rounding down: -5.5 must give -5,
                      // where rounding down would give -6.
                      d["notifi_2_interval"] = -5.5;
                  },
                  [](const Structs::gameDataStructure& g) {
                      EXPECT_EQ(g.notification1Text, "一");
                      EXPECT_EQ(g.notification1Interval, 90.0);
                      EXPECT_EQ(g.notification2Text, "二");
                      EXPECT_EQ(g.notification2Interval, -5.0);
                  }},
        ValueCase{"CountsToInt",
                  [](json& d) {
                      d["show_interstitial_count"] = 4.9;
                      d["show_gameRectangle_count"] = 7;
                      // Far beyond the int range, so it must stop at INT_MAX, 2147483647, and not
                      // wrap to some other number.
                      d["count_showStartInterstitial"] = 1e12;
                  },
                  [](const Structs::gameDataStructure& g) {
                      EXPECT_EQ(g.showInterstitialCount, 4);
                      EXPECT_EQ(g.showGameRectangleCount, 7);
                      EXPECT_EQ(g.showStartInterstitialCount, INT_MAX);
                  }},
        ValueCase{"AdUnitIDs",
                  [](json& d) {
                      // Replaces the whole object, so all five IDs have to be given again or the
                      // document would be refused.
                      d["AD_admob"] = {{"admob_banner_ID", "b"}, {"admob_gameRectangle_ID", "r"},
                                       {"admob_startUPInterstitial_ID", "s"}, {"admob_gameInterstitial_ID", "i"},
                                       {"admob_movie_ID", ""}};
                  },
                  [](const Structs::gameDataStructure& g) {
                      EXPECT_EQ(g.admobBannerID, "b");
                      EXPECT_EQ(g.admobGameRectangleID, "r");
                      EXPECT_EQ(g.admobStartUpInterstitialID, "s");
                      EXPECT_EQ(g.admobGameInterstitialID, "i");
                      // An ID must be present and be text, but it may be empty.
                      EXPECT_EQ(g.admobMovieID, "");
                  }},
        ValueCase{"Weights",
                  [](json& d) {
                      d["game_banner"] = {{"admob", 3}, {"adgeneration", 8}};
                      // Weights are whole numbers in the record: 2.7 counts as 2. A zero is
                      // allowed, while a negative weight is refused.
                      d["result_banner"] = {{"admob", 0}, {"adgeneration", 2.7}};
                      d["game_rectangle"] = {{"admob", 11}, {"adgeneration", 0}};
                      d["result_rectangle"] = {{"admob", 6}, {"adgeneration", 9}};
                  },
                  [](const Structs::gameDataStructure& g) {
                      EXPECT_EQ(g.gameBannerAdmobRate, 3);
                      EXPECT_EQ(g.gameBannerAdgRate, 8);
                      EXPECT_EQ(g.resultBannerAdmobRate, 0);
                      EXPECT_EQ(g.resultBannerAdgRate, 2);
                      EXPECT_EQ(g.gameRectangleAdmobRate, 11);
                      EXPECT_EQ(g.gameRectangleAdgRate, 0);
                      EXPECT_EQ(g.resultRectangleAdmobRate, 6);
                      EXPECT_EQ(g.resultRectangleAdgRate, 9);
                  }},
        ValueCase{"RectangleWaitsKeepTheirFraction",
                  [](json& d) { d["show_game_rectangle_inteval"] = {{"admob", 1.25}, {"adgeneration", 2.75}}; },
                  [](const Structs::gameDataStructure& g) {
                      // These waits stay fractional, unlike the counts and the reload interval,
                      // which are cut to whole numbers.
                      EXPECT_FLOAT_EQ(g.gameRectangleAdmobInterval, 1.25f);
                      EXPECT_FLOAT_EQ(g.gameRectangleAdgInterval, 2.75f);
                  }},
        ValueCase{"ReloadIntervalTruncated", [](json& d) { d["Admob_rectangle_reload_interval"] = 30.7; },
                  [](const Structs::gameDataStructure& g) { EXPECT_FLOAT_EQ(g.rectangleReloadInterval, 30.f); }},
        ValueCase{"RewardActionCode", [](json& d) { d["RakutenSDK_action_code"] = "ACT-9"; },
                  [](const Structs::gameDataStructure& g) { EXPECT_EQ(g.rakutenActionCode, "ACT-9"); }},
        ValueCase{"TrialURLOfTheTrialType", [](json& d) { d["trial_game_type"] = 3.8; },
                  [](const Structs::gameDataStructure& g) {
                      // The type is cut to a whole number before the address is chosen, so 3.8
                      // picks the third address.
                      EXPECT_EQ(g.trialGameType, 3);
                      EXPECT_EQ(g.trialAppURL, "https://example.com/tessra/trial/3");
                  }},
        ValueCase{"TrialTypeZeroReadsNoURL",
                  [](json& d) {
                      d["trial_game_type"] = 0;
                      // Removing an address shows that a type of 0 does not ask for one; with a
                      // type of 1 the same document would be refused.
                      d.erase("trial_app_1_url");
                  },
                  [](const Structs::gameDataStructure& g) {
                      EXPECT_EQ(g.trialGameType, 0);
                      EXPECT_EQ(g.trialAppURL, "");
                  }},
        ValueCase{"TrialTypeSixReadsNoURL", [](json& d) { d["trial_game_type"] = 6; },
                  [](const Structs::gameDataStructure& g) {
                      // One above the range of types that have an address, so the shipped
                      // addresses are left alone.
                      EXPECT_EQ(g.trialGameType, 6);
                      EXPECT_EQ(g.trialAppURL, "");
                  }},
        ValueCase{"TrialTypeMinusOneReadsNoURL", [](json& d) { d["trial_game_type"] = -1; },
                  [](const Structs::gameDataStructure& g) {
                      // A negative type is kept as it is and not raised to 0; it simply has no
                      // address.
                      EXPECT_EQ(g.trialGameType, -1);
                      EXPECT_EQ(g.trialAppURL, "");
                  }},
        ValueCase{"UnknownKeysAreIgnored", [](json& d) { d["something_new"] = {{"x", 1}}; },
                  [](const Structs::gameDataStructure& g) { EXPECT_EQ(g.shareURL, "https://example.com/tessra/"); }}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(SplashTest, RewardFeatureSwitch) {
    SplashScene* splash = runWith(patched([](json& d) { d["rakuten_reward"] = false; }));
    ASSERT_TRUE(splash->isLeaving());
    EXPECT_FALSE(GameManager::getInstance()->isRakutenReward);
    // The second document is loaded on the same splash, so the switch is seen to go on after
    // having been off.
    ASSERT_TRUE(splash->load(patched([](json& d) { d["rakuten_reward"] = true; })));
    EXPECT_TRUE(GameManager::getInstance()->isRakutenReward);
}

TEST_F(SplashTest, LaterDocumentKeepsTheTrialURLWhenItsTypeHasNone) {
    SplashScene* splash = runWith(patched([](json& d) { d["trial_game_type"] = 5; }));
    ASSERT_TRUE(splash->isLeaving());
    EXPECT_EQ(GameManager::getInstance()->gameData.trialAppURL, "https://example.com/tessra/trial/5");
    // Type 0 reads no address, and applying writes the address only when one was read. The one
    // from type 5 therefore stays, and code using it has to look at the type first.
    ASSERT_TRUE(splash->load(patched([](json& d) { d["trial_game_type"] = 0; })));
    EXPECT_EQ(GameManager::getInstance()->gameData.trialGameType, 0);
    EXPECT_EQ(GameManager::getInstance()->gameData.trialAppURL, "https://example.com/tessra/trial/5");
}

TEST_F(SplashTest, CamouflageDecidesWhetherTheReviewRequestIsArmed) {
    for (bool camouflage : {true, false}) {
        SCOPED_TRACE(camouflage);
        GameManager* gm = GameManager::getInstance();
        // The manager outlives the director, so the flag set by one round has to be cleared before
        // the next.
        gm->isShowReview = false;
        SplashScene* splash = runWith(patched([camouflage](json& d) { d["camouflage"] = camouflage; }));
        ASSERT_TRUE(splash->isLeaving());
        // The rounds play in different modes, which keeps the result stored by the first apart
        // from the second.
        gm->difficultyMode = camouflage ? Enums::Easy : Enums::Normal;
        // The request belongs to this one stage, so the test clears exactly that stage in both
        // rounds and camouflage is what decides.
        gm->stageNumber = Common::showReviewLayeyStageNumber;
        gm->setGameData();
        gm->judgeStarStatus(Common::showReviewLayeyStageNumber);
        EXPECT_EQ(gm->isShowReview, !camouflage);
        engine::Director::destroyInstance();
    }
}

// ------------------------------------------------------------------ network draws

std::string withWeights(int gameBanner[2], int resultBanner[2], int gameRectangle[2], int resultRectangle[2]) {
    return patched([&](json& d) {
        d["game_banner"] = {{"admob", gameBanner[0]}, {"adgeneration", gameBanner[1]}};
        d["result_banner"] = {{"admob", resultBanner[0]}, {"adgeneration", resultBanner[1]}};
        d["game_rectangle"] = {{"admob", gameRectangle[0]}, {"adgeneration", gameRectangle[1]}};
        d["result_rectangle"] = {{"admob", resultRectangle[0]}, {"adgeneration", resultRectangle[1]}};
    });
}

// With a = 2e9 and g = 0 AdMob loses one draw in two thousand million.
int kAdmob[2] = {2000000000, 0};
// With no weight on either side the single extra ticket of ADG is the only one in the draw, so ADG
// wins every time.
int kAdg[2] = {0, 0};

TEST_F(SplashTest, ZeroWeightsAlwaysGiveADGAndEachBannerViewIsSetUpOnce) {
    SplashScene* splash = runWith(withWeights(kAdg, kAdg, kAdg, kAdg));
    ASSERT_TRUE(splash->isLeaving());
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->gameBannerType, 1);
    EXPECT_EQ(gm->resultBannerType, 1);
    EXPECT_EQ(gm->gameRectangleType, 1);
    EXPECT_EQ(gm->resultRectangleType, 1);
    // The game and result banners share one view for each network, so two ADG draws still make one
    // set-up.
    EXPECT_EQ(host->count("initADGBanner"), 1u);
    EXPECT_EQ(host->count("initAdmobBanner"), 0u);
    EXPECT_EQ(host->count("initADGGameRectangle"), 1u);
    // ADG has a separate rectangle for the game and for the result, so here two placements mean
    // two set-ups, each made once.
    EXPECT_EQ(host->count("initADGResultRectangle"), 1u);
    EXPECT_EQ(host->count("initAdmobGameRectangle"), 0u);
    EXPECT_FALSE(HostBridge::toBool(host->callsOf("showAdmobBanner")[0].args[0]));
    EXPECT_TRUE(HostBridge::toBool(host->callsOf("showADGBanner")[0].args[0]));
}

TEST_F(SplashTest, AdmobEverywhereSetsUpTheSharedUnitsOnce) {
    SplashScene* splash = runWith(withWeights(kAdmob, kAdmob, kAdmob, kAdmob));
    ASSERT_TRUE(splash->isLeaving());
    GameManager* gm = GameManager::getInstance();
    // The types are 0 for AdMob and 1 for ADG, so a sum of 0 means that all four went to AdMob.
    EXPECT_EQ(gm->gameBannerType + gm->resultBannerType + gm->gameRectangleType + gm->resultRectangleType, 0);
    EXPECT_EQ(host->count("initAdmobBanner"), 1u);
    // AdMob uses one rectangle for both the game and the result, unlike ADG with its two.
    EXPECT_EQ(host->count("initAdmobGameRectangle"), 1u);
    EXPECT_EQ(host->count("initADGBanner") + host->count("initADGGameRectangle") + host->count("initADGResultRectangle"),
              0u);
    EXPECT_TRUE(HostBridge::toBool(host->callsOf("showAdmobBanner")[0].args[0]));
    EXPECT_FALSE(HostBridge::toBool(host->callsOf("showADGBanner")[0].args[0]));
}

TEST_F(SplashTest, DifferentNetworksPerPlacementSetUpBoth) {
    // The game banner and the result rectangle go to AdMob, the other two to ADG, so neither
    // network can be skipped.
    SplashScene* splash = runWith(withWeights(kAdmob, kAdg, kAdg, kAdmob));
    ASSERT_TRUE(splash->isLeaving());
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->gameBannerType, 0);
    EXPECT_EQ(gm->resultBannerType, 1);
    EXPECT_EQ(gm->gameRectangleType, 1);
    EXPECT_EQ(gm->resultRectangleType, 0);
    // Order of the set-ups: game banner, game rectangle, result banner, result rectangle.
    std::vector<std::string> setUps;
    // The prefix is case-sensitive: initAD matches the ADG calls but not those starting with
    // initAdmob. The two AdMob set-ups tied to a placement are named one by one, which leaves out
    // the start-up, interstitial and movie units.
    for (const std::string& m : host->methodNames())
        if (m.rfind("initAD", 0) == 0 || m == "initAdmobBanner" || m == "initAdmobGameRectangle") setUps.push_back(m);
    EXPECT_EQ(setUps, (std::vector<std::string>{"initAdmobBanner", "initADGGameRectangle", "initADGBanner",
                                                "initAdmobGameRectangle"}));
}

TEST_F(SplashTest, DrawFavoursADGByOneExtraTicket) {
    SplashScene* splash = runWith(shippedDocument().dump());
    ASSERT_TRUE(splash->isLeaving());
    struct Row {
        int admob, adg;
        double expected;
    };
    // AdMob's chance is a / (a + g + 1), the 1 being the extra ADG ticket: 5 / 6, 1 / 3 and 3 /
    // 10.
    for (const Row& row : {Row{5, 0, 5.0 / 6.0}, Row{1, 1, 1.0 / 3.0}, Row{3, 6, 0.3}}) {
        int w[2] = {row.admob, row.adg};
        const std::string text = withWeights(w, w, w, w);
        // Seeded again for each row, so a row's count does not depend on the rows before it.
        engine::Random::seed(12345);
        int admob = 0;
        const int runs = 3000;
        for (int i = 0; i < runs; ++i) {
            // Each load applies the document anew and so draws again. It skips the download, which
            // keeps 3000 rounds affordable.
            ASSERT_TRUE(splash->load(text));
            admob += GameManager::getInstance()->gameBannerType == 0;
        }
        // Over 3000 draws the share strays by about 0.009 at most as standard deviation, so 0.03
        // leaves more than three of them. It still tells 5 / 6 from the certain win that no extra
        // ticket would give.
        EXPECT_NEAR(static_cast<double>(admob) / runs, row.expected, 0.03) << row.admob << "/" << row.adg;
    }
}

TEST_F(SplashTest, HugeWeightsStillDraw) {
    // The tickets add up to 2 * 2147483647 + 1 = 4294967295, beyond the range of int, so the sum
    // has to be made in a wider type.
    int w[2] = {INT_MAX, INT_MAX};
    SplashScene* splash = runWith(withWeights(w, w, w, w));
    ASSERT_TRUE(splash->isLeaving());
    engine::Random::seed(7);
    int admob = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(splash->load(withWeights(w, w, w, w)));
        admob += GameManager::getInstance()->gameBannerType == 0;
    }
    // The chance is just under one half, so about 200 of 400 are expected. The bounds lie 80 to
    // either side, wide enough for chance yet missed by a draw that favours one network
    // throughout.
    EXPECT_GT(admob, 120);
    EXPECT_LT(admob, 280);
}

// ------------------------------------------------------------------ files

TEST_F(SplashTest, TextModeReadEndsWithAZeroByte) {
    const std::string path = dir + "/bytes.bin";
    // The length is given because the zero in the middle would otherwise end the text after two
    // characters.
    writeFile(path, std::string("ab\0c", 4));
    auto text = SplashScene::getDataChar(path, true);
    ASSERT_TRUE(text);
    // Text mode adds one zero byte and counts it in the size: four bytes become five. The zero
    // inside the file is kept, so the content must not be measured by its first zero.
    EXPECT_EQ(std::string(text->data(), text->size()), std::string("ab\0c\0", 5));
    auto bytes = SplashScene::getDataChar(path, false);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 4u);
    // A file that cannot be read gives no buffer at all, which differs from a buffer for an empty
    // file.
    EXPECT_FALSE(SplashScene::getDataChar(dir + "/none.json", true));
}

TEST_F(SplashTest, StoredDocumentIsWhatGetsApplied) {
    SplashScene* splash = runWith(shippedDocument().dump());
    ASSERT_TRUE(splash->isLeaving());
    // The saved copy still holds the shipped document, so the value checked below can only have
    // come from the store.
    engine::UserDefault::getInstance()->setStringForKey(SplashScene::initJsonKey,
                                                        patched([](json& d) { d["share_URL"] = "stored"; }));
    ASSERT_TRUE(splash->loadJson());
    EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "stored");
    engine::UserDefault::getInstance()->setStringForKey(SplashScene::initJsonKey, "{broken");
    EXPECT_FALSE(splash->loadJson());
    // The broken text is refused before anything is applied, so the value from the last good load
    // remains.
    EXPECT_EQ(GameManager::getInstance()->gameData.shareURL, "stored");
}

}  // namespace
