#include "KurvoFixture.h"
#include "GameManager.h"
#include "TrialScene.h"
#include "engine/base/Random.h"

using namespace kurvo_test;

using KurvoRun = KurvoFixture;

// The first shipped stage played by taps on the virtual clock: a tap whenever the
// launcher is ready, until the game ends one way or the other.
TEST_F(KurvoRun, ShippedStageOnePlayedByTapsEndsWithOneFinishedCall) {
    TrialKurvoLayer* layer = startGame(1);
    ASSERT_FALSE(tilesOf(layer).empty());
    const int hits = layer->tileLayer->getAllBlockCount();
    TrialKurvoManager* m = TrialKurvoManager::getInstance();
    int taps = 0, frames = 0;
    while (finishedCalls == 0 && frames < 60 * 90) {
        // Tap at a different launcher angle each time.
        if (layer->isReady && m->ballCount > 0 && frames % 7 == 0) {
            driver.tap({100.f + (taps * 37) % 440, 600});
            ++taps;
        }
        driver.step();
        ++frames;
    }
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_GT(taps, 1);
    EXPECT_TRUE(m->isFinished);
    if (!m->isGameOver) {
        EXPECT_EQ(layer->tileLayer->getAllBlockCount(), 0) << "started with " << hits;
    }
    std::printf("stage 1: %s after %d taps, %.1f s\n", m->isGameOver ? "game over" : "cleared", taps,
                frames / 60.0);
    driver.advance(3.0);
    EXPECT_EQ(finishedCalls, 1);
}

// The game as the hub hosts it (trial type 5, physics screen): pictured mid-play with
// items, a fire ball and giant balls, then played on to the hub's result offer.
TEST_F(KurvoRun, HostedByTheHubMidPlayScreenshotThenTheOffer) {
    writeStage(2, {{0, 0, 12, 0}, {1, 0, 7, 0}, {2, 0, 25, 0}, {3, 0, 64, 0}, {4, 0, 33, 0}, {5, 0, 45, 0},
                   {6, 0, 3, 0},  {0, 1, 18, 0}, {1, 1, 0, 1},  {2, 1, 9, 0},  {4, 1, 55, 0}, {5, 1, 0, 3},
                   {6, 1, 14, 0}, {1, 2, 4, 0},  {3, 2, 0, 5},  {5, 2, 2, 0},  {2, 3, 0, 4},  {4, 3, 0, 6}});
    playStageNext(2);
    GameManager::getInstance()->gameData.trialGameType = 5;
    auto hub = TrialScene::createScene();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->getPhysicsWorld());
    engine::Director::getInstance()->runWithScene(hub.get());
    driver.step();
    TrialKurvoLayer* layer = nullptr;
    TrialScene* trial = nullptr;
    std::function<void(engine::Node*)> find = [&](engine::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (auto* l = dynamic_cast<TrialKurvoLayer*>(c.get())) layer = l;
            if (auto* t = dynamic_cast<TrialScene*>(c.get())) trial = t;
            find(c.get());
        }
    };
    find(hub.get());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(trial);
    EXPECT_EQ(layer->getTag(), TrialKurvoLayer::layerTag);
    EXPECT_EQ(TrialKurvoManager::getInstance()->stageNumber, 2);
    driver.advance(0.5);
    driver.tap({320, 600});
    driver.advance(0.4);
    ASSERT_FALSE(ballsOf(layer).empty());
    ballsOf(layer).back()->updateFireBall();
    for (int i = 0; i < 12; ++i) driver.step();
    testsupport::GameTestEnvironment::shoot("trial_kurvo_midplay.png");

    TrialKurvoManager* m = TrialKurvoManager::getInstance();
    for (int frame = 0; frame < 60 * 120 && !trial->nextButton; ++frame) {
        if (layer->isReady && m->ballCount > 0 && frame % 11 == 0) driver.tap({320, 600});
        driver.step();
    }
    EXPECT_TRUE(m->isFinished);
    ASSERT_NE(trial->nextButton, nullptr);
    std::printf("hosted stage: %s\n", m->isGameOver ? "game over" : "cleared");
}
