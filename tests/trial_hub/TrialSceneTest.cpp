/*
 * Drives the trial hub from its header to the offer shown after a stage, by calling
 * showResultLayer directly or by ending a ball game. The next button raises a counter in
 * TrialManager and replaces the hub scene, so hub pointers go stale and are fetched again through
 * hub_(). The counter outlives the scenes and decides when only the store is left to offer; going
 * back resets it.
 */
#include "TrialHubFixture.h"

#include <cstdio>
#include <string>

#include "TrialEndWord.h"
#include "kurvo/KurvoTileLayer.h"
#include "kurvo/TrialKurvoLayer.h"
#include "kurvo/TrialKurvoManager.h"
#include "tibbo/TrialTibboLayer.h"
#include "tibbo/TrialTibboManager.h"
#include "../support/GameTestEnvironment.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace trialhubtest {

using engine::Vec2;

TEST(TrialManager, CatalogueTextsByType) {
    TrialManager* m = TrialManager::getInstance();
    for (int type = 1; type <= 5; ++type) {
        EXPECT_FALSE(m->getGameTitleName(type).empty()) << type;
        EXPECT_FALSE(TrialManager::getAppExplainText(type).empty()) << type;
    }
    // Types just outside 1 to 5 and a negative one give empty texts, not a failure.
    for (int type : {0, 6, -1}) {
        EXPECT_EQ(m->getGameTitleName(type), "") << type;
        EXPECT_EQ(TrialManager::getAppExplainText(type), "") << type;
    }
    EXPECT_EQ(TrialManager::getAppExplainText(1), "一筆で全てのマスを埋めてください");
    EXPECT_NE(TrialManager::getAppExplainText(2), TrialManager::getAppExplainText(3));
    EXPECT_EQ(TrialManager::getAppExplainText(4), TrialManager::getAppExplainText(5));
    // The instruction follows the configured type.
    GameManager::getInstance()->gameData.trialGameType = 3;
    // The call without an argument takes its type from the game data set above, unlike the static
    // one, which is told the type.
    EXPECT_EQ(m->getAppExplainText(), "同じ色を繋げて全てのマスを埋めてください");
}

// Header of each type, and of types the catalogue does not know.
class TrialHeader : public TrialHubTest, public ::testing::WithParamInterface<int> {};

// Runs once for each type in the list below. An unknown type still gets a hub with labels and a
// back button, but neither an icon nor a game.
TEST_P(TrialHeader, ShowsTheTypesIconTitleAndInstruction) {
    const int type = GetParam();
    openHub(type);
    TrialScene* hub = hub_();
    const bool known = type >= 1 && type <= 5;
    ASSERT_TRUE(hub->titleLabel && hub->explanationLabel && hub->backButton);
    EXPECT_EQ(hub->titleLabel->getString(), TrialManager::getInstance()->getGameTitleName(type));
    EXPECT_EQ(hub->explanationLabel->getString(), TrialManager::getAppExplainText(type));
    // The screen is 640 by 1136, so the title stands at x = 240, 80 left of the middle.
    EXPECT_EQ(hub->titleLabel->getPosition().x, 640 / 2 - 80);
    EXPECT_EQ(hub->explanationLabel->getPosition().y, 1136 - 185);
    EXPECT_EQ(hub->backButton->getPosition().y, 1136 - 65);
    if (known) {
        ASSERT_TRUE(hub->iconImage);
        char icon[32];
        // "traial" is how the picture files are spelled; type 3 gives traial_3.png.
        std::snprintf(icon, sizeof icon, "traial_%d.png", type);
        EXPECT_NE(hub->iconImage->getImageFile().find(icon), std::string::npos);
        EXPECT_FLOAT_EQ(hub->iconImage->getScaleX(), 0.25f);
    } else {
        EXPECT_EQ(hub->iconImage, nullptr);
        EXPECT_EQ(hub->gameLayer, nullptr);
        EXPECT_EQ(hub->titleLabel->getString(), "");
    }
    // Only type 1 is checked for the tag and the drawing order of its game layer.
    if (type == 1) {
        ASSERT_NE(hub->gameLayer, nullptr);
        EXPECT_EQ(hub->getChildByTag(100001), hub->gameLayer);
        EXPECT_EQ(hub->gameLayer->getLocalZOrder(), 1);
    }
    EXPECT_EQ(hub->titleLabel->getFontSize(), 28.f);
    EXPECT_EQ(hub->explanationLabel->getTextColor().r, 0);
    // The ball games run in a screen with a physics world.
    engine::PhysicsWorld* world = engine::Director::getInstance()->getRunningScene()->getPhysicsWorld();
    // Compares presence with the hub's own rule, so a missing world and a needless one both fail.
    EXPECT_EQ(world != nullptr, TrialScene::usesPhysics(type));
    if (type == 5) {
        EXPECT_TRUE(engine::AnimationPackManager::getInstance()->isRegistered("effect_anime"));
    }
    // Nothing of the offer until a stage ends.
    EXPECT_EQ(hub->nextButton, nullptr);
    EXPECT_EQ(hub->nowPlayButton, nullptr);
    EXPECT_EQ(hub->storeButton, nullptr);
}

// Five known types, then 0 and 6 at the edges and -3 well outside.
INSTANTIATE_TEST_SUITE_P(Types, TrialHeader, ::testing::Values(0, 1, 2, 3, 4, 5, 6, -3));

TEST_F(TrialHubTest, EnteringABallGameTakesGravityAway) {
    // Builds the scene by hand instead of with openHub(), because gravity has to be changed
    // between creating the scene and entering it.
    for (int type : {4, 5}) {
        GameManager::getInstance()->gameData.trialGameType = type;
        auto scene = TrialScene::createScene();
        ASSERT_TRUE(scene && scene->getPhysicsWorld());
        // A clearly non-zero pull, so the zero found later must come from entering the scene and
        // not from a default.
        scene->getPhysicsWorld()->setGravity(Vec2(0, -980));
        engine::Director::getInstance()->runWithScene(scene.get());
        drv.step();
        EXPECT_EQ(scene->getPhysicsWorld()->getGravity().y, 0.f) << type;
        // Each round starts its scene with runWithScene, so the director is thrown away to give
        // the next type a fresh one.
        engine::Director::destroyInstance();
    }
}

TEST_F(TrialHubTest, OfferIsMadeOnceAndOpensTheStorePage) {
    openHub(1);
    TrialScene* hub = hub_();
    hub->showResultLayer(true);
    ASSERT_TRUE(hub->nextButton && hub->nowPlayButton && hub->storeButton);
    // Kept to show later that the second call left the same button in place instead of making
    // another.
    engine::Button* next = hub->nextButton;
    // 1136 / 2 is 568, so the three buttons stand at 768, 568 and 368.
    EXPECT_EQ(next->getPosition().y, 1136 / 2 + 200);
    EXPECT_EQ(hub->nowPlayButton->getPosition().y, 1136 / 2);
    EXPECT_EQ(hub->storeButton->getPosition().y, 1136 / 2 - 200);
    EXPECT_EQ(next->getLocalZOrder(), 3);
    // Counted with the offer up; the checks below compare against this number.
    const size_t children = hub->getChildren().size();

    // A second finished call while the offer is up adds nothing.
    hub->showResultLayer(true);
    EXPECT_EQ(hub->nextButton, next);
    EXPECT_EQ(hub->getChildren().size(), children);

    drv.tap(hub->nowPlayButton->getPosition());
    drv.tap(hub->storeButton->getPosition());
    drv.step();
    const auto calls = host->callsOf("showGooglePlayStore");
    // Both buttons lead to the same page, so two taps make two calls to the host with the address
    // set by the fixture.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, HostArgs{std::string("https://store.example/app")});
    // The store page leaves the hub and its counter as they were.
    EXPECT_EQ(hub_(), hub);
    EXPECT_EQ(count(), 0);

    hub->showResultLayer(false);
    EXPECT_EQ(hub->nextButton, nullptr);
    // Taking the offer back removes its three buttons and nothing else.
    EXPECT_EQ(hub->getChildren().size(), children - 3);
}

TEST_F(TrialHubTest, SevenStagesThenOnlyTheStore) {
    openHub(1);
    // The first stage needs no press, so six presses lead to the seventh and last one.
    for (int press = 1; press <= 6; ++press) {
        // Fetched anew in each round, because the press at the end of the round before replaced
        // the scene.
        TrialScene* hub = hub_();
        ASSERT_NE(hub, nullptr);
        hub->showResultLayer(true);
        ASSERT_TRUE(hub->nextButton);
        EXPECT_TRUE(hub->nextButton->isVisible()) << press;
        EXPECT_EQ(hub->trialOverLabel, nullptr);
        drv.tap(hub->nextButton->getPosition());
        drv.step();
        EXPECT_EQ(count(), press);
        // The old pointer is only compared here, not followed.
        EXPECT_NE(hub_(), hub) << "a new scene for every stage";
        // Still the one hub over the screen that entered it.
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    }
    // The counter is now 6, and the seventh stage gets a different offer: no next button, and a
    // label in place of the instruction.
    TrialScene* hub = hub_();
    hub->showResultLayer(true);
    ASSERT_TRUE(hub->nextButton && hub->nowPlayButton && hub->storeButton && hub->trialOverLabel);
    EXPECT_FALSE(hub->nextButton->isVisible());
    EXPECT_FALSE(hub->explanationLabel->isVisible());
    EXPECT_EQ(hub->trialOverLabel->getString(), "続きはアプリで！");
    // The label stands at 568 + 250 = 818, and the two buttons left move to 668 and 468.
    EXPECT_EQ(hub->trialOverLabel->getPosition().y, 1136 / 2 + 250);
    EXPECT_EQ(hub->nowPlayButton->getPosition().y, 1136 / 2 + 100);
    EXPECT_EQ(hub->storeButton->getPosition().y, 1136 / 2 - 100);
    // The hidden next button no longer answers.
    drv.tap(Vec2(320, 1136 / 2 + 200));
    drv.step();
    // The tap went to (320, 768), where the next button is. The same hub and an unchanged counter
    // show that being hidden also stops it from being pressed.
    EXPECT_EQ(hub_(), hub);
    EXPECT_EQ(count(), 6);
    // Asked again: still one label.
    const size_t children = hub->getChildren().size();
    hub->showResultLayer(true);
    EXPECT_EQ(hub->getChildren().size(), children);
    testsupport::GameTestEnvironment::shoot("trial_hub_over.png");
}

TEST_F(TrialHubTest, BackPopsTheHubAndResetsTheCounter) {
    openHub(1);
    // hub_() is called separately for each step, since every press brings a new scene.
    for (int i = 0; i < 3; ++i) {
        hub_()->showResultLayer(true);
        drv.tap(hub_()->nextButton->getPosition());
        drv.step();
    }
    // Makes sure there is something to reset before the back button is tried.
    ASSERT_EQ(count(), 3);
    drv.tap(hub_()->backButton->getPosition());
    drv.step();
    EXPECT_EQ(count(), 0);
    // Leaving after several stages takes a single pop, since the stages replaced each other. The
    // base scene is running again and is the only one left.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base.get());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);

    // The next visit again gets its seven stages.
    auto again = TrialScene::createScene();
    engine::Director::getInstance()->pushScene(again.get());
    drv.step();
    hub_()->showResultLayer(true);
    // With the counter back at 0 the next button shows; had the 3 been kept, the visit would end
    // early.
    EXPECT_TRUE(hub_()->nextButton->isVisible());
    EXPECT_EQ(hub_()->trialOverLabel, nullptr);
}

TEST_F(TrialHubTest, TrialButtonShowsTheConfiguredGameAndReportsTaps) {
    // The type is set before the button is created, because its icon and title depend on it.
    GameManager::getInstance()->gameData.trialGameType = 3;
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene.get());
    auto button = TrialButton::create();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->iconImage && button->titleLabel);
    EXPECT_NE(button->iconImage->getImageFile().find("traial_3.png"), std::string::npos);
    EXPECT_EQ(button->titleLabel->getString(), TrialManager::getInstance()->getGameTitleName(3));
    EXPECT_EQ(button->iconImage->getPosition().x, 100);
    EXPECT_EQ(button->titleLabel->getPosition().x, button->getContentSize().width / 2 - 50);
    int taps = 0;
    // The counter is captured by reference and must outlive the button's use of the callback,
    // which it does within this test.
    button->tappedCallback = [&taps] { ++taps; };
    button->setPosition(320, 568);
    scene->addChild(button.get());
    drv.step();
    // The tap goes to the same point the button was moved to, the middle of the screen.
    drv.tap(Vec2(320, 568));
    drv.step();
    EXPECT_EQ(taps, 1);
}

}  // namespace trialhubtest

namespace trialhubtest {

// The ball games end on a dimmed field with one word, and the offer that follows ignores
// the finger still down from the last shot.
TEST_F(TrialHubTest, BallGamesSayHowTheyEndedAndTheOfferWaitsForTheLastTouch) {
    // One way for a game to end: the type, whether it was cleared, and the name of the picture to
    // save.
    struct Case {
        int type;
        bool clear;
        const char* shot;
    };
    for (const Case c : {Case{4, false, "trial_tibbo_game_over.png"}, Case{4, true, "trial_tibbo_clear.png"},
                         Case{5, false, "trial_kurvo_game_over.png"}, Case{5, true, "trial_kurvo_clear.png"}}) {
        SCOPED_TRACE(c.shot);
        openHub(c.type);
        TrialScene* hub = hub_();
        ASSERT_NE(hub->gameLayer, nullptr);
        // Where the next button will appear, (320, 768). The finger goes down there before the
        // button exists, so a careless offer would take its release for a press.
        const Vec2 next(320, 1136 / 2 + 200);
        drv.touchBegan(next);  // the last shot's finger
        // The two games reach their end in different ways: the cast tells type 5 from type 4.
        if (auto* kurvo = dynamic_cast<TrialKurvoLayer*>(hub->gameLayer)) {
            // An empty tile layer means cleared and the flag means lost; finished() is then called
            // to act on whichever holds.
            if (c.clear)
                kurvo->tileLayer->removeAllChildren();
            else
                TrialKurvoManager::getInstance()->isGameOver = true;
            kurvo->finished();
        } else {
            auto* tibbo = dynamic_cast<TrialTibboLayer*>(hub->gameLayer);
            ASSERT_NE(tibbo, nullptr);
            // Here one flag tells both endings apart, so it is set either way before the play is
            // ended.
            TrialTibboManager::getInstance()->isGameOver = !c.clear;
            tibbo->endPlay();
        }
        drv.advance(0.5);
        engine::Node* word = hub->gameLayer->getChildByName(TrialEndWord::nodeName);
        ASSERT_NE(word, nullptr);
        bool saysIt = false;
        // Parts without a label are passed over, and the last label found decides. It must match
        // the word of this ending, so a mixed-up word fails.
        for (const auto& part : word->getChildren())
            if (engine::Label* face = TrialEndWord::faceOf(part.get()))
                saysIt = face->getString() == (c.clear ? TrialEndWord::clearWord : TrialEndWord::gameOverWord);
        EXPECT_TRUE(saysIt);
        EXPECT_EQ(hub->nextButton, nullptr) << "the word comes before the offer";
        testsupport::GameTestEnvironment::shoot(c.shot);
        // With the 0.5 s above this makes 2 s, by which time the word has had its turn and the
        // offer is up.
        drv.advance(1.5);
        ASSERT_NE(hub->nextButton, nullptr);
        // The finger is still down, so the button is shown but takes no touches yet.
        EXPECT_FALSE(hub->nextButton->isTouchEnabled());
        // Lifting the old finger must not count as a press, but it is what makes the button ready
        // for the fresh tap below.
        drv.touchEnded(next);
        drv.step();
        EXPECT_EQ(count(), 0) << "the old touch pressed nothing";
        ASSERT_EQ(hub_(), hub);
        EXPECT_TRUE(hub->nextButton->isTouchEnabled());
        drv.tap(next);
        drv.step();
        EXPECT_EQ(count(), 1);
        // openHub() starts its base scene with runWithScene, so the next case needs a new
        // director. The counter was raised by the tap and is set back too, so each case begins
        // with its first stage.
        engine::Director::destroyInstance();
        TrialManager::getInstance()->nextStageCount = 0;
    }
}

}  // namespace trialhubtest
