// Drawing only what changed must give the very pixels of a full redraw: two off-screen
// renderers are fed the same draw lists frame by frame, one redrawing only the damaged
// rectangles and one redrawing everything, over the title's demo, a board being played,
// the clear screen's animation, a ball game and cross-fades, and their frames are compared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Block.h"
#include "MainGameLayer.h"
#include "SelectDifficultScene.h"
#include "SplashScene.h"
#include "Stage.h"
#include "StageManager.h"
#include "TitleScene.h"
#include "TrialManager.h"
#include "TrialScene.h"
#include "engine/scene/TransitionScene.h"
#include "engine_render/PngImage.h"
#include "result/ResultFixture.h"

using namespace resulttest;

namespace {

constexpr int kW = 450, kH = 800;

// Draws every frame twice, partially and whole; compares the two pictures on request.
class TwinRenderer : public engine::RenderBackend {
public:
    TwinRenderer() : partial_(engine::createOffscreenRenderer(kW, kH)), whole_(engine::createOffscreenRenderer(kW, kH)) {
        whole_->setPartialRedraw(false);
    }
    void render(const engine::RenderQueue& q) override {
        partial_->render(q);
        whole_->render(q);
        const long a = partial_->lastDrawnArea();
        if (a == 0) ++still;
        else if (a < long(kW) * kH) ++partly;
    }
    bool saveScreenshot(const std::string& p) override { return whole_->saveScreenshot(p); }

    // Empty when the last frames are the same, else where they first differ.
    std::string difference(const std::string& dir) {
        const std::string a = dir + "/partial.png", b = dir + "/whole.png";
        if (!partial_->saveScreenshot(a) || !whole_->saveScreenshot(b)) return "no screenshot";
        const testpng::Image pa = testpng::read(a), pb = testpng::read(b);
        if (!pa.ok() || !pb.ok() || pa.width != pb.width || pa.height != pb.height) return "unreadable screenshots";
        for (int y = 0; y < pa.height; ++y)
            for (int x = 0; x < pa.width; ++x)
                if (pa.at(x, y) != pb.at(x, y)) {
                    const auto p = pa.at(x, y), q = pb.at(x, y);
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") partial " +
                           std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + " whole " +
                           std::to_string(q[0]) + "," + std::to_string(q[1]) + "," + std::to_string(q[2]);
                }
        return {};
    }
    int still = 0, partly = 0;

private:
    std::unique_ptr<engine::RenderBackend> partial_, whole_;
};

class PartialRedraw : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        engine::Director* d = engine::Director::getInstance();
        d->getView()->setFrameSize(engine::Size(kW, kH));
        Common::WinSize = d->getVisibleSize();
        twin = std::make_unique<TwinRenderer>();
        d->setRenderBackend(twin.get());
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        twin.reset();
        ResultTest::TearDown();
    }
    // Steps `frames` frames, `touch` called before each; compares every `every`th frame.
    void play(int frames, const std::function<void(int)>& touch = {}, int every = 4) {
        for (int i = 0; i < frames; ++i) {
            if (touch) touch(i);
            driver.step();
            if (i % every == every - 1 || i == frames - 1) {
                const std::string diff = twin->difference(dir);
                ASSERT_TRUE(diff.empty()) << "frame " << i << ": " << diff;
            }
        }
    }
    std::unique_ptr<TwinRenderer> twin;
};

TEST_F(PartialRedraw, TitleDemo) {
    auto scene = TitleScene::createScene();
    ASSERT_TRUE(scene);
    engine::Director::getInstance()->runWithScene(scene.get());
    play(240);
    EXPECT_GT(twin->partly, 0);  // the demo moves part of the screen
}

TEST_F(PartialRedraw, BoardBeingPlayedAndItsClearScreen) {
    MainGameScene* game = openGame(Enums::Easy, 1);
    ASSERT_NE(game, nullptr);
    std::vector<Vec2> cells;
    for (const auto& tile : stages()->allTiles) {
        auto blocks = game->mainGameLayer->stage->getBlocks(tile.point);
        if (!blocks.empty()) cells.push_back(blocks[0]->getParent()->convertToWorldSpace(blocks[0]->getPosition()));
    }
    ASSERT_FALSE(cells.empty());
    // A finger on a cell every few frames, then the board left alone.
    play(static_cast<int>(cells.size()) * 6 + 60, [&](int i) {
        if (i % 6 == 0 && static_cast<size_t>(i / 6) < cells.size()) driver.tap(cells[static_cast<size_t>(i / 6)]);
    });
    EXPECT_GT(twin->partly, 0);
    EXPECT_GT(twin->still, 0);  // a board at rest draws nothing

    game->showResultLayer();
    play(90);
    driver.tap({320, 700});
    play(150);
}

static bool fading() {
    return dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

// Every frame of a fade and of the screen after it: the splash into the title (whose logo
// starts as the fade ends), and the title with its demo moving into the difficulty select.
TEST_F(PartialRedraw, CrossFades) {
    engine::Director* d = engine::Director::getInstance();
    SplashScene::setConfigurationURL("file://" +
                                     engine::FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName));
    auto splash = SplashScene::createScene();
    ASSERT_TRUE(splash);
    d->runWithScene(splash.get());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fading() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        play(1);
    }
    SplashScene::setConfigurationURLSource({});
    ASSERT_TRUE(fading()) << "the splash fades into the title";
    play(60, {}, 1);
    EXPECT_FALSE(fading());
    ASSERT_NE(runningScreen<TitleScene>(), nullptr);

    play(360);  // the demo is under way
    auto select = SelectDifficultScene::createScene();
    ASSERT_TRUE(select);
    d->pushScene(engine::TransitionScene::create(0.5f, select.get()).get());
    play(1);
    EXPECT_TRUE(fading());
    play(60, {}, 1);
    EXPECT_FALSE(fading());
    EXPECT_NE(runningScreen<SelectDifficultScene>(), nullptr);
}

TEST_F(PartialRedraw, BallGame) {
    GameManager::getInstance()->gameData.trialGameType = 4;
    TrialManager::getInstance()->nextStageCount = 0;
    below = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(below.get());
    driver.step();
    auto hub = TrialScene::createScene();
    ASSERT_TRUE(hub);
    engine::Director::getInstance()->pushScene(hub.get());
    play(60);
    // A drag down and to the left aims up and to the right; releasing launches the balls.
    play(240, [&](int i) {
        if (i == 0) driver.touchBegan({320, 700});
        if (i > 0 && i < 10) driver.touchMoved({320.f - i * 4.f, 700.f - i * 12.f});
        if (i == 10) driver.touchEnded({280, 580});
    });
}

}  // namespace
