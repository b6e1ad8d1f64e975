/*
 * Keeps the settings, counters and lookups that the board, tile and physics code read through
 * getInstance(), so they share one state. A stage file becomes a list of cell entries,
 * getTilePoint() turns a cell into a screen position, and the hits left on a tile pick a colour
 * type, which in turn picks the picture, the number's colour and the flash frames. The object
 * outlives a game, so the counters and end flags carry over until initializeData() runs.
 */
#include "tibbo/TrialTibboManager.h"

#include <cstdio>

#include "Common.h"
#include "engine/base/Log.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "tibbo/TibboEnums.h"

TrialTibboManager* TrialTibboManager::getInstance() {
    static TrialTibboManager* instance = new TrialTibboManager();
    return instance;
}

// Common::WinSize wins once both its sides are positive; until then the director's visible size is
// used.
engine::Size TrialTibboManager::visibleSize() const {
    if (Common::WinSize.width > 0 && Common::WinSize.height > 0) return Common::WinSize;
    return engine::Director::getInstance()->getVisibleSize();
}

// stageNumber and the cached column gap are left alone, so a new game replays the chosen stage on
// the same grid.
void TrialTibboManager::initializeData() {
    ballCount = 1;
    nextStartX = 0.f;
    itemBallCount = 0;
    landedItemBallCount = 0;
    collectedItemBallCount = 0;
    isFinished = false;
    isGameOver = false;
    ballStartPoint = engine::Vec2(visibleSize().width / 2, floorPointY);
}

// With stageNumber 1 the name is "Tibbo_stage_1_1.plist"; only the last number varies.
std::vector<TibboTileStructure> TrialTibboManager::loadStagetData() {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d.plist", "Tibbo_stage_1", stageNumber);
    return loadStageFile(name);
}

namespace {

int intOf(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

}  // namespace

// Entries are read by key, block_1 up to block_n, so their order comes from the numbers and not
// from the map. A file that cannot be used gives an empty list instead of an error.
std::vector<TibboTileStructure> TrialTibboManager::loadStageFile(const std::string& fileName) {
    std::vector<TibboTileStructure> out;
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(fileName);
    if (path.empty() || !fu->isFileExist(path)) {
        ENGINE_LOG("Tibbo stage %s: file not found, the stage has no tiles", fileName.c_str());
        return out;
    }
    auto root = engine::PlistIO::readFile(path);
    if (!root) {
        ENGINE_LOG("Tibbo stage %s: not a readable property list, the stage has no tiles", fileName.c_str());
        return out;
    }
    auto countIt = root->find("allBlockCount");
    if (countIt == root->end()) {
        ENGINE_LOG("Tibbo stage %s: no \"allBlockCount\", the stage has no tiles", fileName.c_str());
        return out;
    }
    int n = countIt->second.asInt();
    // A count beyond the entries the file can hold is a broken file, not a reason to loop for ever.
    const int most = static_cast<int>(root->size()) - 1;
    // One root entry is allBlockCount itself, so a root of 10 entries holds at most 9 blocks: a
    // count of 50 is cut to 9 and a negative one to 0.
    if (n < 0 || n > most) {
        ENGINE_LOG("Tibbo stage %s: \"allBlockCount\" %d does not fit the %d entries, reading %d",
                   fileName.c_str(), n, most, n < 0 ? 0 : most);
        n = n < 0 ? 0 : most;
    }
    out.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "block_%d", i);
        TibboTileStructure entry;
        auto it = root->find(key);
        // A bad entry is still added to the list, which keeps block_i at index i - 1.
        if (it == root->end() || it->second.getType() != engine::Value::Type::Map) {
            ENGINE_LOG("Tibbo stage %s: entry %s missing or not a dictionary, read as 0", fileName.c_str(), key);
        } else {
            const engine::ValueMap& block = it->second.asValueMap();
            entry.tileType = intOf(block, "tileType");
            entry.count = intOf(block, "count");
            entry.point = engine::Vec2(static_cast<float>(intOf(block, "x")), static_cast<float>(intOf(block, "y")));
        }
        // Only a starting value: a tile derives its real colour from its count in
        // getBlockFileName().
        entry.colorType = TibboColorAqua;
        out.push_back(entry);
    }
    return out;
}

// Rows grow downwards while screen y grows upwards, so y is subtracted from the top. Row 0 is the
// top row and columns run from 0 to 6.
engine::Vec2 TrialTibboManager::getTilePoint(const engine::Vec2& point) {
    const engine::Size win = visibleSize();
    if (!cellGapReady_) {
        // Seven columns have eight gaps, counting both outer ones. A width of 936 gives (936 - 20
        // - 756) / 8 = 20, so column 0 is centred at x = 10 + 20 + 54 = 84. The gap is worked out
        // once, so the width must be settled before the first call.
        cellGap_ = (win.width - 2 * sideSpace - 7 * tileSize.width) / 8;
        cellGapReady_ = true;
    }
    const float c = point.x, r = point.y;
    const float x = sideSpace + cellGap_ * (c + 1) + tileSize.width * c + tileSize.width / 2;
    const float y = win.height - topSpace - tileSize.height / 2 - tileSize.height * r - cellGap_ * r;
    return {x, y};
}

// The limits are inclusive: 10 is still yellow, 11 is pink, and everything above 60 is rainbow.
int TrialTibboManager::getBlockColorType(int count) const {
    if (count <= 5) return TibboColorAqua;
    if (count <= 10) return TibboColorYellow;
    if (count <= 15) return TibboColorPink;
    if (count <= 20) return TibboColorGreen;
    if (count <= 30) return TibboColorPurple;
    if (count <= 40) return TibboColorRed;
    if (count <= 50) return TibboColorBlue;
    if (count <= 60) return TibboColorOrangePink;
    return TibboColorRainbow;
}

namespace {

struct ColourRow {
    int color;
    const char* key;
    engine::Color3B text;
};

// Rows are found by their colour field, so their order is free. The key becomes part of the
// picture and frame file names and must match them.
const ColourRow kColours[] = {
    {TibboColorAqua, "aqua", {11, 165, 255}},
    {TibboColorPink, "pink", {255, 45, 210}},
    {TibboColorPurple, "purple", {121, 14, 255}},
    {TibboColorYellow, "yellow", {255, 150, 10}},
    {TibboColorGreen, "green", {23, 220, 10}},
    {TibboColorRed, "red", {233, 35, 59}},
    {TibboColorBlue, "blue", {33, 61, 200}},
    {TibboColorOrangePink, "orange_pink", {253, 161, 103}},
    {TibboColorRainbow, "rainbow", {215, 246, 34}},
};

const ColourRow* rowOf(int color) {
    for (const ColourRow& r : kColours)
        if (r.color == color) return &r;
    return nullptr;
}

}  // namespace

engine::Color3B TrialTibboManager::getColor3B(int color) const {
    const ColourRow* r = rowOf(color);
    return r ? r->text : engine::Color3B(0, 0, 0);
}

std::string TrialTibboManager::getBlockImageName(int color) const {
    const ColourRow* r = rowOf(color);
    return r ? std::string("GlimConnect_tile_") + r->key + ".png" : std::string("GlimConnect_tile_base.png");
}

// An unknown colour falls back to the aqua frames here, since the base picture has no key in the
// table.
engine::RefPtr<engine::Animation> TrialTibboManager::getTopPanelColorAnimationVector(int color) const {
    const ColourRow* r = rowOf(color);
    const std::string key = r ? r->key : "aqua";
    std::vector<std::string> frames;
    for (int i = 1; i <= 15; ++i) {
        char name[96];
        // The literal 1 before the four padded digits makes the numbers run from 10001 to 10015.
        // At 0.03 s a frame the flash lasts 0.45 s.
        std::snprintf(name, sizeof name, "GlimConnect_tile_anime_%s_anime_1%04d.png", key.c_str(), i);
        frames.emplace_back(name);
    }
    return engine::Animation::create(frames, 0.03f, 1);
}

engine::RefPtr<engine::Animation> TrialTibboManager::getItemAnimationVector() const {
    std::vector<std::string> frames;
    for (int i = 10001; i <= 10020; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%d.png", "hall_blue_anime_", i);
        frames.emplace_back(name);
    }
    return engine::Animation::create(frames, 0.05f, 1);
}
