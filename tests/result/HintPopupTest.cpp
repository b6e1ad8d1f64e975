// The hint offer on the game screen: its pieces by text language, watching with a ready
// video (the hint comes after the reward event), without one (the host's message), and
// declining.
#include <gtest/gtest.h>

#include "Block.h"
#include "HintPopupLayer.h"
#include "MainGameLayer.h"
#include "ResultFixture.h"
#include "Stage.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace resulttest;

namespace {

// Drives the hint offer by real taps and a stepped clock, and reads the outcome from the recording
// host, the audio backend and the hint count. Apart from the language test, which builds the layer
// on its own, the tests start with openOffer(), which fills screen; popup() and expectTopButtons()
// dereference that pointer, so they work only afterwards. A popup leaves some time after its last
// tap or event, so the tests advance the clock before they expect popup() to return null.
class HintPopupTest : public ResultTest {
protected:
    // Clears the host's records after the game screen is up, so the tracking lists compared later
    // hold only what the hint button caused. A null result means that the screen or the popup did
    // not open, and callers must stop on it.
    HintPopupLayer* openOffer() {
        screen = openGame(Enums::Easy, 2);
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        host->clear();
        tap(screen->hintButton);
        return popup();
    }
    HintPopupLayer* popup() const { return screen->getChildByName<HintPopupLayer>(Common::moviLayerName); }
    void expectTopButtons(bool enabled) {
        for (engine::Button* b : {screen->backButton, screen->retryButton, screen->hintButton})
            EXPECT_EQ(b->isTouchEnabled(), enabled);
    }
    MainGameScene* screen = nullptr;
};

TEST_F(HintPopupTest, OpensNamedOverTheScreenWithTheButtonsOff) {
    HintPopupLayer* p = openOffer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), 3);
    EXPECT_EQ(screensTracked(), std::vector<std::string>{"タイムオーバー画面"});
    EXPECT_EQ(trackedActions(), std::vector<std::string>{"ヒントポップアップ表示"});
    expectTopButtons(false);
    // Fades in as a whole.
    EXPECT_EQ(p->getOpacity(), 0);
    // Half a second has to cover the whole fade; the other tests wait as long before they tap.
    driver.advance(0.5);
    EXPECT_EQ(p->getOpacity(), 255);

    ASSERT_NE(p->popupPanel, nullptr);
    EXPECT_EQ(p->popupPanel->getImageFile(), "popup_bg.png");
    EXPECT_EQ(p->popupPanel->getPosition(), Vec2(320, 568));
    // The buttons and the label are placed in the panel's own coordinates, so the expected
    // positions come from its measured size and follow a change of picture.
    const engine::Size panel = p->popupPanel->getContentSize();
    EXPECT_EQ(p->noButton->getParent(), p->popupPanel);
    EXPECT_EQ(p->noButton->getPosition(), Vec2(panel.width - 150, panel.height / 2 - 70));
    EXPECT_EQ(p->watchButton->getPosition(), Vec2(150, panel.height / 2 - 70));
    ASSERT_NE(p->offerLabel, nullptr);
    EXPECT_EQ(p->offerLabel->getPosition(), Vec2(panel.width / 2, panel.height - 100));
    EXPECT_EQ(p->offerLabel->getTextColor(), engine::Color4B(Common::originalBrownColor));
}

TEST_F(HintPopupTest, TextsAndPicturesByLanguage) {
    struct Case {
        int language;
        const char* text;
        float size;
        const char* no;
        const char* watch;
    } cases[] = {
        {0, "動画を見ると\nヒントが見れるチャンス !!", 30, "button_movie_no_off.png", "button_movie_yes_off.png"},
        {1, "동영상을 보고 힌트를 얻겠습니까 ?", 25, "button_no_off_en.png", "button_watch_off_en.png"},
        {2, "Watch the video and get a hint?", 30, "button_no_off_en.png", "button_watch_off_en.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language has to be set before create(), because texts, sizes and pictures are
        // checked straight afterwards, with no frame in between.
        stages()->language = c.language;
        auto p = HintPopupLayer::create();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getName(), Common::moviLayerName);
        EXPECT_EQ(p->offerLabel->getString(), c.text);
        EXPECT_EQ(p->offerLabel->getFontSize(), c.size);
        EXPECT_EQ(p->noButton->getCurrentImage(), c.no);
        EXPECT_EQ(p->watchButton->getCurrentImage(), c.watch);
    }
}

TEST_F(HintPopupTest, WatchingAReadyVideoGrantsAHintAfterTheReward) {
    host->fireIsloadedAdmobMovie(true);
    HintPopupLayer* p = openOffer();
    ASSERT_NE(p, nullptr);
    // Keeps the layer alive after it leaves the screen, since getParent() is still read from it at
    // the end.
    engine::RefPtr<HintPopupLayer> keep(p);
    driver.advance(0.5);
    // A value other than the start value 0, so that the 0 expected after the tap proves that
    // watching sets it.
    stages()->movieType = 2;
    tap(p->watchButton);
    EXPECT_EQ(host->count("showAdmobMovie"), 1u);
    EXPECT_EQ(stages()->movieType, 0);
    EXPECT_EQ(musicPlaying(), "");
    expectTopButtons(true);
    EXPECT_EQ(popup(), p);  // stays up while the video plays

    host->fireAddMovieReward();
    // Brackets the delay between reward and hint: nothing is spent at 0.45 s, and by 0.55 s the
    // count has gone from 2 to 1.
    driver.advance(0.45);
    EXPECT_EQ(game()->remainingHintCount, 2);
    driver.advance(0.1);
    EXPECT_EQ(game()->remainingHintCount, 1);
    EXPECT_EQ(screen->hintCountLabel->getString(), "1");
    // The first hint's cells of the map now show their colour.
    size_t hintCells = 0;
    for (Block* b : screen->mainGameLayer->stage->getAllBlocks())
        if (b->hintImage && b->hintImage->isVisible()) {
            ++hintCells;
            EXPECT_EQ(b->hintType, Enums::HintType(2));
        }
    // Without this count the loop would also pass if no cell showed a hint at all.
    EXPECT_GT(hintCells, 0u);

    // Closing the video, not the reward, brings the music back and lets the popup go.
    host->fireCloseAdmobMovie();
    EXPECT_EQ(musicPlaying(), "bgm_top.mp3");
    EXPECT_EQ(trackedActions().back(), "動画視聴成功");
    driver.advance(0.6);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(p->getParent(), nullptr);
    expectTopButtons(true);
}

TEST_F(HintPopupTest, WithoutAVideoTheHostsMessageShowsAndNoHintComes) {
    HintPopupLayer* p = openOffer();
    ASSERT_NE(p, nullptr);
    driver.advance(0.5);
    // SetUp left both networks' ready flags false, so this tap leads to the message instead of a
    // video.
    tap(p->watchButton);
    EXPECT_EQ(host->count("showAdmobMovie") + host->count("showMaioMovie"), 0u);
    ASSERT_EQ(engine::MessageBox::history().size(), 1u);
    EXPECT_EQ(engine::MessageBox::history()[0].message, "通信環境をご確認ください");
    EXPECT_EQ(trackedActions().back(), "動画視聴失敗");
    engine::MessageBox::pressOk();
    driver.advance(0.6);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(game()->remainingHintCount, 2);
    EXPECT_EQ(screen->hintCountLabel->getString(), "2");
    expectTopButtons(true);
}

TEST_F(HintPopupTest, DecliningClosesThePopupAndItsButtonsWithIt) {
    HintPopupLayer* p = openOffer();
    ASSERT_NE(p, nullptr);
    driver.advance(0.5);
    // Taken while the popup still stands, because the button cannot be asked for its place once it
    // is gone.
    const Vec2 watchAt = centreOf(p->watchButton);
    const size_t buttonSounds = effectCount(SoundManager::ButtonSE);
    tap(p->noButton);
    EXPECT_EQ(effectCount(SoundManager::ButtonSE), buttonSounds + 1);
    expectTopButtons(true);
    driver.advance(0.6);
    EXPECT_EQ(popup(), nullptr);
    // Where the watch button was, nothing answers any more.
    host->fireIsloadedAdmobMovie(true);
    // A video is ready by now, so a watch button that still took touches would show up as a call
    // to the host.
    driver.tap(watchAt);
    EXPECT_EQ(host->count("showAdmobMovie"), 0u);
    EXPECT_EQ(game()->remainingHintCount, 2);
}

TEST_F(HintPopupTest, Screenshot) {
    HintPopupLayer* p = openOffer();
    ASSERT_NE(p, nullptr);
    driver.advance(0.6);
    shoot("result_hint_offer.png");
}

}  // namespace
