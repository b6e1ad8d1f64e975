/*
 * Drives a DesktopHost through the game's own entry points, NativeCodeLauncher and
 * AlertViewManager, and checks the answers where they surface: JSON lines in the log file, named
 * children of the director's overlay, and the names collected in `posted`. Each test makes its own
 * host and keeps it alive while it makes calls, because destroying a host removes its boxes. Time
 * moves only through the fixture's driver, so each advance is picked to fall just short of or just
 * past one of the host's shortened durations. State on the singletons, such as movieType, is set
 * before the step that needs it.
 */
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "AlertViewManager.h"
#include "BridgeFixture.h"
#include "DesktopHost.h"
#include "GameManager.h"
#include "HostBridge.h"
#include "NativeCodeLauncher.h"
#include "StageManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace {

// Gives the lines as text, in file order, for checks on the exact bytes. A file that cannot be
// opened gives an empty vector, so a missing log shows up as a wrong line count.
std::vector<std::string> rawLog(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// json::parse throws on a line that is not valid JSON, so reading the log is itself a check that
// each line stands alone as one JSON value.
std::vector<nlohmann::json> readLog(const std::string& path) {
    std::vector<nlohmann::json> lines;
    for (const std::string& l : rawLog(path)) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

// The pointer is borrowed from the overlay. Look the child up again after anything that may close
// it, rather than keeping the old pointer.
engine::Node* overlayChild(const char* name) {
    return engine::Director::getInstance()->getOverlay()->getChildByName(name);
}

// The desktop host takes over the bridge from the fixture's recording host.
class DesktopHostTest : public BridgeFixture {
protected:
    // The order matters: the base class puts its recording host on the bridge, so clearing first
    // would leave that host's handlers in place for the desktop host to meet.
    void SetUp() override {
        BridgeFixture::SetUp();
        HostBridge::clear();
    }
    // Loading takes 0.5 s, a video 2 s and a full-screen ad 1 s. The advances in the tests rest on
    // these values: 0.6 passes a load, 1.1 passes an ad, and 1.0 stops inside a video. Change one
    // and the advances must follow.
    std::unique_ptr<DesktopHost> make(bool noVideo = false) {
        DesktopHost::Options o;
        o.noVideo = noVideo;
        o.loadSeconds = 0.5f;
        o.videoSeconds = 2.f;
        o.fullScreenSeconds = 1.f;
        return std::make_unique<DesktopHost>(o);
    }
};

}  // namespace

TEST_F(DesktopHostTest, EveryCallIsOneJsonLineInTheWritableDirectory) {
    auto desktop = make();
    EXPECT_EQ(desktop->logPath(), (dir / "host.log").string());
    NativeCodeLauncher::getInstance()->sendScreenTracking("スプラッシュ画面");
    NativeCodeLauncher::getInstance()->setLocalNotification("明日も遊んでね", 3600, "", 0, false);
    NativeCodeLauncher::getInstance()->showAdmobBanner(true);
    // Bytes that are not UTF-8 (a damaged configuration text) still give a line.
    NativeCodeLauncher::getInstance()->sendScreenTracking(std::string("bad \xff text"));

    const auto lines = readLog(desktop->logPath());
    // Four calls give five lines, because setLocalNotification makes two host calls: one with the
    // text, 3600 and id 1, and one with an empty text, 0 and id 2.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(rawLog(desktop->logPath())[0], R"({"method":"sendScreenTracking","class":"jp/co/Tessra/AppActivity",)"
                               R"("signature":"(Ljava/lang/String;)V","args":["スプラッシュ画面"]})");
    EXPECT_EQ(lines[1]["method"], "showLocalNotification");
    EXPECT_EQ(lines[1]["args"], nlohmann::json::parse(R"(["明日も遊んでね",3600,1])"));
    EXPECT_EQ(lines[2]["args"], nlohmann::json::parse(R"(["",0,2])"));
    EXPECT_EQ(lines[3]["args"], nlohmann::json::parse("[true]"));
    // The parser rejects malformed UTF-8, so having read this line at all shows that the bare 0xff
    // byte did not reach the file.
    EXPECT_EQ(lines[4]["method"], "sendScreenTracking");

    // A second host on the same folder appends.
    desktop.reset();
    // The first host is gone before the second is made, so only one answers the bridge. The count
    // of 6 is the five earlier lines plus one; a host that truncated the file would give 1.
    auto again = make();
    NativeCodeLauncher::getInstance()->showAdmobBanner(false);
    EXPECT_EQ(readLog(again->logPath()).size(), 6u);
}

TEST_F(DesktopHostTest, EveryCatalogueMethodHasAHandler) {
    // Clearing comes before the host is made, so the captured text covers its construction. The
    // test makes no host call, so a missing handler has to be reported while the host sets itself
    // up.
    engine::Log::clearCaptured();
    auto desktop = make();
    EXPECT_EQ(engine::Log::captured().find("no handler"), std::string::npos) << engine::Log::captured();
}

TEST_F(DesktopHostTest, BannersAndRectanglesAreBoxesOverTheGame) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    n->showAdmobBanner(true);
    n->showADGGameRectangle(true);
    n->showAdmobResultRectangle(true);
    ASSERT_NE(overlayChild(DesktopHost::AdmobBannerName), nullptr);
    ASSERT_NE(overlayChild(DesktopHost::AdgGameRectangleName), nullptr);
    ASSERT_NE(overlayChild(DesktopHost::AdmobResultRectangleName), nullptr);
    EXPECT_EQ(overlayChild(DesktopHost::AdgBannerName), nullptr);
    // The banner sits along the bottom of the screen.
    EXPECT_EQ(overlayChild(DesktopHost::AdmobBannerName)->getPositionY(), 0.f);
    n->showAdmobBanner(true);  // showing twice keeps one box
    // Counted by hand because a look-up by name gives a single node and would not reveal a second
    // box of the same name.
    size_t banners = 0;
    for (const auto& c : engine::Director::getInstance()->getOverlay()->getChildren())
        if (c->getName() == DesktopHost::AdmobBannerName) ++banners;
    EXPECT_EQ(banners, 1u);
    // The result rectangle is left showing on purpose, so that the reset below has a box to take
    // away.
    n->showAdmobBanner(false);
    n->showADGGameRectangle(false);
    EXPECT_EQ(overlayChild(DesktopHost::AdmobBannerName), nullptr);
    EXPECT_EQ(overlayChild(DesktopHost::AdgGameRectangleName), nullptr);
    desktop.reset();
    EXPECT_EQ(overlayChild(DesktopHost::AdmobResultRectangleName), nullptr) << "a host takes its boxes with it";
}

// The whole rewarded-video round: ready after set-up, play, count down, reward and close
// through the native callbacks, not ready while playing, ready again afterwards.
TEST_F(DesktopHostTest, RewardedVideoCountsDownThenRewardsAndCloses) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    n->initAdmobMovie();
    EXPECT_FALSE(n->admobMovieReady);
    // 0.6 s passes the 0.5 s load. The maio video becomes ready in the same time although nothing
    // here set it up; only the AdMob one needs the init call.
    driver.advance(0.6);
    EXPECT_TRUE(n->admobMovieReady);
    EXPECT_TRUE(n->maioMovieReady);

    ASSERT_TRUE(n->showRewardMovie());
    // movieType decides which names the callbacks post at the end, so it must be set before the
    // video finishes. Type 0 gives the addRewardPointKey and closeGameMovieKey pair expected
    // below.
    StageManager::getInstance()->movieType = 0;
    driver.step();
    ASSERT_NE(overlayChild(DesktopHost::RewardVideoName), nullptr);
    EXPECT_FALSE(n->admobMovieReady) << "the video is used up";
    auto* counter = dynamic_cast<engine::Label*>(overlayChild(DesktopHost::RewardVideoName)->getChildByName("countdown"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "closes in 2 s");
    driver.advance(1.0);
    EXPECT_TRUE(posted.empty());
    // 1.0 s was still inside the 2 s video; this brings the total to at least 2.1 s. The reward
    // must be posted before the close.
    driver.advance(1.1);
    EXPECT_EQ(posted, (std::vector<std::string>{"addRewardPointKey", "closeGameMovieKey"}));
    EXPECT_EQ(overlayChild(DesktopHost::RewardVideoName), nullptr);
    // The next video starts loading once this one is over, so another 0.6 s makes it ready without
    // a second init call.
    driver.advance(0.6);
    EXPECT_TRUE(n->admobMovieReady);
}

TEST_F(DesktopHostTest, SkippingTheAdmobVideoClosesWithoutReward) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    n->initAdmobMovie();
    driver.advance(0.6);
    ASSERT_TRUE(n->showRewardMovie());
    StageManager::getInstance()->movieType = 2;
    driver.step();
    // Almost the whole 2 s video is still to run, so the close comes from the tap and not from the
    // countdown. With type 2 only the close name is posted.
    driver.tap({320, 568});
    EXPECT_EQ(posted, std::vector<std::string>{"closeTitleMovieKey"});
    EXPECT_FALSE(GameManager::getInstance()->rakutenMovieRewarded);
}

TEST_F(DesktopHostTest, MaioPlaysWhenAdmobIsNotSetUp) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    driver.advance(0.6);
    EXPECT_FALSE(n->admobMovieReady);
    // Something of the game's that takes touches, under the video's cover.
    int gameTouches = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Returns true after counting, so this listener would claim the touch if one got through; the
    // count staying 0 shows the cover took it first.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                                scene.get());
    // With AdMob never set up, the call falls back to the maio video, which loads on its own.
    ASSERT_TRUE(n->showRewardMovie());
    StageManager::getInstance()->movieType = 1;
    driver.step();
    driver.tap({320, 568});  // maio videos cannot be skipped, and the cover keeps the touch
    EXPECT_EQ(gameTouches, 0);
    EXPECT_NE(overlayChild(DesktopHost::RewardVideoName), nullptr);
    driver.advance(2.0);
    EXPECT_EQ(posted, (std::vector<std::string>{"addRakutenPointKey", "closeTitleMovieKey"}));
    EXPECT_TRUE(GameManager::getInstance()->rakutenMovieRewarded);
}

TEST_F(DesktopHostTest, NoVideoOptionLeavesEveryVideoUnready) {
    auto desktop = make(true);
    auto* n = NativeCodeLauncher::getInstance();
    n->initAdmobMovie();
    // Four times the 0.5 s load, so the videos are unready because of the option and not because
    // they are still loading.
    driver.advance(2.0);
    EXPECT_FALSE(n->admobMovieReady);
    EXPECT_FALSE(n->maioMovieReady);
    EXPECT_FALSE(n->showRewardMovie());
}

TEST_F(DesktopHostTest, FullScreenAdClosesOrFailsToOpen) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    n->showAdmobInterstitial();  // no unit set up yet
    EXPECT_TRUE(posted.empty()) << "reported on the next frame, not inside the call";
    driver.step();
    EXPECT_EQ(posted, std::vector<std::string>{"noti_failedOpenInterstitial"});
    // Names pile up in `posted`, so it is emptied before each new ad to keep the comparisons to
    // that ad alone.
    posted.clear();

    n->initAdmobFullScreen();
    n->showAdmobInterstitial();
    ASSERT_NE(overlayChild(DesktopHost::FullScreenAdName), nullptr);
    driver.advance(0.5);
    EXPECT_TRUE(posted.empty());
    // 0.5 s and 0.6 s add up to 1.1 s, just past the 1 s the ad stays up.
    driver.advance(0.6);
    EXPECT_EQ(posted, std::vector<std::string>{"noti_closeGameInterstitial"});
    EXPECT_EQ(overlayChild(DesktopHost::FullScreenAdName), nullptr);

    // The start-up ad reports nothing when it closes.
    posted.clear();
    n->initAdmobStartUpInterstitalFullScreen();
    n->showAdmobStartUpInterstital();
    ASSERT_NE(overlayChild(DesktopHost::FullScreenAdName), nullptr);
    driver.advance(1.1);
    EXPECT_EQ(overlayChild(DesktopHost::FullScreenAdName), nullptr);
    EXPECT_TRUE(posted.empty());
}

TEST_F(DesktopHostTest, RewardPointsAreCountedAndClaimedInTheRewardView) {
    auto desktop = make();
    auto* n = NativeCodeLauncher::getInstance();
    n->getRakutenReward();
    n->getRakutenReward();
    EXPECT_EQ(n->getUnclaimedAchievementCount(), 2);
    n->showRakutenRewardView();
    // Opening the view does the claiming: the points go from 0 to 2 and the unclaimed count from 2
    // to 0 before any tap. The tap only closes the view.
    EXPECT_EQ(desktop->rewardPoints(), 2);
    EXPECT_EQ(n->getUnclaimedAchievementCount(), 0);
    ASSERT_NE(overlayChild(DesktopHost::RewardViewName), nullptr);
    driver.step();
    driver.tap({320, 568});
    EXPECT_EQ(overlayChild(DesktopHost::RewardViewName), nullptr);
}

// An alert drawn in the window answers through the native alert callback.
TEST_F(DesktopHostTest, AlertButtonsAnswerThroughTheAlertCallback) {
    auto desktop = make();
    // -1 stands for no answer yet, since the buttons answer from 0 upwards. The callback holds a
    // reference to this local, so it must be answered or dropped before the test returns.
    int pressed = -1;
    AlertViewManager::getInstance()->showAlertView(
        "エラー", "通信できませんでした", [&](AlertViewManager::ButtonType b) { pressed = static_cast<int>(b); },
        AlertViewManager::ButtonCount::Two, "再試行", "終了");
    // rfind with position 0 is a starts-with test: an alert's node name begins with AlertName but
    // may go on after it, so an exact look-up by name will not do.
    engine::Node* alert = nullptr;
    for (const auto& c : engine::Director::getInstance()->getOverlay()->getChildren())
        if (c->getName().rfind(DesktopHost::AlertName, 0) == 0) alert = c.get();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->getChildrenCount(), 1u);
    engine::Node* second = alert->getChildren()[0]->getChildByName("button1");
    ASSERT_NE(second, nullptr);
    const engine::Size size = second->getContentSize();
    // The driver taps in world coordinates while the button's size is in its own space, so the
    // centre is converted through the node. This follows the button if the layout changes.
    const engine::Vec2 centre = second->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    driver.tap({10, 10});  // outside the buttons: the alert stays
    EXPECT_EQ(pressed, -1);
    // The back key waits for an answer too: it neither closes the alert nor reaches the
    // screen under it.
    EXPECT_TRUE(DesktopHost::takeBackKey());
    EXPECT_EQ(pressed, -1);
    EXPECT_EQ(alert->getParent(), engine::Director::getInstance()->getOverlay());
    driver.tap(centre);
    driver.step();
    EXPECT_EQ(pressed, 1);
    // Must be reset before searching again: the old pointer may no longer be valid, and the loop
    // leaves the variable untouched when it finds nothing.
    alert = nullptr;
    for (const auto& c : engine::Director::getInstance()->getOverlay()->getChildren())
        if (c->getName().rfind(DesktopHost::AlertName, 0) == 0) alert = c.get();
    EXPECT_EQ(alert, nullptr);
    EXPECT_FALSE(DesktopHost::takeBackKey());  // answered: the key is the game's again
}

// Store pages and shares are panels the player reads and closes; the game below hears nothing.
TEST_F(DesktopHostTest, StorePagesAndSharesShowAsClosablePanels) {
    auto desktop = make();
    GameManager::getInstance()->difficultyMode = Enums::Easy;
    GameManager::getInstance()->stageNumber = 12;
    struct Case {
        const char* panel;
        std::function<void()> call;
        std::string shows;
    };
    // The expected texts are read here, but the panels open later in the loop. The difficulty and
    // stage are therefore set first and left alone until both cases are done.
    const Case cases[] = {
        {DesktopHost::PageName, [] { NativeCodeLauncher::getInstance()->showInfo(); },
         NativeCodeLauncher::getInstance()->infoURL},
        {DesktopHost::ShareName, [] { NativeCodeLauncher::getInstance()->sendTwitter(); },
         NativeCodeLauncher::getInstance()->shareText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.call();
        engine::Node* panel = overlayChild(c.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->getChildrenCount(), 1u);
        engine::Node* box = panel->getChildren()[0].get();
        auto* body = dynamic_cast<engine::Label*>(box->getChildByName("body"));
        ASSERT_NE(body, nullptr);
        // A substring check, so the panel may show other text around the address or the share
        // text.
        EXPECT_NE(body->getString().find(c.shows), std::string::npos) << body->getString();
        driver.tap({10, 10});  // beside the button: it stays
        EXPECT_NE(overlayChild(c.panel), nullptr);
        engine::Node* close = box->getChildByName("close");
        const engine::Size size = close->getContentSize();
        driver.tap(close->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        driver.step();
        EXPECT_EQ(overlayChild(c.panel), nullptr);
    }
    // The back key closes one too, and says so only when there was one.
    NativeCodeLauncher::getInstance()->showInfo();
    // Unlike the button, which is given a step to act, closePanel has taken the panel off the
    // overlay by the time it returns.
    EXPECT_TRUE(DesktopHost::closePanel());
    EXPECT_EQ(overlayChild(DesktopHost::PageName), nullptr);
    EXPECT_FALSE(DesktopHost::closePanel());
}
