// The star result: judgement and storing by hints used, the stars' order and timing, the
// clear logo, the tap prompt and its wait, and the rectangle ad with its close button.
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "ResultLayer.h"
#include "Success.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace resulttest;

namespace {

// Follows the star result from judgement to the clear screen on a stepped clock. openResult()
// opens a game, sets the hints left and shows the result; the stars then appear in turn, followed
// by the logo, the tap prompt, the rectangle decision and finally the tap that adds a Success
// layer to the same screen. Ad settings live in the shared game and stage singletons, so a test
// must write them before the result reaches the step that reads them. Effect sounds pile up over a
// test, which is why they are compared with an earlier count.
class ResultLayerTest : public ResultTest {
protected:
    // The hint count must be set before showResultLayer(), because the stars are judged while the
    // layer is being built. No frame runs after that, so callers get the result at time zero,
    // before its first star.
    ResultLayer* openResult(int stage, int hintsLeft) {
        screen = openGame(Enums::Easy, stage);
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        game()->remainingHintCount = hintsLeft;
        screen->showResultLayer();
        return childOf<ResultLayer>(screen);
    }
    // Looks the stars up by name in the order of starNames and skips those not added yet, so the
    // list shows which stars are present, not the order in which they became children.
    static std::vector<std::string> starsShown(ResultLayer* r) {
        std::vector<std::string> out;
        for (const char* name : ResultLayer::starNames)
            if (auto* star = r->resultPanel->getChildByName<engine::Sprite>(name)) out.push_back(star->getImageFile());
        return out;
    }
    MainGameScene* screen = nullptr;
};

TEST_F(ResultLayerTest, StarsByHintsUsedAreStoredAndShownOneByOne) {
    struct Case {
        int stage;
        int hintsLeft;
        int status;
        std::vector<std::string> stars;
    } cases[] = {
        {5, 2, Enums::Star3, {"star_left.png", "star_center.png", "star_right.png"}},
        {6, 1, Enums::Star2, {"star_left.png", "star_center.png"}},
        {7, 0, Enums::Star1, {"star_left.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        host->clear();
        // host->clear() does not touch the audio record, so the sounds of earlier cases have to be
        // subtracted.
        const size_t starSounds = effectCount(SoundManager::StarSE);
        ResultLayer* r = openResult(c.stage, c.hintsLeft);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getLocalZOrder(), 2);
        EXPECT_EQ(screensTracked(), (std::vector<std::string>{MainGameScene::screenName, ResultLayer::screenName}));
        // Judged and stored as the layer is built; the stage and the three after it open.
        EXPECT_EQ(r->starStatus, c.status);
        EXPECT_EQ(store()->getDataInt(store()->getStageClearKey(c.stage, Enums::Easy), 1), c.status);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(store()->getDataInt(store()->getStageReleaseKey(c.stage + i, Enums::Easy), 0), 1) << i;
        // The cases must run in rising stage order. Stage 5 opens 5 to 8 and leaves 9 closed, then
        // stage 6 opens up to 9 and leaves 10 closed; had stage 7 run first, 10 would already be
        // open.
        EXPECT_EQ(store()->getDataInt(store()->getStageReleaseKey(c.stage + 4, Enums::Easy), 0), 0);

        // One star every 0.2 s, starting 0.2 s in.
        for (size_t n = 0; n <= c.stars.size(); ++n) {
            EXPECT_EQ(starsShown(r), std::vector<std::string>(c.stars.begin(), c.stars.begin() + n)) << n;
            EXPECT_EQ(effectCount(SoundManager::StarSE) - starSounds, n);
            driver.advance(0.2);
        }
        // One interval beyond the last star: with two stars the loop checks at 0, 0.2 and 0.4 s,
        // and this line makes sure that no third has come at 0.6 s.
        EXPECT_EQ(starsShown(r), c.stars);
    }
}

TEST_F(ResultLayerTest, AStarPopsToOnePointTwoAndSettlesAtOneAtItsPlace) {
    ResultLayer* r = openResult(5, 2);
    ASSERT_NE(r, nullptr);
    // The first star comes at 0.2 s, so here it has only just begun to grow. The later checks fall
    // about 0.4 and 0.8 s after its start, at the peak and at rest.
    driver.advance(0.21);
    auto* star = r->resultPanel->getChildByName<engine::Sprite>(ResultLayer::starNames[0]);
    ASSERT_NE(star, nullptr);
    const engine::Size p = r->resultPanel->getContentSize();
    EXPECT_EQ(star->getPosition(), Vec2(p.width / 2 - 141, p.height / 2 + 117));
    EXPECT_LT(star->getScale(), 0.1f);
    driver.advance(0.4);
    EXPECT_NEAR(star->getScale(), 1.2f, 0.05f);
    driver.advance(0.4);
    EXPECT_FLOAT_EQ(star->getScale(), 1.f);
    auto* right = r->resultPanel->getChildByName<engine::Sprite>(ResultLayer::starNames[2]);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getPosition(), Vec2(p.width / 2 + 143, p.height / 2 + 117));
    EXPECT_EQ(r->resultPanel->getChildByName<engine::Sprite>(ResultLayer::starNames[1])->getPosition(),
              Vec2(p.width / 2 - 1, p.height / 2 + 143));
}

TEST_F(ResultLayerTest, LogoAfterTheLastStarThenThePromptThenTheTapAfterTheWait) {
    game()->gameData.gameRectangleAdmobInterval = 1.5f;
    game()->gameData.gameRectangleAdgInterval = 9.f;  // the other network's: not used
    ResultLayer* r = openResult(5, 1);  // two stars: the last at 0.4 s, the logo 0.2 s later
    ASSERT_NE(r, nullptr);
    // Between the last star at 0.4 s and the logo at 0.6 s; the next advance, to 0.65 s, passes
    // the logo's start.
    driver.advance(0.5);
    EXPECT_EQ(r->logoPlayer, nullptr);
    EXPECT_EQ(effectCount(SoundManager::logoSE), 0u);
    driver.advance(0.15);
    ASSERT_NE(r->logoPlayer, nullptr);
    EXPECT_EQ(effectCount(SoundManager::logoSE), 1u);
    EXPECT_EQ(r->logoPlayer->getPackName(), "clear_anime");
    EXPECT_EQ(r->logoPlayer->getAnimationName(), "popup_anime/anime_1");
    EXPECT_EQ(r->logoPlayer->getParent(), r);
    EXPECT_EQ(r->logoPlayer->getPosition(), Vec2(320, 1136 / 2 - 30));
    EXPECT_TRUE(r->logoPlayer->isPlaying());

    // Taps while the logo plays lead nowhere, and there is no prompt yet.
    driver.tap({320, 300});
    // Steps frame by frame rather than for a fixed time, so the test does not depend on the length
    // of the animation and catches a prompt that comes too early.
    while (r->logoPlayer->isPlaying()) {
        EXPECT_EQ(r->tapLabel, nullptr);
        driver.step();
    }
    driver.step();
    ASSERT_NE(r->tapLabel, nullptr);
    EXPECT_EQ(r->tapLabel->getString(), "Tap Screen");
    EXPECT_EQ(r->tapLabel->getFontSize(), 36.f);
    EXPECT_EQ(r->tapLabel->getPosition(), Vec2(320, 1136 / 2 - 150));
    EXPECT_EQ(r->tapLabel->getNumberOfRunningActions(), 1u);  // blinking for ever

    // Taps during the wait are ignored.
    driver.advance(1.3);
    // 1.3 s is still inside the 1.5 s wait, and the next 0.3 s goes past it.
    EXPECT_FALSE(r->isTouchListening());
    driver.tap({320, 300});
    EXPECT_EQ(childOf<Success>(screen), nullptr);
    driver.advance(0.3);
    EXPECT_TRUE(r->isTouchListening());
    // The decision is counted even though no rectangle is shown.
    EXPECT_EQ(stages()->rectangleCount, 1);
    EXPECT_EQ(host->count("showAdmobGameRectangle"), 0u);  // count 0: never

    // Exactly one tap leads on.
    driver.tap({320, 300});
    driver.step();
    EXPECT_FALSE(r->isTouchListening());
    Success* clear = childOf<Success>(screen);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->getLocalZOrder(), 3);
    driver.tap({320, 300});
    driver.step();
    size_t successes = 0;
    // childOf() stops at the first match, so a second Success would go unnoticed without counting
    // all the children.
    for (const auto& child : screen->getChildren()) successes += dynamic_cast<Success*>(child.get()) != nullptr;
    EXPECT_EQ(successes, 1u);
}

TEST_F(ResultLayerTest, TheSecondNetworksIntervalWhenItHoldsTheGameRectangle) {
    game()->gameRectangleType = 1;
    game()->gameData.gameRectangleAdmobInterval = 9.f;
    game()->gameData.gameRectangleAdgInterval = 0.5f;
    // The wait follows gameRectangleType: type 1 reads the Adg interval, and the 9 s of the other
    // would make the checks below fail.
    EXPECT_FLOAT_EQ(ResultLayer::rectangleWaitTime(), 0.5f);
    ResultLayer* r = openResult(5, 0);
    ASSERT_NE(r, nullptr);
    while (!r->tapLabel) driver.step();
    driver.advance(0.4);
    EXPECT_FALSE(r->isTouchListening());
    driver.advance(0.15);
    EXPECT_TRUE(r->isTouchListening());
    // A nonsense interval from the configuration does not hold the result for ever.
    game()->gameData.gameRectangleAdgInterval = -3.f;
    EXPECT_FLOAT_EQ(ResultLayer::rectangleWaitTime(), 0.f);
}

TEST_F(ResultLayerTest, RectanglePacingByTheConfiguredCount) {
    struct Case {
        int k;
        std::vector<bool> shown;  // decisions 1..6
    } cases[] = {
        {0, {false, false, false, false, false, false}},
        {-1, {true, true, true, true, true, true}},
        {2, {false, true, false, true, false, true}},
        {3, {false, false, true, false, false, true}},
    };
    // One layer serves all cases, with isShowGameRectangle() called directly. The clock stands
    // still, so the layer's own decision cannot add to the count.
    ResultLayer* r = openResult(5, 2);
    ASSERT_NE(r, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        game()->gameData.showGameRectangleCount = c.k;
        stages()->rectangleCount = 0;
        host->clear();
        std::vector<bool> shown;
        // Each call has effects: it raises rectangleCount and, when it answers true, also asks the
        // host to show the rectangle. With 3 configured, the calls that bring the count to 3 and 6
        // answer true.
        for (int n = 1; n <= 6; ++n) shown.push_back(r->isShowGameRectangle());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(stages()->rectangleCount, 6);
        EXPECT_EQ(host->count("showAdmobGameRectangle"),
                  static_cast<size_t>(std::count(c.shown.begin(), c.shown.end(), true)));
    }
}

TEST_F(ResultLayerTest, ARectangleWaitsForItsCloseButtonBeforeTheTapCounts) {
    for (int network : {0, 1}) {
        SCOPED_TRACE(network);
        host->clear();
        game()->gameRectangleType = network;
        game()->gameData.showGameRectangleCount = 2;
        // The result's own decision raises this to 2, which matches the configured 2, so the
        // rectangle is due.
        stages()->rectangleCount = 1;  // this result is the second
        const std::string method = network == 1 ? "showADGGameRectangle" : "showAdmobGameRectangle";
        ResultLayer* r = openResult(5 + network, 2);
        ASSERT_NE(r, nullptr);
        while (!r->tapLabel) driver.step();
        driver.step();
        EXPECT_EQ(showCalls(method), std::vector<bool>{true});
        ASSERT_NE(r->closeButton, nullptr);
        EXPECT_EQ(r->closeButton->getPosition(), Vec2(320, 250));
        EXPECT_EQ(r->closeButton->getCurrentImage(), "button_close.png");
        EXPECT_FALSE(r->isTouchListening());
        // Well away from the close button at height 250, so this tests a tap on the screen itself
        // while the rectangle is up.
        driver.tap({320, 700});
        driver.step();
        EXPECT_EQ(childOf<Success>(screen), nullptr);

        const size_t buttonSounds = effectCount(SoundManager::ButtonSE);
        tap(r->closeButton);
        EXPECT_EQ(effectCount(SoundManager::ButtonSE), buttonSounds + 1);
        EXPECT_EQ(showCalls(method), (std::vector<bool>{true, false}));
        EXPECT_EQ(r->closeButton, nullptr);
        // The cleared pointer alone would not prove that the button has left the layer, so the
        // children are searched as well.
        for (const auto& child : r->getChildren()) EXPECT_EQ(dynamic_cast<engine::Button*>(child.get()), nullptr);
        EXPECT_TRUE(r->isTouchListening());
        driver.tap({320, 700});
        driver.step();
        EXPECT_NE(childOf<Success>(screen), nullptr);
    }
}

TEST_F(ResultLayerTest, WithoutTheLogoPackThePromptStillComes) {
    // Must come before the logo is due. With no hints left there is one star at 0.2 s, the logo
    // would follow at 0.4 s, and by 0.5 s the prompt has to stand in its place.
    engine::AnimationPackManager::getInstance()->unregisterAll();
    ResultLayer* r = openResult(5, 0);
    ASSERT_NE(r, nullptr);
    driver.advance(0.5);
    EXPECT_EQ(r->logoPlayer, nullptr);
    EXPECT_NE(r->tapLabel, nullptr);
    EXPECT_NE(engine::Log::captured().find("ResultLayer: no clear logo"), std::string::npos);
    driver.step();
    EXPECT_TRUE(r->isTouchListening());
}

}  // namespace
