/*
 * Checks the tracking events that GameManager sends to the host. TestHost records the host calls,
 * so a test sets the counters, triggers a sender and then inspects the arguments recorded under
 * "sendEventTracking". The play counts come from two places: the count since activation is a
 * GameManager field, the total is a stored entry.
 */
#include <functional>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "TestHost.h"

using TrackingTest = ProgressTest;

TEST_F(TrackingTest, EverySenderSendsUserDataWithItsActionAndValueOne) {
    TestHost host;
    gm()->playCountSinceActive = 3;
    // The two counters get different values, 3 and 41, so a sender reading the wrong one would
    // produce the wrong label.
    ud()->setDataInt(UDManager::allPlayeCountKey, 41);
    struct Case {
        std::function<void()> send;
        const char* action;
    };
    const Case cases[] = {
        {[] { GameManager::getInstance()->sendActivePlayCountTracking(); }, "1起動で3回プレイ"},
        {[] { GameManager::getInstance()->sendAllPlayeCountTracking(); }, "プレイ総数:41回"},
        {[] { GameManager::getInstance()->sendWatchedMovieTracking(); }, "動画視聴成功"},
        {[] { GameManager::getInstance()->sendFailedMovieTracking(); }, "動画視聴失敗"},
        {[] { GameManager::getInstance()->sendDisplayHintLayerTracking(); }, "ヒントポップアップ表示"},
        {[] { GameManager::getInstance()->sendDisplayReviewTracking(); }, "レビュー画面を見た"},
        {[] { GameManager::getInstance()->sendWriteReviewTracking(); }, "レビューしたよ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Without clearing, calls of earlier cases would add up and the count of exactly one would
        // fail.
        host.clear();
        c.send();
        const auto calls = host.callsOf("sendEventTracking");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 4u);
        EXPECT_EQ(HostBridge::toString(calls[0].args[0]), "UserData");
        EXPECT_EQ(HostBridge::toString(calls[0].args[1]), c.action);
        EXPECT_EQ(HostBridge::toString(calls[0].args[2]).size(), 8u);  // the install date
        EXPECT_EQ(HostBridge::toInt(calls[0].args[3], -1), 1);
    }
}

// Nothing is stored here, so the label shows the fallback for a missing total.
TEST_F(TrackingTest, TotalPlayCountOfAFreshInstallIsZero) {
    TestHost host;
    gm()->sendAllPlayeCountTracking();
    const auto calls = host.callsOf("sendEventTracking");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(HostBridge::toString(calls[0].args[1]), "プレイ総数:0回");
}
