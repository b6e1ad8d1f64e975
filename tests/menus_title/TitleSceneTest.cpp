// The title screen on the virtual clock with the recording host: first-entry timeline,
// the demo board looping, the buttons, the start-up ad pacing, the reward badge and popup,
// the host's video notifications, leaving and coming back, and a screenshot to look at.
#include <filesystem>
#include <set>

#include "Block.h"
#include "ColorMarks.h"
#include "NativeCodeLauncher.h"
#include "RakutenRewardLayer.h"
#include "SelectDifficultScene.h"
#include "TItleBlock.h"
#include "TitleStage.h"
#include "TitleTestSupport.h"
#include "UDManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

using namespace titletest;

namespace {

// Fixture whose helpers find the current scene through the Director and judge behaviour by the
// calls the recording host and audio have stored. Tests hold raw TitleScene pointers. These stay
// good across a visit to the difficulty select, because the title waits below it on the scene
// stack.
class TitleSceneTest : public TitleTest {
protected:
    // The local handle ends with this function, so the caller gets the scene the Director reports
    // as running, and that pointer is good only while the Director keeps the scene.
    TitleScene* openTitle() {
        auto scene = TitleScene::createScene();
        EXPECT_TRUE(scene);
        engine::Director::getInstance()->runWithScene(scene.get());
        return runningTitle();
    }
    // Pushes the difficulty select with the start button and pops back to the title.
    void visitDifficultySelectAndBack(TitleScene* title) {
        // The scene changes take effect on the next step, so a step follows both the tap and the
        // pop. A failed ASSERT returns from this helper only; the calling test goes on.
        driver.tap(centreOf(title->startButton));
        driver.step();
        ASSERT_NE(selectScreen(), nullptr);
        engine::Director::getInstance()->popScene();
        driver.step();
        ASSERT_EQ(runningTitle(), title);
    }
    // The difficulty select is looked for among the direct children of the running scene. Gives
    // null when it isn't there; a scene must be running, since the pointer is used unchecked.
    static SelectDifficultScene* selectScreen() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        for (const auto& child : s->getChildren())
            if (auto* d = dynamic_cast<SelectDifficultScene*>(child.get())) return d;
        return nullptr;
    }
    // Adds each comparison as 0 or 1 over the recorded playEffect calls, so the result is a
    // running total and not the number since the last check.
    static size_t effects(const char* file) {
        size_t n = 0;
        for (const auto& c : audio()->callsNamed("playEffect")) n += c.file == file;
        return n;
    }
    // Gives 0 when there is no board. A fresh board already holds its start panel and gives 1, so
    // the two cases can be told apart.
    static size_t filled(TitleScene* title) { return title->titleStage ? title->titleStage->filledCells.size() : 0; }
    // True only when both keys have a listener. A false result doesn't prove that both are gone,
    // so a test of leaving has to check each key by itself.
    static bool hasListeners() {
        auto* e = engine::Director::getInstance()->getEventDispatcher();
        return e->hasCustomListeners(Common::closeTitleMovieKey) && e->hasCustomListeners(Common::addRakutenPointKey);
    }
    // Draws the running scene as the last step left it, without moving the clock. The size check
    // at the end catches a picture that was written but has next to nothing in it.
    void shoot(const std::string& file) {
        auto renderer = engine::createOffscreenRenderer(640, 1136);
        ASSERT_TRUE(renderer);
        engine::RenderQueue queue;
        engine::Director::getInstance()->buildRenderQueue(queue);
        renderer->render(queue);
        const std::string folder = std::string(TESSRA_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->saveScreenshot(folder + "/" + file));
        EXPECT_GT(std::filesystem::file_size(folder + "/" + file), 20000u);
    }
};

TEST_F(TitleSceneTest, FirstEntryLogoAtHalfASecondSoundAtOnePointSevenDemoAtThree) {
    TitleScene* title = openTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(host->callsOf("sendScreenTracking").at(0).args, HostArgs{std::string("タイトル画面")});
    EXPECT_EQ(audio()->currentMusic(), SoundManager::TopBGM);

    // Each moment is bracketed by a check shortly before and one shortly after: 0.45 s and 0.55 s
    // for the logo at half a second, 1.65 s and 1.75 s for the sound.
    driver.advance(0.45);
    EXPECT_EQ(title->logo, nullptr);
    driver.advance(0.1);
    ASSERT_NE(title->logo, nullptr);
    // 568 is half the screen height of 1136, so the logo stands 300 above the centre.
    EXPECT_EQ(title->logo->getPosition(), Vec2(320, 568 + 300));
    EXPECT_EQ(title->logo->getLocalZOrder(), 3);
    driver.advance(1.1);  // 1.65 s
    EXPECT_EQ(effects(SoundManager::logoSE), 0u);
    driver.advance(0.1);
    EXPECT_EQ(effects(SoundManager::logoSE), 1u);
    // The logo starts at 0.5 s and its 64 frames take 1.92 s, so it is done at about 2.42 s.
    // Numbering starts at 0, hence the last picture is 0063.
    driver.advance(0.8);  // 2.55 s: 64 frames of 0.03 s have played
    EXPECT_NE(title->logo->getImageFile().find("title_0063.png"), std::string::npos) << title->logo->getImageFile();

    EXPECT_FALSE(title->demoStarted);
    driver.advance(0.4);  // 2.95 s
    EXPECT_EQ(title->titleStage, nullptr);
    driver.advance(0.1);
    ASSERT_NE(title->titleStage, nullptr);
    EXPECT_TRUE(title->demoStarted);
    // One below the logo's order of 3, so the logo stays in front of the demo board.
    EXPECT_EQ(title->titleStage->getLocalZOrder(), 2);
    EXPECT_EQ(title->titleStage->getPosition(), Vec2(0, 0));
}

TEST_F(TitleSceneTest, DemoBoardPlaysByItselfAndLoops) {
    TitleScene* title = openTitle();
    // Just past the start at 3 s, so the times below can be read as seconds into the run.
    driver.advance(3.05);
    ASSERT_NE(title->titleStage, nullptr);
    EXPECT_EQ(filled(title), 1u) << "only the start panel";
    driver.advance(1.5);
    // From 1.5 s into the run, five cells a second fill by themselves.
    std::vector<size_t> counts;
    // Samples at about 2.5, 3.5, 4.5, 5.5 and 6.5 s into the run, all after the filling has begun.
    for (int i = 0; i < 5; ++i) {
        driver.advance(1.0);
        counts.push_back(filled(title));
    }
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 5) << i;
    // One cell every 0.2 s from 1.5 s on: 5 / 0.2 = 25, plus the start panel gives 26. The
    // tolerance of 1 allows for a fill landing just on the other side of the sample.
    EXPECT_NEAR(static_cast<double>(counts.back()), 1 + (6.5 - 1.5) / 0.2, 1.0);
    TitleStage* board = title->titleStage;
    driver.advance(9.3 - 6.5);  // the run has ended and a new one started on the same board
    EXPECT_EQ(title->titleStage, board);
    EXPECT_EQ(filled(title), 1u);
    // Exactly one block in this cell shows that the restart didn't stack a second one on the
    // first.
    EXPECT_EQ(board->getBlocks(Vec2(5, 4)).size(), 1u);
    // Longer than the 1.5 s wait at the start of a run, so the new run must have filled something
    // by now.
    driver.advance(2.0);
    EXPECT_GT(filled(title), 1u);
}

TEST_F(TitleSceneTest, StartPushesTheDifficultySelectAndComingBackShowsTheDemoAtOnce) {
    TitleScene* title = openTitle();
    driver.advance(3.5);
    ASSERT_NE(title->titleStage, nullptr);
    EXPECT_TRUE(hasListeners());
    EXPECT_EQ(title->startButton->getPosition(), Vec2(320, 306));

    driver.tap(centreOf(title->startButton));
    // The sound is recorded during the tap itself, while the new scene is there only after the
    // step.
    EXPECT_EQ(effects(SoundManager::ButtonSE), 1u);
    driver.step();
    ASSERT_NE(selectScreen(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u) << "pushed, not replaced";
    // Leaving took the listeners and the demo board away.
    EXPECT_FALSE(engine::Director::getInstance()->getEventDispatcher()->hasCustomListeners(Common::closeTitleMovieKey));
    EXPECT_FALSE(engine::Director::getInstance()->getEventDispatcher()->hasCustomListeners(Common::addRakutenPointKey));
    EXPECT_EQ(title->titleStage, nullptr);

    // Kept only to compare addresses later; it must not be dereferenced once the title has been
    // entered again.
    engine::Button* oldStart = title->startButton;
    engine::Director::getInstance()->popScene();
    driver.step();
    ASSERT_EQ(runningTitle(), title);
    ASSERT_NE(title->titleStage, nullptr) << "back from the difficulty select: the demo comes at once";
    EXPECT_EQ(filled(title), 1u);
    EXPECT_TRUE(hasListeners());
    EXPECT_NE(title->startButton, oldStart) << "buttons are rebuilt on every entry";
    // Counts by name to show that the old start button was removed and not left lying under the
    // new one.
    size_t starts = 0;
    for (const auto& c : title->getChildren()) starts += c->getName() == TitleScene::startButtonName;
    EXPECT_EQ(starts, 1u);
}

TEST_F(TitleSceneTest, StartUpAdOnEveryThirdEntryAndNeverWithZero) {
    // With 3 the ad is due on entries 3, 6 and 9; with 0 it is turned off.
    for (int every : {3, 0}) {
        SCOPED_TRACE(every);
        // The visit count is static and outlives the scene, so each round has to start it from
        // zero.
        TitleScene::titleVisitCount = 0;
        host->clear();
        GameManager::getInstance()->gameData.showStartInterstitialCount = every;
        TitleScene* title = openTitle();
        std::vector<int> adEntries;
        // Entry 1 is openTitle itself; the later ones are returns from the difficulty select,
        // which count as entries too.
        for (int entry = 1; entry <= 9; ++entry) {
            if (entry > 1) visitDifficultySelectAndBack(title);
            // Being static, this keeps the previous entry's total between passes of the loop, and
            // it also survives into the next round, so entry 1 resets it to match the cleared
            // host.
            static size_t seen = 0;
            if (entry == 1) seen = 0;
            const size_t now = host->count("showAdmobStartUpInterstitial");
            // The total grew since the last entry, so an ad was asked for during this one.
            if (now > seen) adEntries.push_back(entry);
            seen = now;
        }
        EXPECT_EQ(adEntries, every == 3 ? (std::vector<int>{3, 6, 9}) : std::vector<int>{});
        // Visits are counted even when the ads are turned off.
        EXPECT_EQ(TitleScene::titleVisitCount, 9);
        // Drops the scenes of this round so that the next openTitle starts from a new Director.
        engine::Director::destroyInstance();
    }
}

TEST_F(TitleSceneTest, EveryEntryShowsTheChosenBannerAndHidesTheOther) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        host->clear();
        GameManager::getInstance()->gameBannerType = type;
        openTitle();
        // Fatal on purpose: the lines below index the first recorded call.
        ASSERT_EQ(host->count("showAdmobBanner"), 1u);
        // Both banner calls are made on entry with opposite flags. Type 0 sends true to the first
        // and false to the second; type 1 the reverse.
        EXPECT_EQ(HostBridge::toBool(host->callsOf("showAdmobBanner")[0].args[0]), type == 0);
        EXPECT_EQ(HostBridge::toBool(host->callsOf("showADGBanner")[0].args[0]), type != 0);
        engine::Director::destroyInstance();
    }
}

TEST_F(TitleSceneTest, SoundSwitchStopsAndRestartsTheTitleMusic) {
    TitleScene* title = openTitle();
    EXPECT_NE(title->soundButton->getCurrentImage().find("button_sound_on.png"), std::string::npos);
    EXPECT_EQ(title->soundButton->getPosition(), Vec2(60, 1136 - 65));

    driver.tap(centreOf(title->soundButton));
    // The fallback passed here is 1, so reading 0 proves that the tap stored the setting.
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::PlaySoundKey, 1), 0);
    EXPECT_NE(title->soundButton->getCurrentImage().find("button_sound_off.png"), std::string::npos);
    EXPECT_EQ(audio()->currentMusic(), "");

    driver.tap(centreOf(title->soundButton));
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::PlaySoundKey, 1), 1);
    EXPECT_NE(title->soundButton->getCurrentImage().find("button_sound_on.png"), std::string::npos);
    EXPECT_EQ(audio()->currentMusic(), SoundManager::TopBGM);
    // One start on entry and one when the sound came back on; switching it off adds none.
    EXPECT_EQ(audio()->callsNamed("playBackgroundMusic").size(), 2u);
}

TEST_F(TitleSceneTest, SoundOffAtTheStartShowsTheOffPicture) {
    // Has to be stored before the title opens, because this checks the first picture and music,
    // not a switch.
    UDManager::shareUDManager()->setDataInt(UDManager::PlaySoundKey, 0);
    TitleScene* title = openTitle();
    EXPECT_NE(title->soundButton->getCurrentImage().find("button_sound_off.png"), std::string::npos);
    EXPECT_EQ(audio()->currentMusic(), "");
}

TEST_F(TitleSceneTest, InfoButtonOpensThePrivacyPage) {
    TitleScene* title = openTitle();
    EXPECT_EQ(title->infoButton->getPosition(), Vec2(640 - 60, 1136 - 65));
    driver.tap(centreOf(title->infoButton));
    ASSERT_EQ(host->count("showGooglePlayStore"), 1u);
    EXPECT_EQ(HostBridge::toString(host->callsOf("showGooglePlayStore")[0].args[0]),
              NativeCodeLauncher::getInstance()->infoURL);
}

TEST_F(TitleSceneTest, BadgeShowsTheUnclaimedCountNextToTheRewardButton) {
    host->setResult("getUnclaimedAchievementCount", HostValue(int32_t{0}));
    TitleScene* title = openTitle();
    ASSERT_NE(title->rewardButton, nullptr);
    EXPECT_EQ(title->rewardButton->getPosition(), Vec2(150, 1136 - 65));
    EXPECT_FALSE(title->rewardBadge->isVisible());
    EXPECT_EQ(title->rewardBadge->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(title->rewardBadge->getScaleX(), 0.6f);

    host->setResult("getUnclaimedAchievementCount", HostValue(int32_t{4}));
    // Changing the host's answer does nothing on screen by itself; this call makes the title read
    // the count again and show the badge.
    title->updateRakutenPoint();
    EXPECT_TRUE(title->rewardBadge->isVisible());
    EXPECT_TRUE(title->rewardBadgeLabel->isVisible());
    EXPECT_EQ(title->rewardBadgeLabel->getString(), "4");
    const float w = title->rewardButton->getContentSize().width;
    // The badge follows the button's width: with a width of 100 its x would be 150 + 50 - 5 = 195.
    // Its y is 1071 + 20 = 1091.
    EXPECT_EQ(title->rewardBadge->getPosition(), Vec2(150 + w / 2 - 5, 1136 - 65 + 20));
}

TEST_F(TitleSceneTest, WithoutTheRewardFeatureThereIsNoRewardButtonAndNoBadgeUpdate) {
    GameManager::getInstance()->isRakutenReward = false;
    TitleScene* title = openTitle();
    EXPECT_EQ(title->rewardButton, nullptr);
    EXPECT_EQ(host->count("getUnclaimedAchievementCount"), 0u);
    // The badge is created even without the button, but with nothing to sit next to it is left
    // hidden at the origin.
    EXPECT_EQ(title->rewardBadge->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(title->rewardBadge->isVisible());
}

TEST_F(TitleSceneTest, OpenPopupTurnsStartAndSoundOffButNotInfoAndReward) {
    TitleScene* title = openTitle();
    driver.tap(centreOf(title->rewardButton));
    ASSERT_NE(title->rewardLayer, nullptr);
    EXPECT_TRUE(title->rewardLayer->isShown);
    EXPECT_EQ(title->rewardLayer->getLocalZOrder(), 6);
    EXPECT_EQ(title->rewardLayer->getName(), Common::rakutenLayerName);
    EXPECT_FALSE(title->startButton->isTouchEnabled());
    EXPECT_FALSE(title->soundButton->isTouchEnabled());
    EXPECT_TRUE(title->infoButton->isTouchEnabled());
    EXPECT_TRUE(title->rewardButton->isTouchEnabled());

    driver.tap(centreOf(title->startButton));  // outside the panel: closes the popup only
    // A pushed scene would only appear after a step, so without this one the check for no
    // difficulty select would pass for the wrong reason.
    driver.step();
    EXPECT_EQ(selectScreen(), nullptr) << "the start button ignored the touch";
    EXPECT_FALSE(title->rewardLayer->isShown);
    EXPECT_TRUE(title->startButton->isTouchEnabled());
    EXPECT_TRUE(title->soundButton->isTouchEnabled());

    // Opening again reuses the popup; its close button closes it.
    RakutenRewardLayer* popup = title->rewardLayer;
    driver.tap(centreOf(title->rewardButton));
    EXPECT_EQ(title->rewardLayer, popup);
    EXPECT_TRUE(popup->isShown);
    // Gives the popup time to open before one of its own buttons is tapped.
    driver.advance(0.4);
    driver.tap(centreOf(popup->closeButton));
    EXPECT_FALSE(popup->isShown);
    driver.step();
    EXPECT_TRUE(title->soundButton->isTouchEnabled());
    driver.tap(centreOf(title->startButton));
    driver.step();
    EXPECT_NE(selectScreen(), nullptr);
}

TEST_F(TitleSceneTest, PointsVideoThenRewardIsClaimedAndTheBadgeRefreshed) {
    GameManager::getInstance()->gameData.rakutenActionCode = "ACT-1";
    TitleScene* title = openTitle();
    // Tells the title that a video is ready; without it the same button only shows the network
    // message.
    host->fireIsloadedAdmobMovie(true);
    driver.tap(centreOf(title->rewardButton));
    driver.advance(0.4);
    driver.tap(centreOf(title->rewardLayer->firstButton));
    EXPECT_EQ(host->count("showAdmobMovie"), 1u);
    EXPECT_EQ(StageManager::getInstance()->movieType, 1);
    EXPECT_EQ(audio()->currentMusic(), "") << "the music stops for the video";

    // Entering the title has already read the count, so the refresh is measured against this
    // total.
    const size_t badgeReads = host->count("getUnclaimedAchievementCount");
    host->fireAddMovieReward();
    // The reward is claimed as soon as the host reports it, before the video is closed.
    ASSERT_EQ(host->count("getRakutenReward"), 1u);
    EXPECT_EQ(HostBridge::toString(host->callsOf("getRakutenReward")[0].args[0]), "ACT-1");
    EXPECT_EQ(host->count("getUnclaimedAchievementCount"), badgeReads + 1);
    host->fireCloseAdmobMovie();  // type 1: nothing is posted
    EXPECT_EQ(audio()->currentMusic(), "");
}

TEST_F(TitleSceneTest, PointsButtonWithoutAVideoShowsTheNetworkMessage) {
    TitleScene* title = openTitle();
    // Set to a known value, so the last check shows that a refused tap doesn't change it.
    StageManager::getInstance()->movieType = 0;
    driver.tap(centreOf(title->rewardButton));
    driver.advance(0.4);
    driver.tap(centreOf(title->rewardLayer->firstButton));
    ASSERT_FALSE(engine::MessageBox::history().empty());
    EXPECT_EQ(engine::MessageBox::history().back().message, "通信環境をご確認ください");
    EXPECT_EQ(StageManager::getInstance()->movieType, 0);
}

TEST_F(TitleSceneTest, RewardViewButtonOpensTheViewAtOnceWithoutAVideo) {
    TitleScene* title = openTitle();
    // Stands for a view video already watched: the button then goes straight to the view, and
    // opening it uses the flag up.
    GameManager::getInstance()->rakutenMovieRewarded = true;
    driver.tap(centreOf(title->rewardButton));
    driver.advance(0.4);
    driver.tap(centreOf(title->rewardLayer->secondButton));
    EXPECT_EQ(host->count("showRakutenRewardView"), 1u);
    EXPECT_FALSE(GameManager::getInstance()->rakutenMovieRewarded);
    EXPECT_EQ(host->count("showAdmobMovie") + host->count("showMaioMovie"), 0u);
}

TEST_F(TitleSceneTest, RewardedViewVideoOpensTheViewPointSevenSecondsAfterItCloses) {
    TitleScene* title = openTitle();
    host->fireChangedMaioStatus(true);
    driver.tap(centreOf(title->rewardButton));
    driver.advance(0.4);
    driver.tap(centreOf(title->rewardLayer->secondButton));
    EXPECT_EQ(host->count("showMaioMovie"), 1u);
    EXPECT_EQ(StageManager::getInstance()->movieType, 2);
    const size_t musicStarts = audio()->callsNamed("playBackgroundMusic").size();

    // For type 2 the reward only sets the flag. The view waits for the video to close.
    host->fireAddMovieReward();
    EXPECT_TRUE(GameManager::getInstance()->rakutenMovieRewarded);
    host->fireCloseAdmobMovie();  // posts "closeTitleMovieKey"
    EXPECT_EQ(audio()->callsNamed("playBackgroundMusic").size(), musicStarts + 1) << "title music again";
    // 0.65 s and then 0.75 s after closing, on either side of the 0.7 s delay.
    driver.advance(0.65);
    EXPECT_EQ(host->count("showRakutenRewardView"), 0u);
    driver.advance(0.1);
    EXPECT_EQ(host->count("showRakutenRewardView"), 1u);
    EXPECT_FALSE(GameManager::getInstance()->rakutenMovieRewarded);
}

TEST_F(TitleSceneTest, NotificationsWhileAwayAreNotHeard) {
    TitleScene* title = openTitle();
    driver.tap(centreOf(title->startButton));
    driver.step();
    ASSERT_NE(selectScreen(), nullptr);
    // With type 1 a listening title would claim the reward, so a count of zero means the
    // notification wasn't heard.
    StageManager::getInstance()->movieType = 1;
    host->fireAddMovieReward();
    EXPECT_EQ(host->count("getRakutenReward"), 0u);
}

TEST_F(TitleSceneTest, ScreenshotAfterThreeSeconds) {
    host->setResult("getUnclaimedAchievementCount", HostValue(int32_t{4}));
    openTitle();
    // The demo starts at 3 s, so the board is already in the picture.
    driver.advance(3.6);
    shoot("title_screen.png");
    runningTitle()->createRakutenLayer();
    driver.advance(0.5);
    shoot("title_reward_popup.png");
}

}  // namespace

namespace {

TEST_F(TitleSceneTest, TheMarksButtonPutsColourMarksOnTheDemoBoardAndKeepsTheChoice) {
    TitleScene* title = openTitle();
    ASSERT_NE(title->colorMarkButton, nullptr);
    // The marks button sits to the right of the reward button, or takes its place at 150 when
    // there is none.
    const float x = title->rewardButton ? 240.f : 150.f;
    EXPECT_EQ(title->colorMarkButton->getPosition(), Vec2(x, 1136 - 65));
    EXPECT_NE(title->colorMarkButton->getCurrentImage().find("button_marks_off.png"), std::string::npos);
    driver.advance(4.0);
    ASSERT_NE(title->titleStage, nullptr);
    // Counts the coloured blocks and those showing the mark of their own colour. Comparing the two
    // numbers works however far the demo has got, and a visible mark of the wrong colour isn't
    // counted.
    auto marked = [&] {
        int coloured = 0, withMark = 0;
        for (const auto& child : title->titleStage->getChildren()) {
            auto* b = dynamic_cast<Block*>(child.get());
            if (!b || b->cell.color == Enums::Empty) continue;
            ++coloured;
            withMark += b->markImage && b->markImage->isVisible() &&
                        b->markImage->getImageFile().find(ColorMarks::boardMarkImage(b->cell.color)) != std::string::npos;
        }
        return std::pair{coloured, withMark};
    };
    EXPECT_GT(marked().first, 0);
    EXPECT_EQ(marked().second, 0) << "off by default";

    driver.tap(centreOf(title->colorMarkButton));
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(ColorMarks::ColorMarkKey, 0), 1);
    EXPECT_NE(title->colorMarkButton->getCurrentImage().find("button_marks_on.png"), std::string::npos);
    EXPECT_EQ(marked().second, marked().first) << "the cells already filled get theirs at once";
    // Takes the run from about 1 s to 2.5 s. Filling begins at 1.5 s, so about five new cells are
    // added with the marks on.
    driver.advance(1.5);
    EXPECT_EQ(marked().second, marked().first) << "and the ones the demo fills next";
    shoot("marks_title_demo.png");

    driver.tap(centreOf(title->colorMarkButton));
    EXPECT_FALSE(ColorMarks::isOn());
    EXPECT_EQ(marked().second, 0);
}

}  // namespace

namespace {

// Decoded on first show, each logo picture would stall its frame: the splash has the
// renderer ready them while it waits, and every picture the animation shows is one of them.
TEST_F(TitleSceneTest, TheLogoPicturesAreReadyBeforeTheLogoShows) {
    auto renderer = engine::createOffscreenRenderer(450, 800);
    ASSERT_TRUE(renderer);
    // Must be set before the splash starts, because the splash asks this renderer to ready the
    // pictures.
    engine::Director::getInstance()->setRenderBackend(renderer.get());
    // Declared after the renderer and so destroyed before it: the Director lets go of the pointer
    // while the renderer still exists, even when an ASSERT leaves the test early.
    struct Detach {
        ~Detach() { engine::Director::getInstance()->setRenderBackend(nullptr); }
    } detach;
    serveDocument(shippedDocument().dump());
    SplashScene* splash = startSplash();
    ASSERT_TRUE(splash && settle(splash));
    const std::vector<std::string> pictures = TitleScene::logoPictures();
    // Also keeps an empty list from passing the checks below without testing anything.
    ASSERT_EQ(pictures.size(), size_t(TitleScene::logoFrameCount));
    // No frame has drawn the logo yet; only the splash's request can have readied them.
    EXPECT_TRUE(stepUntil([&] {
        for (const std::string& p : pictures)
            if (!renderer->hasPicture(p)) return false;
        return true;
    })) << "the logo pictures were not readied";
    // Null whether the splash is still running or the title is up without its logo; either way no
    // picture has been readied by being shown.
    ASSERT_EQ(runningTitle() ? runningTitle()->logo : nullptr, nullptr) << "the logo showed before the check";

    std::set<std::string> shown;
    // Stops once as many different pictures were seen as are listed; the limit of 400 steps ends
    // the loop if one never appears.
    for (int i = 0; i < 400 && shown.size() < pictures.size(); ++i) {
        driver.step();
        TitleScene* title = runningTitle();
        if (title && title->logo) shown.insert(title->logo->getImagePath());
    }
    // Comparing whole sets fails both for a listed picture that was never shown and for a shown
    // one that isn't listed.
    EXPECT_EQ(shown, std::set<std::string>(pictures.begin(), pictures.end()));
}

}  // namespace
