// The clear screen: its pieces, full-screen ad pacing, the buttons held back until the
// host reports the ad closed or failed, share and next (the next stage, or back to the
// stage select after the mode's last stage).
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "MainGameLayer.h"
#include "ResultLayer.h"
#include "Success.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace resulttest;

namespace {

// Every test here works on a Success layer obtained in one of two ways. buildSuccess puts a bare
// one on an empty scene, so only the layer's own behaviour shows. reachClearScreen goes through a
// real game screen, so the callbacks that screen installs are tested as well.
class SuccessTest : public ResultTest {
protected:
    // A clear screen built on a plain running screen.
    Success* buildSuccess() {
        // Only the first call in a test makes and runs the scene, and the step lets the director
        // take it up. Later calls reuse it, so a loop can add and remove many clear screens on one
        // running scene.
        if (!plain) {
            plain = engine::Scene::create();
            engine::Director::getInstance()->runWithScene(plain.get());
            driver.step();
        }
        auto layer = Success::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        // The scene holds the layer from here on, which is why a raw pointer can be returned. It
        // is good until the test calls removeFromParent.
        plain->addChild(layer.get());
        driver.step();
        return layer.get();
    }
    // Plays the game screen's result through to its clear screen.
    Success* reachClearScreen(MainGameScene* s) {
        s->showResultLayer();
        ResultLayer* r = childOf<ResultLayer>(s);
        EXPECT_NE(r, nullptr);
        if (!r) return nullptr;
        // The result layer takes touches only after a while, so step until it listens. The bound
        // of 600 steps keeps a layer that stays deaf from hanging the run; the tap then goes out
        // anyway and the caller's null check reports the failure.
        for (int i = 0; i < 600 && !r->isTouchListening(); ++i) driver.step();
        driver.tap({320, 700});
        driver.step();
        return childOf<Success>(s);
    }
    // Both conditions count: a button that is visible but deaf, or hidden but still touchable, is
    // not shown.
    static bool shown(engine::Button* b) { return b->isVisible() && b->isTouchEnabled(); }
    // Null until the first buildSuccess, then kept for the rest of the test as the parent of each
    // layer built.
    engine::RefPtr<engine::Scene> plain;
};

TEST_F(SuccessTest, PiecesAndTheResultRectangleOfTheChosenNetwork) {
    game()->stageNumber = 37;
    for (int network : {0, 1}) {
        SCOPED_TRACE(network);
        // Forget the calls of the previous pass, because the checks below expect exactly one show
        // call from this layer alone.
        host->clear();
        game()->resultRectangleType = network;
        Success* s = buildSuccess();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(screensTracked(), std::vector<std::string>{Success::screenName});
        ASSERT_NE(s->titleLabel, nullptr);
        EXPECT_EQ(s->titleLabel->getString(), "Stage 37");
        // The y axis points up, so offsets from the top are taken from the height of 1136: the
        // title sits at y 1066 and the clear picture at 936.
        EXPECT_EQ(s->titleLabel->getPosition(), Vec2(320, 1136 - 70));
        ASSERT_NE(s->shareButton, nullptr);
        ASSERT_NE(s->nextButton, nullptr);
        EXPECT_EQ(s->shareButton->getPosition(), Vec2(160, 200));
        EXPECT_EQ(s->nextButton->getPosition(), Vec2(480, 200));
        EXPECT_EQ(s->shareButton->getCurrentImage(), "button_share_off.png");
        EXPECT_EQ(s->nextButton->getCurrentImage(), "button_next_off.png");
        // The picture is looked up by its image file among the direct children, and the flag makes
        // the test fail if no child carries it.
        bool clearPicture = false;
        for (const auto& child : s->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
                if (sprite->getImageFile() == "result_clear.png") {
                    clearPicture = true;
                    EXPECT_EQ(sprite->getPosition(), Vec2(320, 1136 - 200));
                }
        EXPECT_TRUE(clearPicture);
        EXPECT_EQ(showCalls(network == 1 ? "showADGResultRectangle" : "showAdmobResultRectangle"),
                  std::vector<bool>{true});
        // The other network must not be called at all, not even to hide its rectangle.
        EXPECT_EQ(host->count(network == 1 ? "showAdmobResultRectangle" : "showADGResultRectangle"), 0u);
        // Take the layer down so that the next pass starts with no clear screen on the shared
        // scene.
        s->removeFromParent();
    }
}

TEST_F(SuccessTest, FullScreenAdPacingByTheConfiguredCount) {
    struct Case {
        int k;
        // A count of 3 gives an ad on screens 3, 6 and 9, -1 gives one on every screen, and 0
        // turns the ads off.
        std::vector<bool> ads;  // clear screens 1..9
    } cases[] = {
        {3, {false, false, true, false, false, true, false, false, true}},
        {-1, {true, true, true, true, true, true, true, true, true}},
        {0, {false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        game()->gameData.showInterstitialCount = c.k;
        // The running count lives outside the layer and so outlasts each removed screen. Resetting
        // it makes every case start at clear screen 1.
        stages()->interstitialCount = 0;
        host->clear();
        std::vector<bool> ads;
        for (int n = 0; n < 9; ++n) {
            Success* s = buildSuccess();
            ASSERT_NE(s, nullptr);
            ads.push_back(s->isShowInterstitial);
            // The buttons wait exactly when an ad was asked for.
            EXPECT_EQ(shown(s->shareButton), !s->isShowInterstitial);
            EXPECT_EQ(shown(s->nextButton), !s->isShowInterstitial);
            s->removeFromParent();
        }
        EXPECT_EQ(ads, c.ads);
        // The flag on the layer and the request to the host must agree: 3 requests for a count of
        // 3, 9 for -1 and none for 0.
        EXPECT_EQ(host->count("showAdmobInterstitial"), static_cast<size_t>(std::count(ads.begin(), ads.end(), true)));
    }
}

TEST_F(SuccessTest, ButtonsAndClearMusicComeWhenTheAdClosesOrFails) {
    // Closing and failing must lead to the same end, otherwise a failed ad would leave the player
    // without buttons.
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        game()->gameData.showInterstitialCount = -1;
        // Start from known music so that the change to the clear music can be seen. The second
        // pass needs this too, because the first one ends on bgm_clear.mp3.
        SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);
        Success* s = buildSuccess();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->isShowInterstitial);
        // Taken as a baseline because the count runs on across both passes; only the rise by one
        // matters.
        const size_t clearSounds = effectCount(SoundManager::ClearSE);
        // A hidden next button cannot be pressed.
        bool nexted = false;
        // Replacing the callback records the press without leaving the scene.
        s->nextCallback = [&] { nexted = true; };
        driver.tap(s->nextButton->getPosition());
        EXPECT_FALSE(nexted);

        if (failed)
            host->fireFailedOpenInterstitial();
        else
            host->fireCloseGameInterstitial();
        // The reaction comes a short time after the event, not within it. At 0.05 s nothing may
        // have changed; at 0.15 s in total the buttons, the music and the sound must all be there.
        driver.advance(0.05);
        EXPECT_FALSE(shown(s->nextButton));
        EXPECT_EQ(musicPlaying(), "bgm_top.mp3");
        driver.advance(0.1);
        EXPECT_TRUE(shown(s->shareButton));
        EXPECT_TRUE(shown(s->nextButton));
        EXPECT_EQ(musicPlaying(), "bgm_clear.mp3");
        EXPECT_EQ(effectCount(SoundManager::ClearSE), clearSounds + 1);
        driver.tap(s->nextButton->getPosition());
        EXPECT_TRUE(nexted);
        s->removeFromParent();
    }
}

TEST_F(SuccessTest, WithoutAnAdTheButtonsAreThereAndTheGameMusicGoesOn) {
    SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);
    Success* s = buildSuccess();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isShowInterstitial);
    EXPECT_TRUE(shown(s->shareButton));
    EXPECT_TRUE(shown(s->nextButton));
    // Far longer than the 0.15 s in which the ad path starts the clear music, so a start by
    // mistake would be caught.
    driver.advance(1.0);
    EXPECT_EQ(musicPlaying(), "bgm_top.mp3");
    EXPECT_EQ(effectCount(SoundManager::ClearSE), 0u);
}

TEST_F(SuccessTest, ShareRemovesTheAdListenersSoALateAdEventChangesNothing) {
    SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);
    Success* s = buildSuccess();
    ASSERT_NE(s, nullptr);
    int shares = 0;
    // The checks sit inside the callback because the order matters: looking after the tap could
    // not tell whether the listeners went before or after the share.
    s->shareCallback = [&] {
        // The listeners are gone before the share starts.
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        EXPECT_FALSE(events->hasCustomListeners(Common::noti_closeGameInterstitial));
        EXPECT_FALSE(events->hasCustomListeners(Common::noti_failedOpenInterstitial));
        ++shares;
    };
    const size_t buttonSounds = effectCount(SoundManager::ButtonSE);
    tap(s->shareButton);
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(effectCount(SoundManager::ButtonSE), buttonSounds + 1);
    // With the listeners gone this event reaches nobody. The 0.3 s wait outlasts the delay after
    // which the music would have changed.
    host->fireCloseGameInterstitial();
    driver.advance(0.3);
    EXPECT_EQ(musicPlaying(), "bgm_top.mp3");
    EXPECT_EQ(effectCount(SoundManager::ClearSE), 0u);
}

TEST_F(SuccessTest, TheGameScreensShareSendsTheClearToTheHost) {
    MainGameScene* screen = openGame(Enums::Easy, 3);
    ASSERT_NE(screen, nullptr);
    Success* s = reachClearScreen(screen);
    ASSERT_NE(s, nullptr);
    // No callback is replaced here, so the tap runs the one the game screen installed. Sharing
    // must leave that same screen running.
    tap(s->shareButton);
    EXPECT_EQ(host->count("shareTwitter"), 1u);
    EXPECT_EQ(runningScreen<MainGameScene>(), screen);
}

TEST_F(SuccessTest, NextOpensTheNextStage) {
    game()->resultRectangleType = 1;
    MainGameScene* screen = openGame(Enums::Easy, 3);
    ASSERT_NE(screen, nullptr);
    engine::Scene* oldScene = engine::Director::getInstance()->getRunningScene();
    Success* s = reachClearScreen(screen);
    ASSERT_NE(s, nullptr);
    // Drops the show call made when the clear screen came up, so that only the hide call made by
    // the next button remains.
    host->clear();
    tap(s->nextButton);
    EXPECT_EQ(showCalls("showADGResultRectangle"), std::vector<bool>{false});
    // The stage number moves on during the tap itself, while the new scene is running only after
    // the following step.
    EXPECT_EQ(game()->stageNumber, 4);
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    EXPECT_FALSE(events->hasCustomListeners(Common::noti_closeGameInterstitial));
    driver.step();
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), oldScene);
    MainGameScene* fresh = runningScreen<MainGameScene>();
    ASSERT_NE(fresh, nullptr);
    // The title is searched among the new layer's labels, which proves that the screen was built
    // for stage 4 and not just that the number changed.
    bool titled = false;
    for (const auto& child : fresh->mainGameLayer->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) titled = titled || label->getString() == "Stage 4";
    EXPECT_TRUE(titled);
    EXPECT_EQ(childOf<Success>(fresh), nullptr);
}

TEST_F(SuccessTest, NextAfterTheModesLastStageGoesBackToTheStageSelect) {
    struct Case {
        Enums::DifficultyMode mode;
        // The last stage differs by mode: 680 for Easy but 679 for Ultimate, so a single shared
        // limit would fail one of the cases.
        int last;
    } cases[] = {{Enums::Easy, 680}, {Enums::Ultimate, 679}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Pushed on top of the scene in below, unlike openGame in the other tests, so there is a
        // screen to go back to.
        MainGameScene* screen = pushGame(Enums::Easy, 3);
        ASSERT_NE(screen, nullptr);
        Success* s = reachClearScreen(screen);
        ASSERT_NE(s, nullptr);
        // As if this screen held the mode's last stage.
        game()->difficultyMode = c.mode;
        // Set only after the clear screen is up, so stage 3 can be played through; the next button
        // reads mode and stage when it is tapped.
        game()->stageNumber = c.last;
        tap(s->nextButton);
        driver.step();
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below.get());
        // The number must stay at the last stage and not run on to 681 or 680.
        EXPECT_EQ(game()->stageNumber, c.last);
    }
}

}  // namespace
