/*
 * Turns hand-written solutions into the key/value form of a stage file and isolates tests from
 * each other. A solution goes from fiveByFive() or a test's own paths through stageFileOf() and
 * writeStageFile() into a folder searched before the shipped data, where the game's loader finds
 * it. The singletons outlive a single test, so SetUp() must point them at a new folder and reset
 * them before a test body runs. EventRecorder hooks into the dispatcher of the current Director,
 * so it has to be built inside a running test.
 */
#pragma once
// Shared set-up of the puzzle tests: the generated resources behind a fixture folder,
// a fresh store and writable folder per test, the game singletons back at their start
// values, stage files written from a known solution, and a recorder of the board events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "StageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/PlistIO.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace puzzletest {

using engine::Vec2;

// One solution: a path per colour group (start panel first) and the holes.
struct Solution {
    std::vector<std::vector<Vec2>> paths;
    std::vector<Vec2> holes;
    // Counts path cells only, so holes come on top: the 5 x 5 board gives 24 here and its one hole
    // makes 25.
    size_t cellCount() const {
        size_t n = 0;
        for (const auto& p : paths) n += p.size();
        return n;
    }
};

// The 5 x 5 board of the fixtures stage_1_2.tmx and stage_1_73.plist: hole (4, 4).
inline Solution fiveByFive(bool threeGroups) {
    // Both variants cover the same 24 cells. With three groups the lengths are 10, 10 and 4; with
    // two, the last two snakes join into one of 14, which works because (0, 3) and (0, 4) are
    // neighbours.
    Solution s;
    s.paths.push_back({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    if (threeGroups) {
        s.paths.push_back({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}});
        s.paths.push_back({{0, 4}, {1, 4}, {2, 4}, {3, 4}});
    } else {
        s.paths.push_back({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3},
                           {0, 4}, {1, 4}, {2, 4}, {3, 4}});
    }
    s.holes = {{4, 4}};
    return s;
}

// The whole 7 x 9 base map as three snakes of three rows each.
inline Solution sevenByNine() {
    // Gives three paths of 21 cells, 63 in all, and leaves the hole list empty.
    Solution s;
    for (int band = 0; band < 3; ++band) {
        std::vector<Vec2> path;
        for (int r = 0; r < 3; ++r) {
            const int y = band * 3 + r;
            for (int i = 0; i < 7; ++i) {
                // Odd rows run right to left so that the path never jumps: row 0 ends at x = 6 and
                // row 1 starts there, at 6 - 0.
                const int x = r % 2 == 0 ? i : 6 - i;
                path.push_back(Vec2(static_cast<float>(x), static_cast<float>(y)));
            }
        }
        s.paths.push_back(path);
    }
    return s;
}

inline engine::ValueMap cellValue(const Vec2& p) {
    engine::ValueMap m;
    m["x"] = static_cast<int>(p.x);
    m["y"] = static_cast<int>(p.y);
    return m;
}

// Keys count from 1 while the vectors count from 0, so paths[0][1] becomes color_1_2. For
// fiveByFive(false) the map gets allColorCount 2, colorCount_1 10, colorCount_2 14 and a single
// space_1.
inline engine::ValueMap stageFileOf(const Solution& s) {
    engine::ValueMap root;
    root["allColorCount"] = static_cast<int>(s.paths.size());
    for (size_t c = 0; c < s.paths.size(); ++c) {
        root["colorCount_" + std::to_string(c + 1)] = static_cast<int>(s.paths[c].size());
        for (size_t k = 0; k < s.paths[c].size(); ++k)
            root["color_" + std::to_string(c + 1) + "_" + std::to_string(k + 1)] = cellValue(s.paths[c][k]);
    }
    // Written even when it is 0, because the loader rejects a file without spaceCount.
    root["spaceCount"] = static_cast<int>(s.holes.size());
    for (size_t i = 0; i < s.holes.size(); ++i) root["space_" + std::to_string(i + 1)] = cellValue(s.holes[i]);
    return root;
}

// A fresh game world per test: resources, fixture folders, store, singletons, director.
class PuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tessra-puzzle-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        files = dir + "/files";
        std::filesystem::create_directories(files);
        engine::UserDefault::setDirectory(dir);

        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(TESSRA_RESOURCES);
        // The order decides which file wins: the test's own folder, then the fixtures in the
        // source tree, then the shipped folders.
        std::vector<std::string> paths = {files, std::string(TESSRA_SOURCE_DIR) + "/tests/puzzle/data"};
        for (const auto& p : AppDelegate::searchPaths()) paths.push_back(p);
        fu->setSearchPaths(paths);
        fu->setWritablePath(dir + "/writable");
        fu->purgeCachedEntries();

        engine::Director::getInstance();
        Common::WinSize = engine::Size(640, 1136);
        // Log checks search all captured text, so lines of an earlier test must go first.
        engine::Log::clearCaptured();
        resetSingletons();
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown().
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // GameManager and StageManager are not destroyed between tests, so their fields are put back
    // by hand. A new field that a test changes needs a line here, or its value leaks into the next
    // test.
    static void resetSingletons() {
        GameManager* gm = GameManager::getInstance();
        gm->isReleaseCheck = true;
        gm->isCreateStageMode = false;
        gm->remainingHintCount = 0;
        gm->stageNumber = 1;
        gm->difficultyMode = Enums::Easy;
        gm->stageSizeType = 1;
        gm->useSpaceCount = 0;
        gm->useColorCount = 0;
        gm->gameBannerType = 0;
        gm->resultRectangleType = 0;
        StageManager* sm = StageManager::getInstance();
        sm->initializeData();
        sm->stageParameterTable.clear();
        sm->releasedPageCounts.clear();
        sm->popupDifficultMode = 0;
        sm->longestColor = Enums::Empty;
        sm->boardOriginX = sm->boardOriginY = sm->boardWidthCount = sm->boardHeightCount = 0;
        sm->titleBoardOriginX = sm->titleBoardOriginY = sm->titleBoardWidthCount = sm->titleBoardHeightCount = 0;
        sm->resetBlockSize(Enums::TitleBoard);
    }

    // Takes a plain int and casts it unchecked, so tests can also pass modes outside the named
    // ones, such as 0, 8 or 9.
    static void setStage(int mode, int stage) {
        GameManager::getInstance()->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
        GameManager::getInstance()->stageNumber = stage;
    }

    // Writes a file into the first search folder, so it wins over shipped data.
    void writeFixture(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, files + "/" + name));
        // A test may write the same name several times, so an earlier lookup of it must not be
        // reused.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writeStageFile(const std::string& name, const engine::ValueMap& root) {
        writeFixture(name, engine::PlistIO::writeToString(root));
    }

    static StageManager* model() { return StageManager::getInstance(); }

    std::string dir;
    std::string files;
};

// Records the three board events in order ("changeTileColorKey", "reWrietConnectKey:<colour>",
// "stageClearKey").
class EventRecorder {
public:
    // The listeners capture this and are not removed here, so the recorder must stay alive and in
    // place for as long as events can be dispatched.
    EventRecorder() {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->addCustomEventListener(Common::noti_changeTileColorKey,
                                       [this](engine::EventCustom*) { seen.push_back("changeTileColorKey"); });
        events->addCustomEventListener(Common::noti_reWrietConnectKey, [this](engine::EventCustom* e) {
            // The user data is cast without a check, so senders must pass a BlockStructure or
            // null; null is recorded as colour -1.
            auto* cell = static_cast<Structs::BlockStructure*>(e->getUserData());
            seen.push_back("reWrietConnectKey:" + std::to_string(cell ? static_cast<int>(cell->color) : -1));
        });
        events->addCustomEventListener(Common::noti_stageClearKey,
                                       [this](engine::EventCustom*) { seen.push_back("stageClearKey"); });
    }
    std::vector<std::string> seen;
};

}  // namespace puzzletest
