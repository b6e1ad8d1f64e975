#pragma once
// Shared set-up of the generator tests: the shipped resources and stage table, a store in
// memory, a writable folder per test, the game singletons at their start values, and
// boards drawn as pictures straight into the model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Common.h"
#include "GameManager.h"
#include "StageGenerator.h"
#include "StageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace gentest {

using engine::Vec2;

inline StageManager* model() { return StageManager::getInstance(); }
inline GameManager* game() { return GameManager::getInstance(); }

inline Vec2 pt(int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); }

inline bool logHas(const std::string& text) { return engine::Log::captured().find(text) != std::string::npos; }

inline size_t logCount(const std::string& text) {
    const std::string log = engine::Log::captured();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessra-generator-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writable = dir + "/writable/";
        engine::UserDefault::setDirectory("");

        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(TESSRA_RESOURCES);
        fu->setSearchPaths(AppDelegate::searchPaths());
        fu->setWritablePath(writable);
        fu->purgeCachedEntries();

        engine::Director::getInstance();
        Common::WinSize = engine::Size(640, 1136);
        engine::Log::clearCaptured();
        engine::Random::seed(1);

        GameManager* gm = game();
        gm->isCreateStageMode = false;
        gm->stageNumber = 73;
        gm->difficultyMode = Enums::Easy;
        gm->stageSizeType = 1;
        gm->useSpaceCount = 0;
        gm->useColorCount = 0;
        model()->initializeData();
        model()->loadStageCSV();
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A board drawn row by row from the top: '.' an empty cell, '0'..'4' an empty cell with
    // that stored evaluate, 'H' the head (aqua's start panel), '#' a cell painted pink
    // (on no path), 'x' or ' ' no cell. Cells enter allTiles in map order (columns outer).
    void drawBoard(const std::vector<std::string>& rows) {
        StageManager* m = model();
        m->initializeData();
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        m->boardOriginX = m->boardOriginY = 0;
        m->boardWidthCount = w;
        m->boardHeightCount = h;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (c == 'x' || c == ' ') continue;
                Structs::BlockStructure cell = m->createBlockStructure(pt(x, y), Enums::Empty);
                if (c >= '0' && c <= '4') cell.evaluate = c - '0';
                if (c == '#') cell.color = Enums::Pink;
                if (c == 'H') cell.color = Enums::Aqua;
                m->addAllTile(cell);
                if (c == 'H') {
                    m->addColorTile(cell);
                    m->colorOrder.push_back(Enums::Aqua);
                }
            }
        }
    }

    // A path of colour laid into the model (start first) and painted.
    void layPath(Enums::ColorType color, const std::vector<Vec2>& cells) {
        StageManager* m = model();
        for (const Vec2& p : cells) {
            Structs::BlockStructure cell = m->createBlockStructure(p, color);
            m->currentPaths[static_cast<size_t>(StageManager::getColorNumber(color))].push_back(cell);
            const int i = m->findTile(p);
            if (i >= 0) m->allTiles[static_cast<size_t>(i)].color = color;
        }
        m->colorOrder.push_back(color);
    }

    static bool isCorner(const Vec2& p, int w, int h) {
        return (p.x == 0 || p.x == w - 1) && (p.y == 0 || p.y == h - 1);
    }

    std::string dir;
    std::string writable;
};

// The generator's rules on its own board: no Director, no screen, its own random numbers.
class GeneratorModelTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::clearCaptured(); }

    // A board drawn row by row from the top: '.' an empty cell, '0'..'4' an empty cell with
    // that stored evaluate, 'H' the head (aqua's start panel), '#' a cell painted pink
    // (on no path), 'x' or ' ' no cell. Cells enter allTiles in map order (columns outer).
    void drawBoard(const std::vector<std::string>& rows) {
        StageGenerator& m = gen;
        m.initializeData();
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        m.boardWidthCount = w;
        m.boardHeightCount = h;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (c == 'x' || c == ' ') continue;
                Structs::BlockStructure cell = StageGenerator::createBlockStructure(pt(x, y), Enums::Empty);
                if (c >= '0' && c <= '4') cell.evaluate = c - '0';
                if (c == '#') cell.color = Enums::Pink;
                if (c == 'H') cell.color = Enums::Aqua;
                m.addAllTile(cell);
                if (c == 'H') {
                    m.addColorTile(cell);
                    m.colorOrder.push_back(Enums::Aqua);
                }
            }
        }
    }

    // A path of colour laid into the board (start first) and painted.
    void layPath(Enums::ColorType color, const std::vector<Vec2>& cells) {
        for (const Vec2& p : cells) {
            gen.currentPaths[static_cast<size_t>(StageGenerator::getColorNumber(color))].push_back(
                StageGenerator::createBlockStructure(p, color));
            const int i = gen.findTile(p);
            if (i >= 0) gen.allTiles[static_cast<size_t>(i)].color = color;
        }
        gen.colorOrder.push_back(color);
    }

    static bool isCorner(const Vec2& p, int w, int h) {
        return (p.x == 0 || p.x == w - 1) && (p.y == 0 || p.y == h - 1);
    }

    engine::Random random{1};
    StageGenerator gen{random};
};

}  // namespace gentest
