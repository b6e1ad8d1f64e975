// One touch on the largest board (7 x 9, 63 cells, three colours), through the game
// screen's place handler: the touch rule, the band redraw, the block refresh, the fill
// counter and the clear test. Times are per touch, in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "Stage.h"
#include "StageManager.h"
#include "Block.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/PlistIO.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

using engine::Vec2;

namespace {

struct Board {
    engine::RefPtr<engine::Scene> scene;
    Stage* stage = nullptr;
    std::vector<std::vector<Vec2>> paths;
};

// Three snakes of three rows each cover the 7 x 9 base map.
std::vector<std::vector<Vec2>> snakes() {
    std::vector<std::vector<Vec2>> paths;
    for (int band = 0; band < 3; ++band) {
        std::vector<Vec2> path;
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 7; ++i)
                path.push_back(Vec2(static_cast<float>(r % 2 == 0 ? i : 6 - i), static_cast<float>(band * 3 + r)));
        paths.push_back(path);
    }
    return paths;
}

Board& board() {
    static Board b = [] {
        Board out;
        char pattern[] = "/tmp/tessra-touch-bench-XXXXXX";
        const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        engine::Log::setQuiet(true);
        engine::UserDefault::setDirectory(dir);
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(TESSRA_RESOURCES);
        std::vector<std::string> search = {dir};
        for (const auto& p : AppDelegate::searchPaths()) search.push_back(p);
        fu->setSearchPaths(search);
        fu->setWritablePath(dir + "/writable");

        // A table whose every row is the 7 x 9 board, and God stage 136 on it.
        std::string table =
            "widthCount,heightCount,spaceCount_mini,spaceCount_max,useColorCount_1,useColorCount_2,useColorCount_3\n";
        for (int i = 0; i < 28; ++i) table += "7,9,0,0,0,0,1\n";
        fu->writeStringToFile(table, dir + "/Tessra_stage.csv");
        out.paths = snakes();
        engine::ValueMap root;
        root["allColorCount"] = static_cast<int>(out.paths.size());
        for (size_t c = 0; c < out.paths.size(); ++c) {
            root["colorCount_" + std::to_string(c + 1)] = static_cast<int>(out.paths[c].size());
            for (size_t k = 0; k < out.paths[c].size(); ++k) {
                engine::ValueMap cell;
                cell["x"] = static_cast<int>(out.paths[c][k].x);
                cell["y"] = static_cast<int>(out.paths[c][k].y);
                root["color_" + std::to_string(c + 1) + "_" + std::to_string(k + 1)] = cell;
            }
        }
        root["spaceCount"] = 0;
        engine::PlistIO::writeFile(root, dir + "/stage_6_136.plist");
        fu->purgeCachedEntries();

        Common::WinSize = engine::Director::getInstance()->getVisibleSize();
        StageManager::getInstance()->loadStageCSV();
        out.scene = MainGameScene::createSceneForStage(Enums::God, 136);
        engine::Director::getInstance()->runWithScene(out.scene.get());
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        for (const auto& child : out.scene->getChildren())
            if (auto* s = dynamic_cast<MainGameScene*>(child.get())) out.stage = s->mainGameLayer->stage;
        return out;
    }();
    return b;
}

Vec2 at(Stage* stage, const Vec2& cell) { return stage->getBlocks(cell)[0]->getPosition(); }

// Touching the empty cell after the head: the path grows by one.
void BM_TouchExtend(benchmark::State& state) {
    Board& b = board();
    if (!b.stage || StageManager::getInstance()->allTiles.size() != 63) {
        state.SkipWithError("the 7 x 9 board did not build");
        return;
    }
    const auto& path = b.paths[0];
    size_t next = 1;
    for (auto _ : state) {
        b.stage->checkTouchPaner(at(b.stage, path[next]));
        if (++next == path.size() - 1) {  // keep the board from filling: cut back, untimed
            state.PauseTiming();
            b.stage->checkTouchPaner(at(b.stage, path[0]));
            engine::AutoreleasePool::drain();
            next = 1;
            state.ResumeTiming();
        }
    }
    state.SetLabel("7x9, 63 cells");
}
BENCHMARK(BM_TouchExtend)->Unit(benchmark::kMicrosecond);

// Touching the start panel of a 20-cell path: 19 cells go back to empty, every block refreshes.
void BM_TouchCutBack(benchmark::State& state) {
    Board& b = board();
    if (!b.stage || StageManager::getInstance()->allTiles.size() != 63) {
        state.SkipWithError("the 7 x 9 board did not build");
        return;
    }
    const auto& path = b.paths[1];
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 1; k < 20; ++k) b.stage->checkTouchPaner(at(b.stage, path[k]));
        engine::AutoreleasePool::drain();
        state.ResumeTiming();
        b.stage->checkTouchPaner(at(b.stage, path[0]));
    }
    state.SetLabel("7x9, 19 cells cut");
}
BENCHMARK(BM_TouchCutBack)->Unit(benchmark::kMicrosecond);

}  // namespace
