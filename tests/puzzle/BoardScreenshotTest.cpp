// Renders half-filled boards of the game screen to PNG files in the build tree
// (screenshots/), for looking at: bands must join the cells of each path.
#include <gtest/gtest.h>

#include "support/GameTestEnvironment.h"

#include <filesystem>

#include "Block.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "PuzzleTestSupport.h"
#include "Stage.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

using namespace puzzletest;
using engine::Vec2;

namespace {

class BoardScreenshotTest : public PuzzleTest {
protected:
    // Opens the stage, fills the first `fraction` of every solution path by taps, lets the
    // fill animations finish and writes the frame.
    void shoot(int mode, int stageNumber, const Solution& solution, double fraction, const std::string& file) {
        model()->loadStageCSV();
        auto scene = MainGameScene::createSceneForStage(mode, stageNumber);
        ASSERT_TRUE(scene);
        engine::Director::getInstance()->runWithScene(scene.get());
        engine::HeadlessDriver driver;
        driver.step();
        Stage* stage = nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* s = dynamic_cast<MainGameScene*>(child.get())) stage = s->mainGameLayer->stage;
        ASSERT_NE(stage, nullptr);
        size_t filled = solution.paths.size();
        for (const auto& path : solution.paths) {
            const size_t upTo = static_cast<size_t>(static_cast<double>(path.size()) * fraction);
            for (size_t k = 0; k < upTo; ++k) {
                driver.tap(stage->getBlocks(path[k])[0]->getPosition());
                if (k > 0) ++filled;
            }
        }
        driver.advance(1.0);
        EXPECT_EQ(model()->getSelectedTileCount(),
                  std::to_string(filled) + "/" + std::to_string(model()->allTiles.size()));
        // Every extended path has one band piece per step.
        for (Enums::ColorType c : model()->colorOrder)
            EXPECT_EQ(stage->getLineLayer(c)->getChildrenCount(), model()->getPath(c).size() - 1);

        testsupport::GameTestEnvironment::shoot(file);
    }
};

TEST_F(BoardScreenshotTest, HalfFilledSevenByNine) {
    writeStageFile("stage_6_136.plist", stageFileOf(sevenByNine()));
    shoot(Enums::God, 136, sevenByNine(), 0.5, "puzzle_half_filled_7x9.png");
}

TEST_F(BoardScreenshotTest, HalfFilledHandMadeFiveByFive) {
    shoot(Enums::Easy, 2, fiveByFive(true), 0.6, "puzzle_half_filled_5x5.png");
}

}  // namespace
