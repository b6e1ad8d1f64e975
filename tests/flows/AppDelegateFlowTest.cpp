/*
 * Calls the application's launch, background and foreground entries directly inside the test
 * process and checks what each leaves behind. Launch comes first in each test, since the other two
 * entries act on the director and managers it prepares. Effects are read from three places: the
 * recording host for outgoing calls, the null audio backend for music calls, and the director for
 * frame state. The fixture supplies an emptied data directory and tears down the director, user
 * defaults and audio singletons, so these do not carry over into the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "HostBridge.h"
#include "SplashScene.h"
#include "StageManager.h"
#include "TestHost.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

// The lifecycle entries in process, against the shipped resources and the recording host.
class AppDelegateFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the path, so leftovers are removed before it is created again.
        dir = std::filesystem::temp_directory_path() / ("tessra_flow_app_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setResourceRoot(TESSRA_RESOURCES);
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        engine::UserDefault::setDirectory(dir.string());
        // Selected before launch, so music calls land in the backend that audio() reads.
        engine::AudioEngine::useNullBackend();
    }
    void TearDown() override {
        // The singletons go before the directory they were pointed at is deleted.
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }

    // These members are constructed before SetUp runs and destroyed after TearDown, in reverse
    // order, so the host outlives the app.
    std::filesystem::path dir;
    TestHost host;
    AppDelegate app;
    engine::HeadlessDriver driver;
};

TEST_F(AppDelegateFlow, LaunchPreparesEverythingBeforeTheSplashScreen) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* d = engine::Director::getInstance();
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(d->getView()->getPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(Common::WinSize.width, 640.f);
    EXPECT_EQ(Common::WinSize.height, d->getVisibleSize().height);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), AppDelegate::searchPaths());
    // The comparison above uses the same function on both sides, so these three checks pin the
    // list itself: its ends and its length.
    EXPECT_EQ(AppDelegate::searchPaths().front(), "animation");
    EXPECT_EQ(AppDelegate::searchPaths().back(), "titleAnimation");
    EXPECT_EQ(AppDelegate::searchPaths().size(), 22u);

    EXPECT_FALSE(StageManager::getInstance()->stageParameterTable.empty()) << "stage table loaded at launch";
    EXPECT_TRUE(engine::AnimationPackManager::getInstance()->isRegistered("title_anime"));
    EXPECT_TRUE(engine::AnimationPackManager::getInstance()->isRegistered("clear_anime"));
    EXPECT_EQ(StageManager::getInstance()->language, 0);

    engine::Scene* running = d->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SplashScene*>(running->getChildren()[0].get()), nullptr);
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls()[0].method, "sendScreenTracking");
    EXPECT_EQ(host.calls()[0].args, HostArgs{std::string("スプラッシュ画面")});
}

TEST_F(AppDelegateFlow, BackgroundStopsFramesSendsCountsSchedulesNotificationsAndPausesMusic) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    GameManager* gm = GameManager::getInstance();
    gm->playCountSinceActive = 3;
    gm->gameData.notification1Text = "続きを遊ぼう";
    gm->gameData.notification1Interval = 86400.9;
    gm->gameData.notification2Text = "";
    gm->gameData.notification2Interval = -2.7;
    // Launch has already recorded calls, such as the splash screen tracking, so both records are
    // emptied to make index 0 below the first background call.
    host.clear();
    audio()->clearCalls();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Fixes the order as well as the number of calls, and stops the test before the indexing below
    // could run past the end.
    ASSERT_EQ(host.methodNames(), (std::vector<std::string>{"sendEventTracking", "sendEventTracking",
                                                             "showLocalNotification", "showLocalNotification"}));
    EXPECT_EQ(host.calls()[0].args[1], HostValue(std::string("1起動で3回プレイ")));
    EXPECT_EQ(host.calls()[1].args[1], HostValue(std::string("プレイ総数:0回")));
    // Intervals go to the host as whole numbers, truncated toward zero.
    EXPECT_EQ(host.calls()[2].args, (HostArgs{std::string("続きを遊ぼう"), int32_t(86400), int32_t(1)}));
    // The negative fraction tells truncation from rounding down: -2.7 becomes -2, not -3. An empty
    // text and a negative interval still reach the host, and the last argument is the
    // notification's number.
    EXPECT_EQ(host.calls()[3].args, (HostArgs{std::string(""), int32_t(-2), int32_t(2)}));
    EXPECT_EQ(audio()->callsNamed("pauseBackgroundMusic").size(), 1u);

    // A stopped frame loop moves nothing on.
    const uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    // Half a second would be about 30 frames at the 1/60 interval set at launch, so an unchanged
    // total shows the loop is really stopped.
    driver.advance(0.5);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames);
}

TEST_F(AppDelegateFlow, ForegroundRestartsFramesResetsThePlayCountAndResumesMusic) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app.applicationDidEnterBackground();
    // Set after going to the background, so the zero expected below can only come from the
    // foreground entry.
    GameManager::getInstance()->playCountSinceActive = 4;
    audio()->clearCalls();
    host.clear();

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(GameManager::getInstance()->playCountSinceActive, 0);
    EXPECT_EQ(audio()->callsNamed("resumeBackgroundMusic").size(), 1u);
    EXPECT_TRUE(host.calls().empty());
    const uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    driver.advance(0.5);
    EXPECT_GT(engine::Director::getInstance()->getTotalFrames(), frames);
}
