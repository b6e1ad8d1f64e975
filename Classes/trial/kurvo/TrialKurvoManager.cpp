/*
 * Keeps the state the game's objects share through one instance, and turns stage files and hit
 * counts into things to place and draw. initializeData() resets a game, while the stage number
 * lives on so that loadStagetData() can step to the next file. Cells come out of the file as
 * column and row, and getTilePoint() turns these into screen points. For looks,
 * getBlockColorType() maps a hit count to a colour value, which the other static lookups use as
 * the key into one colour table.
 */
#include "TrialKurvoManager.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "Common.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace {

// One row per colour; frames is a printf pattern that takes a single int, the frame number.
struct ColorEntry {
    int color;
    const char* image;
    engine::Color3B text;
    const char* frames;
};

const ColorEntry kColors[] = {
    {TrialKurvoAqua, "GlimConnect_tile_aqua.png", {11, 165, 255}, "GlimConnect_tile_anime_aqua_anime_1%04d.png"},
    {TrialKurvoPink, "GlimConnect_tile_pink.png", {255, 45, 210}, "GlimConnect_tile_anime_pink_anime_1%04d.png"},
    {TrialKurvoPurple, "GlimConnect_tile_purple.png", {121, 14, 255}, "GlimConnect_tile_anime_purple_anime_1%04d.png"},
    {TrialKurvoYellow, "GlimConnect_tile_yellow.png", {255, 150, 10}, "GlimConnect_tile_anime_yellow_anime_1%04d.png"},
    {TrialKurvoGreen, "GlimConnect_tile_green.png", {23, 220, 10}, "GlimConnect_tile_anime_green_anime_1%04d.png"},
    {TrialKurvoRed, "GlimConnect_tile_red.png", {233, 35, 59}, "GlimConnect_tile_anime_red_anime_1%04d.png"},
    {TrialKurvoBlue, "GlimConnect_tile_blue.png", {33, 61, 200}, "GlimConnect_tile_anime_blue_anime_1%04d.png"},
    {TrialKurvoOrangePink, "GlimConnect_tile_orange_pink.png", {253, 161, 103},
     "GlimConnect_tile_anime_orange_pink_anime_1%04d.png"},
    {TrialKurvoRainbow, "GlimConnect_tile_rainbow.png", {215, 246, 34},
     "GlimConnect_tile_anime_rainbow_anime_1%04d.png"},
};

// Gives null for a value not in the table, so each caller chooses its own fallback.
const ColorEntry* findColor(int color) {
    for (const ColorEntry& e : kColors)
        if (e.color == color) return &e;
    return nullptr;
}

// A missing key reads as 0 and is not added to the map.
int readInt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

}  // namespace

TrialKurvoManager* TrialKurvoManager::getInstance() {
    static TrialKurvoManager instance;
    return &instance;
}

engine::Size TrialKurvoManager::getWinSize() {
    // Until Common::WinSize has been filled in, the director's visible size is used instead.
    if (Common::WinSize.width > 0.f && Common::WinSize.height > 0.f) return Common::WinSize;
    return engine::Director::getInstance()->getVisibleSize();
}

void TrialKurvoManager::initializeData() {
    // Must agree with the 3 that TrialKurvoLayer::createObject() writes into its first count
    // label.
    ballCount = 3;
    isGameOver = false;
    isFinished = false;
    ballStartPoint = engine::Vec2(getWinSize().width / 2.f, TrialKurvoCommon::gameFooterPointY);
    // 180 + 100 + 108 / 2 - 15 = 319 points: half a tile above the warning line, less 15.
    gameOverPointY = TrialKurvoCommon::gameFooterPointY + TrialKurvoCommon::warningUpPointY +
                     TrialKurvoCommon::SetTileSize.height / 2.f - 15.f;
}

std::vector<TrialKurvoTileStructure> TrialKurvoManager::loadStagetData() {
    int n;
    // 0 means no stage has been chosen yet, so the cycle starts at a random place. After that it
    // counts up and wraps: 9 gives 10, and 10 gives 1.
    if (stageNumber == 0) n = engine::Random::randomInt(1, 10);
    else n = stageNumber > 9 ? 1 : stageNumber + 1;
    // Stored before the file is read, so a stage that fails to load is passed over next time.
    // Stage 10 is read from Kurvo_stage_1_10.plist.
    stageNumber = n;
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d.plist", "Kurvo_stage_1", n);
    return loadStageFile(name);
}

std::vector<TrialKurvoTileStructure> TrialKurvoManager::loadStageFile(const std::string& fileName) {
    std::vector<TrialKurvoTileStructure> list;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        ENGINE_LOG("TrialKurvoManager: stage file %s not found; the stage has no tiles", fileName.c_str());
        return list;
    }
    std::optional<engine::ValueMap> root = engine::PlistIO::readFile(path);
    if (!root) {
        ENGINE_LOG("TrialKurvoManager: stage file %s cannot be read; the stage has no tiles", fileName.c_str());
        return list;
    }
    auto countIt = root->find("allBlockCount");
    if (countIt == root->end()) {
        ENGINE_LOG("TrialKurvoManager: stage file %s has no allBlockCount; the stage has no tiles", fileName.c_str());
        return list;
    }
    int total = countIt->second.asInt();
    // Every entry is a key of its own, so a larger count can only name missing entries.
    const int keys = static_cast<int>(root->size()) - 1;
    // One key is allBlockCount itself, hence the minus 1 above. A count of 40 in a file with 31
    // keys is cut to 30, and a negative count becomes 0, which bounds the loop below.
    if (total < 0 || total > keys) {
        ENGINE_LOG("TrialKurvoManager: stage file %s says allBlockCount %d but holds %d entries; using %d",
                   fileName.c_str(), total, keys, total < 0 ? 0 : keys);
        total = total < 0 ? 0 : keys;
    }
    for (int i = 1; i <= total; ++i) {
        const std::string key = "block_" + std::to_string(i);
        // Static, so the pointer to it stays valid. Through readInt() an absent entry becomes a
        // cell of type 0 with count 0 at column 0, row 0, and the list still gets one cell per
        // number.
        static const engine::ValueMap kNoEntry;
        const engine::ValueMap* entry = &kNoEntry;
        auto it = root->find(key);
        if (it != root->end() && it->second.getType() == engine::Value::Type::Map)
            entry = &std::as_const(it->second).asValueMap();
        else
            ENGINE_LOG("TrialKurvoManager: stage file %s has no dictionary %s; read as zeros", fileName.c_str(),
                       key.c_str());
        TrialKurvoTileStructure cell;
        cell.tileType = readInt(*entry, "tileType");
        cell.count = readInt(*entry, "count");
        // The colour is not taken from the file; each cell starts as aqua.
        cell.colorType = TrialKurvoAqua;
        cell.point = engine::Vec2(static_cast<float>(readInt(*entry, "x")), static_cast<float>(readInt(*entry, "y")));
        list.push_back(cell);
    }
    return list;
}

engine::Vec2 TrialKurvoManager::getTilePoint(const engine::Vec2& point) {
    const engine::Size win = getWinSize();
    const engine::Size s = TrialKurvoCommon::SetTileSize;
    if (!tileGapReady_) {
        // Seven columns have eight gaps, counting both edges. A width of 800 gives (800 - 20 -
        // 756) / 8 = 3. The gap is worked out on the first call and kept for later games.
        tileGap_ = (win.width - 2.f * TrialKurvoCommon::gameJumpWidthSpace - 7.f * s.width) / 8.f;
        tileGapReady_ = true;
    }
    // With a gap of 3, column 0 is centred at 10 + 3 + 54 = 67 and column 1 at 178, a pitch of
    // 111.
    const float x = TrialKurvoCommon::gameJumpWidthSpace + tileGap_ * (point.x + 1.f) + s.width * point.x +
                    s.width / 2.f;
    // Rows go downwards with the same pitch, but no gap lies above row 0: for a height of 1200 row
    // 0 is at 906 and row 1 at 795.
    const float y = win.height - TrialKurvoCommon::gameJumpTopSpace - s.height / 2.f - s.height * point.y -
                    tileGap_ * point.y;
    return {x, y};
}

// Each limit belongs to the lower band: 5 is aqua and 6 yellow, 60 is orange pink and 61 or more
// rainbow. Zero and negative counts are aqua too.
int TrialKurvoManager::getBlockColorType(int count) {
    if (count <= 5) return TrialKurvoAqua;
    if (count <= 10) return TrialKurvoYellow;
    if (count <= 15) return TrialKurvoPink;
    if (count <= 20) return TrialKurvoGreen;
    if (count <= 30) return TrialKurvoPurple;
    if (count <= 40) return TrialKurvoRed;
    if (count <= 50) return TrialKurvoBlue;
    if (count <= 60) return TrialKurvoOrangePink;
    return TrialKurvoRainbow;
}

engine::Color3B TrialKurvoManager::getColor3B(int color) {
    const ColorEntry* e = findColor(color);
    // An unknown colour gives black.
    return e ? e->text : engine::Color3B(0, 0, 0);
}

const char* TrialKurvoManager::getBlockImageName(int color) {
    const ColorEntry* e = findColor(color);
    return e ? e->image : "GlimConnect_tile_base.png";
}

engine::RefPtr<engine::Animation> TrialKurvoManager::getTopPanelColorAnimationVector(int color) {
    const ColorEntry* e = findColor(color);
    // An unknown colour flashes with the frames of the first table row, aqua.
    const char* pattern = e ? e->frames : kColors[0].frames;
    std::vector<std::string> frames;
    for (int i = 1; i <= 15; ++i) {
        char name[96];
        // The 1 before the number is part of the pattern, so aqua runs from ..._anime_10001.png to
        // ..._anime_10015.png, 0.45 seconds in all.
        std::snprintf(name, sizeof name, pattern, i);
        frames.push_back(name);
    }
    return engine::Animation::create(frames, 0.03f, 1);
}
