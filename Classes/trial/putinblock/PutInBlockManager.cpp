/*
 * Holds the state and the arithmetic that the board and the piece layer share. A stage file is
 * read into the piece and blank lists, the board fills tileStructures and the extent, and
 * resetBlockSize then derives the cell sizes on which the geometry functions depend. Piece cells
 * are counted with y going up, board rows with y going down, so code that maps one to the other
 * has to flip the sign. Drops and fixed cells change the fill state through postTile, whose result
 * tells whether the board is full.
 */
#include "putinblock/PutInBlockManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "Common.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/FileUtils.h"

using engine::Size;
using engine::Vec2;

namespace {

// No board holds more than 8 x 8 cells, so no sane stage file counts more entries.
constexpr int kMaxStageEntries = 64;

std::vector<Vec2> cells(std::initializer_list<std::pair<int, int>> list) {
    std::vector<Vec2> out;
    for (const auto& [x, y] : list) out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return out;
}

// Indexed by block type, so it must keep exactly blockTypeCount entries: getBlockTileRatio0 checks
// the type against that constant, not against the table. The order inside an entry matters too,
// because the first cell is the anchor that the drop test looks up on the board. kCellCounts has
// to change along with any shape here.
const std::vector<std::vector<Vec2>>& catalogue() {
    static const std::vector<std::vector<Vec2>> table = {
        cells({{0, 0}}),                                                                  // 0
        cells({{0, 0}}),                                                                  // 1
        cells({{0, 0}, {0, 1}, {1, 1}}),                                                  // 2
        cells({{0, 0}, {0, 1}}),                                                          // 3
        cells({{0, 0}, {1, 0}, {2, 0}}),                                                  // 4
        cells({{0, 0}, {0, 1}, {1, 0}, {1, 1}}),                                          // 5
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 2}}),                                          // 6
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 1}}),                                          // 7
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}}),                                  // 8
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}}),                          // 9
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}}),                                  // 10
        cells({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}),                  // 11
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}}),          // 12
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}),  // 13
        cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),                                          // 14
        cells({{0, 1}, {1, 0}, {1, 1}, {2, 0}}),                                          // 15
        cells({{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}),                                  // 16
        cells({{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}),                                  // 17
        cells({{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}),                                  // 18
        cells({{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}}),                                  // 19
        cells({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}),                                  // 20
        cells({{0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}}),          // 21
        cells({{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}}),          // 22
        cells({{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}),  // 23
        cells({{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}),          // 24
        cells({{0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}),                  // 25
        cells({{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}),          // 26
        cells({{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}),                          // 27
        cells({{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}}),                          // 28
        cells({{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}),  // 29
        cells({{0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 3}}),                          // 30
    };
    return table;
}

// Bounding boxes at rotation 0, as the catalogue states them (width, height).
constexpr int kCellCounts[PutInBlockManager::blockTypeCount][2] = {
    {1, 1}, {1, 1}, {2, 2}, {1, 2}, {3, 1}, {2, 2}, {2, 3}, {2, 3}, {2, 3}, {3, 3}, {2, 3},
    {3, 3}, {3, 3}, {3, 3}, {4, 1}, {3, 2}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {4, 2}, {3, 4},
    {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 2}, {4, 2}, {4, 4}, {3, 4}};

// A missing key reads as 0. An entry absent from the stage file thus becomes type 0 at rotation 0,
// which passes the validity check and counts as a single-cell piece.
int readInt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

// Returns a reference, so the fallback for a missing key is a static empty map that outlives the
// call.
const engine::ValueMap& readMap(const engine::ValueMap& map, const std::string& key) {
    static const engine::ValueMap none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second.asValueMap();
}

// Count of a stage file, kept within 0..kMaxStageEntries.
int readCount(const engine::ValueMap& root, const char* key, const std::string& file) {
    // Clamps to the nearer limit: -2 becomes 0 and 100 becomes 64, which bounds the entry loops in
    // loadStageFile.
    const int n = readInt(root, key);
    if (n < 0 || n > kMaxStageEntries) {
        ENGINE_LOG("%s: %s is %d, not 0..%d; using %d", file.c_str(), key, n, kMaxStageEntries,
                   std::clamp(n, 0, kMaxStageEntries));
        return std::clamp(n, 0, kMaxStageEntries);
    }
    return n;
}

}  // namespace

PutInBlockManager* PutInBlockManager::getInstance() {
    static PutInBlockManager instance;
    return &instance;
}

// Zero means that no stage has been chosen yet. From then on the number steps up and wraps, 9 to
// 10 and 10 to 1. It is stored before the file is read and the result of the read is not used, so
// a stage that fails to load still moves the cycle on.
void PutInBlockManager::loadStageData() {
    int n;
    if (stageNumber == 0)
        n = engine::Random::randomInt(1, stageCount);
    else
        n = stageNumber > stageCount - 1 ? 1 : stageNumber + 1;
    stageNumber = n;
    loadStageFile(n);
}

bool PutInBlockManager::loadStageFile(int number) {
    // Emptied before the first early return, so a failed load cannot leave the previous stage's
    // pieces behind.
    blockPatterns.clear();
    blankPoints.clear();
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d.plist", stageFileBaseName, number);
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        ENGINE_LOG("%s: block-fit stage file not found; the stage has no pieces", name);
        return false;
    }
    std::optional<engine::ValueMap> file = engine::PlistIO::readFile(path);
    if (!file) {
        ENGINE_LOG("%s: not a readable block-fit stage file; the stage has no pieces", name);
        return false;
    }
    const engine::ValueMap& root = *file;
    // Both counts are checked before either list is filled. Without this test readInt would turn a
    // missing count into 0 and the load would pass as a success with an empty list.
    for (const char* key : {"BlockCount", "BlankCount"}) {
        if (root.find(key) == root.end()) {
            ENGINE_LOG("%s: no %s; the stage has no pieces", name, key);
            return false;
        }
    }

    const int blocks = readCount(root, "BlockCount", name);
    for (int i = 0; i < blocks; ++i) {
        const engine::ValueMap& entry = readMap(root, "Block" + std::to_string(i));
        PutInBlockBlockPattern p;
        p.blockNumber = readInt(entry, "BlockNumber");
        p.rotation = readInt(entry, "Rotation");
        p.point = Vec2(static_cast<float>(readInt(entry, "x")), static_cast<float>(readInt(entry, "y")));
        // Later code relies on this check: the type picks a catalogue entry and the rotation picks
        // a switch case. A rejected entry leaves no gap, so if Block1 is dropped, Block2 becomes
        // the second piece and takes the second tray slot.
        if (!isValidBlockType(p.blockNumber) || !isValidRatio(p.rotation)) {
            ENGINE_LOG("%s: Block%d has type %d rotation %d, not a piece; left out", name, i, p.blockNumber,
                       p.rotation);
            continue;
        }
        blockPatterns.push_back(p);
    }
    const int blanks = readCount(root, "BlankCount", name);
    for (int i = 0; i < blanks; ++i) {
        const engine::ValueMap& entry = readMap(root, "Blank" + std::to_string(i));
        blankPoints.emplace_back(static_cast<float>(readInt(entry, "x")), static_cast<float>(readInt(entry, "y")));
    }
    return true;
}

// The longer side of the board decides: a 5 x 7 board takes the row for 7, with 70 board cells and
// 46 tray cells. Outside 4 to 8 the sizes stay as they were, possibly from an earlier board. The
// scales are relative to a cell of 60, so 75 gives 1.25.
void PutInBlockManager::resetBlockSize() {
    const int n = std::max(stageWidthCount, stageHeightCount);
    switch (n) {
        case 4: stageTileSize = Size(75, 75); baseTileSize = Size(55, 55); break;
        case 5: stageTileSize = Size(70, 70); baseTileSize = Size(50, 50); break;
        case 6: stageTileSize = Size(70, 70); baseTileSize = Size(48, 48); break;
        case 7: stageTileSize = Size(70, 70); baseTileSize = Size(46, 46); break;
        case 8: stageTileSize = Size(70, 70); baseTileSize = Size(43, 43); break;
        default: break;
    }
    stageTileScale = stageTileSize.width / 60.f;
    baseTileScale = baseTileSize.width / 60.f;
}

// The board is centred across the screen, and centred then raised by 140 in height. Rows are
// subtracted because they count downwards while screen y grows upwards. On a 640 x 960 screen a 5
// x 5 board of 70 cells has its first cell at x = 145 + 35 = 180 and y = 960 - 35 - (305 - 140) =
// 760.
Vec2 PutInBlockManager::getPanelPoint(const Vec2& point) const {
    const Size& s = stageTileSize;
    const Size& win = Common::WinSize;
    const int dc = static_cast<int>(point.x - static_cast<float>(stageStartX));
    const int dr = static_cast<int>(point.y - static_cast<float>(stageStartY));
    const float w = static_cast<float>(stageWidthCount);
    const float h = static_cast<float>(stageHeightCount);
    const float x = (win.width - s.width * w) / 2 + s.width * static_cast<float>(dc) + s.width / 2;
    const float y = win.height - s.width / 2 - s.height * static_cast<float>(dr) - ((win.height - s.height * h) / 2 - 140);
    return Vec2(x, y);
}

// The first matching corner wins, so a cell with no neighbours gives 1, and a cell in the middle
// of the top edge gives 5 like an inner one. The answer depends on the neighbours already in
// tileStructures, so it is final only once the whole board is listed.
int PutInBlockManager::getTileType(const Vec2& point) const {
    const bool left = hasTile(Vec2(point.x - 1, point.y));
    const bool right = hasTile(Vec2(point.x + 1, point.y));
    const bool above = hasTile(Vec2(point.x, point.y - 1));
    const bool below = hasTile(Vec2(point.x, point.y + 1));
    if (!left && !above) return 1;
    if (!right && !above) return 2;
    if (!left && !below) return 3;
    if (!right && !below) return 4;
    return 5;
}

const std::vector<Vec2>& PutInBlockManager::getBlockTileRatio0(int type) {
    static const std::vector<Vec2> none;
    return isValidBlockType(type) ? catalogue()[static_cast<size_t>(type)] : none;
}

// Turns the piece clockwise about the origin. A cell is named by its lower-left corner, and after
// the turn another corner of the square is the lower-left one, which is where the -1 comes from.
// Type 3, with cells (0, 0) and (0, 1), becomes (0, -1) and (1, -1). List order is kept, so the
// anchor remains the same cell of the shape.
std::vector<Vec2> PutInBlockManager::getBlockTileRatio90(int type) {
    std::vector<Vec2> out;
    for (const Vec2& c : getBlockTileRatio0(type)) out.emplace_back(c.y, -c.x - 1);
    return out;
}

// Both axes flip, so both need the -1: type 3 becomes (-1, -1) and (-1, -2).
std::vector<Vec2> PutInBlockManager::getBlockTileRatio180(int type) {
    std::vector<Vec2> out;
    for (const Vec2& c : getBlockTileRatio0(type)) out.emplace_back(-c.x - 1, -c.y - 1);
    return out;
}

// Here the old y becomes the negated x and takes the -1: type 3 becomes (-1, 0) and (-2, 0).
std::vector<Vec2> PutInBlockManager::getBlockTileRatio270(int type) {
    std::vector<Vec2> out;
    for (const Vec2& c : getBlockTileRatio0(type)) out.emplace_back(-c.y - 1, c.x);
    return out;
}

// An unknown rotation gives an empty list, and the board refuses a block whose cell list is empty.
std::vector<Vec2> PutInBlockManager::getBlockBaseTile(int type, int ratio) {
    switch (ratio) {
        case 0: return getBlockTileRatio0(type);
        case 90: return getBlockTileRatio90(type);
        case 180: return getBlockTileRatio180(type);
        case 270: return getBlockTileRatio270(type);
        default: return {};
    }
}

Size PutInBlockManager::getBlockCellCount(int type) {
    if (!isValidBlockType(type)) return Size(0, 0);
    return Size(static_cast<float>(kCellCounts[type][0]), static_cast<float>(kCellCounts[type][1]));
}

// Steps from the slot centre back to the corner the cells grow from: lower-left at 0, then
// upper-left, upper-right and lower-right. At 90 and 270 the counts swap, as they describe the
// unrotated shape. The 3 x 1 type 4 at 90 with 48 cells gives (1.5 - 24, 72 - 1.5) = (-22.5,
// 70.5). The small constants shift the result by at most 3.
Vec2 PutInBlockManager::blockCenterDiffPoint(int type, int ratio) const {
    const Size& c = baseTileSize;
    const Size n = getBlockCellCount(type);
    switch (ratio) {
        case 90: return Vec2(1.5f - c.width * n.height / 2, c.height * n.width / 2 - 1.5f);
        case 180: return Vec2(c.width * n.width / 2 - 2, c.height * n.height / 2);
        case 270: return Vec2(c.width * n.height / 2 - 1, 3 - c.height * n.width / 2);
        default: return Vec2(2 - c.width * n.width / 2, 1.5f - c.height * n.height / 2);
    }
}

// Same corner logic at board scale, with the half-cell border e included, because the result is
// added straight to the finger position. In the tray, createBlock adds the border itself.
Vec2 PutInBlockManager::diffBlockTouchPoint(int type, int ratio) const {
    const Size& s = stageTileSize;
    const float e = 30 * stageTileScale;
    const Size n = getBlockCellCount(type);
    switch (ratio) {
        case 90: return Vec2(-s.width * n.height / 2 - e, s.height * n.width / 2 + e);
        case 180: return Vec2(s.width * n.width / 2 + e, s.height * n.height / 2 + e);
        case 270: return Vec2(s.width * n.height / 2 + e, -s.height * n.width / 2 - e);
        default: return Vec2(-s.width * n.width / 2 - e, -s.height * n.height / 2 - e);
    }
}

namespace {
// Step from a piece's position to the origin of its cells, before scaling. The signs must stay
// opposite to those in createBlock: at 90 with a tray scale of 0.8 this gives (24, -24), while
// createBlock moves the corner by (-24, +24).
Vec2 borderFor(int ratio) {
    switch (ratio) {
        case 90: return Vec2(30, -30);
        case 180: return Vec2(-30, -30);
        case 270: return Vec2(-30, 30);
        default: return Vec2(30, 30);
    }
}
}  // namespace

Vec2 PutInBlockManager::baseBlockSetDiffPoint(int ratio) const { return borderFor(ratio) * baseTileScale; }

Vec2 PutInBlockManager::stageBlockSetDiffPoint(int ratio) const { return borderFor(ratio) * stageTileScale; }

// Matches by value, which works with floats because cell coordinates are whole numbers. The
// pointer leads into tileStructures, so it must not be kept while cells are added or the list is
// cleared.
PutInBlockTileStructure* PutInBlockManager::findTile(const Vec2& point) {
    for (auto& t : tileStructures)
        if (t.point == point) return &t;
    return nullptr;
}

const PutInBlockTileStructure* PutInBlockManager::findTile(const Vec2& point) const {
    for (const auto& t : tileStructures)
        if (t.point == point) return &t;
    return nullptr;
}

bool PutInBlockManager::hasTile(const Vec2& point) const { return findTile(point) != nullptr; }

bool PutInBlockManager::isAblePutBlock(const Vec2& point) const {
    const PutInBlockTileStructure* t = findTile(point);
    return t && t->isEmpty;
}

// A point off the board changes nothing but still reports whether the board is full. Filling a
// cell twice is harmless, so callers that need a free cell have to ask isAblePutBlock first.
bool PutInBlockManager::postTile(const Vec2& point) {
    if (PutInBlockTileStructure* t = findTile(point)) t->isEmpty = false;
    return checkClear();
}

// Undoes postTile for one cell, whoever filled it; points off the board are ignored.
void PutInBlockManager::resetPutData(const Vec2& point) {
    if (PutInBlockTileStructure* t = findTile(point)) t->isEmpty = true;
}

bool PutInBlockManager::checkClear() const {
    return std::none_of(tileStructures.begin(), tileStructures.end(),
                        [](const PutInBlockTileStructure& t) { return t.isEmpty; });
}
