/*
 * Keeps the puzzle board as data and applies the rules by which coloured paths grow, shrink and
 * fill it. A board begins with initializeData; loadStageFile or addColorTile then supplies the
 * start cells, and addAllTile the list of board cells. A touched cell goes to isAbleSetPanel,
 * which selects, cuts back or extends a path and announces changes through the engine's custom
 * events. Cell colours are held twice, in allTiles and in currentPaths, so a change to one has to
 * be matched in the other. The rest picks stage parameters from a CSV table and converts cells to
 * screen positions.
 */
#include "StageManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "StageGenerator.h"
#include "UDManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr Enums::ColorType kPanelColors[] = {Enums::Aqua, Enums::Pink, Enums::Purple, Enums::Yellow, Enums::Green};
// Equals the length of kPanelColors: loadStageFile gives a colour to each group, and a sixth group
// would have none of its own.
constexpr int kMaxColorGroups = 5;

GameManager* game() { return GameManager::getInstance(); }

void post(const char* name, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

bool isMode(int mode) { return mode >= Enums::Easy && mode <= Enums::Ultimate; }

// Common::blockSize is the shared cell size; it is only assigned where it is writable.
template <class T>
void storeCommonBlockSize(T& target, const engine::Size& size) {
    // The test has to sit in a template: for a const target the assignment is discarded on
    // instantiation, whereas in an ordinary function it would still have to compile.
    if constexpr (!std::is_const_v<T>) target = size;
}

// A cell dictionary of a stage file: "x" and "y", a missing one reading as 0.
bool readPoint(const engine::ValueMap& root, const std::string& key, engine::Vec2& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end()) {
        error = "key \"" + key + "\" is missing";
        return false;
    }
    if (it->second.getType() != engine::Value::Type::Map) {
        error = "\"" + key + "\" is not a dictionary";
        return false;
    }
    const engine::ValueMap& cell = it->second.asValueMap();
    auto x = cell.find("x");
    auto y = cell.find("y");
    out = engine::Vec2(static_cast<float>(x == cell.end() ? 0 : x->second.asInt()),
                       static_cast<float>(y == cell.end() ? 0 : y->second.asInt()));
    return true;
}

// Accepts strings as well as numbers and leaves the conversion to asInt. On failure out keeps its
// value and error holds the text that loadStageFile logs.
bool readInt(const engine::ValueMap& root, const std::string& key, int& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end()) {
        error = "key \"" + key + "\" is missing";
        return false;
    }
    const auto type = it->second.getType();
    if (type != engine::Value::Type::Integer && type != engine::Value::Type::Double &&
        type != engine::Value::Type::String) {
        error = "\"" + key + "\" is not a number";
        return false;
    }
    out = it->second.asInt();
    return true;
}

bool orthogonalNeighbours(const engine::Vec2& a, const engine::Vec2& b) {
    // Exactly one step apart: (2, 3) and (2, 4) give 0 + 1 = 1, a diagonal gives 2 and the same
    // cell 0. The exact comparison works because cell coordinates are whole numbers.
    const float dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return dx + dy == 1.f;
}

}  // namespace

const std::array<const char*, 7> StageManager::stageTableColumns = {
    "widthCount", "heightCount", "spaceCount_mini", "spaceCount_max",
    "useColorCount_1", "useColorCount_2", "useColorCount_3"};

StageManager* StageManager::getInstance() {
    // The constructor hands out a lambda that captures this, so the pointer has to stay valid
    // through shutdown.
    static StageManager* instance = new StageManager();  // lives until the process ends
    return instance;
}

StageManager::StageManager() {
    // The host's video callbacks branch on what the video is for; they read it here.
    NativeCodeLauncher::getInstance()->attachMovieType([this] { return movieType; });
}

// ====================================================================== catalogue

std::vector<std::string> StageManager::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (true) {
        // Each separator ends a piece, so neighbouring and trailing ones yield empty pieces:
        // "a,,b," gives "a", "", "b" and "". Empty text gives one empty piece, which is why
        // loadStageCSV can read lines[0] without a check.
        const size_t i = separators.empty() || pos >= text.size() ? std::string::npos
                                                                   : text.find_first_of(separators, pos);
        if (i == std::string::npos) {
            pieces.push_back(pos < text.size() ? text.substr(pos) : std::string());
            return pieces;
        }
        pieces.push_back(text.substr(pos, i - pos));
        pos = i + 1;
    }
}

// Skips leading blanks, takes one optional sign and stops at the first character that is not a
// digit: " 12x" gives 12, and a field without digits gives 0.
int32_t StageManager::parseTableInt(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        value = value * 10 + (field[i] - '0');
        // Capping after each digit keeps value from overflowing however long the field is. The cap
        // is one above INT32_MAX so that -2147483648 still comes out exactly; the clamp below
        // brings the positive case down.
        if (value > static_cast<long long>(INT32_MAX) + 1) value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Turns the CSV's rows into one vector per named column, found through the header, so the file's
// column order is free. Each kept line appends one value to each vector; they stay equally long
// and one row number indexes them all.
void StageManager::loadStageCSV() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(stageTableFileName);
    if (text.empty()) ENGINE_LOG("%s: missing or empty; the stage table has no rows", stageTableFileName);
    const std::vector<std::string> lines = split(text, "\n");
    const std::vector<std::string> header = split(lines[0], ",");

    std::array<int, 7> columnIndex{};
    for (size_t c = 0; c < stageTableColumns.size(); ++c) {
        auto it = std::find(header.begin(), header.end(), stageTableColumns[c]);
        columnIndex[c] = it == header.end() ? -1 : static_cast<int>(it - header.begin());
        if (it == header.end() && !text.empty())
            ENGINE_LOG("%s: column \"%s\" is missing from the header; it reads as 0", stageTableFileName,
                       stageTableColumns[c]);
    }

    size_t needed = 0;  // fields a row must have to reach every read column
    // A missing column has index -1 and so asks for 0 fields; if the last one read is at index 6,
    // a row needs 7.
    for (int j : columnIndex) needed = std::max(needed, static_cast<size_t>(j + 1));

    std::array<std::vector<int32_t>, 7> columns;
    int dataNumber = 0;
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> fields = split(lines[l], ",");
        // A skipped line does not advance dataNumber, so row numbers count kept lines only, from 0
        // below the header.
        if (fields.size() < 2) continue;  // an empty (last) line
        if (fields.size() > header.size())
            ENGINE_LOG("%s: line %zu (data row %d) has %zu fields, the header %zu; the extra fields are ignored",
                       stageTableFileName, l + 1, dataNumber, fields.size(), header.size());
        else if (fields.size() < needed)
            ENGINE_LOG("%s: line %zu (data row %d) has %zu fields, %zu are needed; the missing ones read as 0",
                       stageTableFileName, l + 1, dataNumber, fields.size(), needed);
        for (size_t c = 0; c < columns.size(); ++c) {
            const int j = columnIndex[c];
            columns[c].push_back(j >= 0 && static_cast<size_t>(j) < fields.size() ? parseTableInt(fields[j]) : 0);
        }
        ++dataNumber;
    }
    // The old table is dropped even if the file gave no rows. The columns then exist but are
    // empty, and tableValue logs the row it cannot find.
    stageParameterTable.clear();
    for (size_t c = 0; c < columns.size(); ++c) stageParameterTable[stageTableColumns[c]] = std::move(columns[c]);
}

// On failure out is left alone, so the value the caller gave it stands. An unknown column fails
// without a log line; a row outside the table is logged.
bool StageManager::tableValue(const char* column, int row, int32_t& out) {
    auto it = stageParameterTable.find(column);
    if (it == stageParameterTable.end()) return false;
    if (row < 0 || static_cast<size_t>(row) >= it->second.size()) {
        ENGINE_LOG("%s: no data row %d for \"%s\" (the table has %zu rows)", stageTableFileName, row, column,
                   it->second.size());
        return false;
    }
    out = it->second[static_cast<size_t>(row)];
    return true;
}

bool StageManager::isOldStage() {
    return game()->stageNumber <= StageCounts::handMadeIn(game()->difficultyMode);
}

// Picks one of the four table rows kept for the current difficulty. Three ranges of stage numbers
// give tiers 0 to 2, and a number outside them takes tier 3.
int StageManager::getStageDataNumber() {
    const int s = game()->stageNumber;
    const int m = game()->difficultyMode;
    auto tierOf = [s](int t0From, int t0To, int t1From, int t1To, int t2From, int t2To) {
        if (s >= t0From && s <= t0To) return 0;
        if (s >= t1From && s <= t1To) return 1;
        if (s >= t2From && s <= t2To) return 2;
        return 3;
    };
    int tier = 0;
    switch (m) {
        case Enums::Easy:
        case Enums::Normal: tier = tierOf(73, 99, 100, 149, 150, 199); break;
        case Enums::Hard:
        case Enums::Super:
        case Enums::God: tier = tierOf(136, 149, 150, 169, 170, 199); break;
        case Enums::Special: tier = tierOf(135, 149, 150, 169, 170, 199); break;
        case Enums::Ultimate: tier = tierOf(1, 4, 5, 99, 100, 199); break;
        default: tier = 0; break;
    }
    // With four rows per mode, mode value 2 and tier 1 give 1 + 4 * (2 - 1) = row 5. An unknown
    // mode ends at row 0.
    const int number = isMode(m) ? tier + 4 * (m - 1) : tier;
    ENGINE_LOG("Stage:%d %d番目を使います", s, number);
    return number;
}

void StageManager::setCreateStageData() {
    const int row = getStageDataNumber();
    loadStageLengthCSVData(row);
    loadStageBlockPuzzleCSVData(row);
}

// Width and height both have to match an entry of kSizes; otherwise, or when the row is missing,
// stageSizeType keeps the value it had.
void StageManager::loadStageLengthCSVData(int row) {
    int32_t w = 0, h = 0;
    tableValue("widthCount", row, w);
    if (!tableValue("heightCount", row, h)) return;
    static const struct { int w, h, type; } kSizes[] = {{5, 5, 0}, {5, 6, 1}, {5, 7, 2}, {6, 7, 3}, {6, 8, 4}, {7, 9, 5}};
    for (const auto& s : kSizes) {
        if (s.w == w && s.h == h) {
            game()->stageSizeType = s.type;
            return;
        }
    }
}

// Draws the number of holes between the row's two bounds. A failed lookup leaves its bound at 0,
// so a missing row asks for no holes.
void StageManager::loadStageBlockPuzzleCSVData(int row) {
    int32_t lo = 0, hi = 0;
    tableValue("spaceCount_mini", row, lo);
    tableValue("spaceCount_max", row, hi);
    game()->useSpaceCount = engine::Random::randomInt(lo, hi);
    ENGINE_LOG("使用する空白の数:%d", game()->useSpaceCount);
}

void StageManager::loadStageColorCountCSVData(int row) {
    int32_t weights[3] = {0, 0, 0};
    tableValue("useColorCount_1", row, weights[0]);
    tableValue("useColorCount_2", row, weights[1]);
    tableValue("useColorCount_3", row, weights[2]);
    // The bag of a ones, b twos and c threes, drawn from without building it.
    long long total = 0;
    // Negative weights count as 0 here and in the loop below; the two have to agree, or pick could
    // run past the last weight.
    for (int32_t w : weights) total += std::max<int32_t>(w, 0);
    if (total <= 0) {
        ENGINE_LOG("%s: data row %d has no colour weights; one colour is used", stageTableFileName, row);
        game()->useColorCount = 1;
    } else {
        // Three int32 weights can add up to more than an int holds, hence the long long total and
        // the cap on the argument.
        long long pick = engine::Random::randomInt(0, static_cast<int>(std::min<long long>(total - 1, INT_MAX)));
        int count = 1;
        // Takes each weight off pick until pick falls inside one. With weights 2, 3 and 5, a pick
        // of 0 or 1 gives one colour, 2 to 4 two and 5 to 9 three; pick 4 becomes 4 - 2 = 2, which
        // is below 3.
        for (int i = 0; i < 3; ++i) {
            const int32_t w = std::max<int32_t>(weights[i], 0);
            if (pick < w) {
                count = i + 1;
                break;
            }
            pick -= w;
        }
        game()->useColorCount = count;
    }
    ENGINE_LOG("使用する色の数:%d", game()->useColorCount);
}

std::string StageManager::getModeWord(int mode) {
    if (!isMode(mode)) return "";
    return "stage_" + std::to_string(mode);
}

// Mode value 2 and stage 75 give "stage_2_75.plist". loadStagetData and writePlist share this
// name, so a change here has to suit stage files that already exist.
std::string StageManager::getStageFileName() {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%d.plist", getModeWord(game()->difficultyMode).c_str(),
                  game()->stageNumber);
    return name;
}

bool StageManager::loadStagetData() { return loadStageFile(getStageFileName()); }

// Run on a failed load so that groups read before the bad key do not stay behind as half a board.
// allTiles is not touched.
void StageManager::clearStageFileData() {
    colorOrder.clear();
    for (auto& p : answerPaths) p.clear();
    for (auto& p : currentPaths) p.clear();
    spaceCells.clear();
}

// Checks the file while reading it: each group becomes a full path in answerPaths, and its first
// cell alone goes into currentPaths. Cells are appended, so both have to be empty on entry, as
// initializeData leaves them. The list of board cells does not come from here; allTiles stays as
// it was.
bool StageManager::loadStageFile(const std::string& fileName) {
    colorOrder.clear();
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        ENGINE_LOG("%s: stage file not found; the board stays empty", fileName.c_str());
        return false;
    }
    std::optional<engine::ValueMap> file = engine::PlistIO::readFile(path);
    if (!file) {
        ENGINE_LOG("%s: not a readable stage file; the board stays empty", fileName.c_str());
        return false;
    }
    const engine::ValueMap& root = *file;
    auto fail = [&](const std::string& problem) {
        ENGINE_LOG("%s: %s; the board stays empty", fileName.c_str(), problem.c_str());
        clearStageFileData();
        return false;
    };
    std::string error;
    int groups = 0;
    if (!readInt(root, "allColorCount", groups, error)) return fail(error);
    if (groups < 1 || groups > kMaxColorGroups)
        return fail("allColorCount is " + std::to_string(groups) + ", not 1..5");

    char key[64];
    for (int c = 1; c <= groups; ++c) {
        int count = 0;
        std::snprintf(key, sizeof(key), "colorCount_%d", c);
        if (!readInt(root, key, count, error)) return fail(error);
        // Each cell needs a key of its own, so a count above the number of keys in the file cannot
        // be right. The check also bounds the loop below.
        if (count < 1 || static_cast<size_t>(count) > root.size())
            return fail(std::string(key) + " is " + std::to_string(count));
        // A group number in the file is not a colour: the colour is drawn here, so one file can
        // appear in different colours.
        const Enums::ColorType color = getUseColorType();
        Path& answer = answerPaths[static_cast<size_t>(getColorNumber(color))];
        Path& current = currentPaths[static_cast<size_t>(getColorNumber(color))];
        for (int k = 1; k <= count; ++k) {
            std::snprintf(key, sizeof(key), "color_%d_%d", c, k);
            engine::Vec2 p;
            if (!readPoint(root, key, p, error)) return fail(error);
            if (!answer.empty() && !orthogonalNeighbours(answer.back().point, p))
                return fail(std::string(key) + " is not next to the cell before it");
            const Structs::BlockStructure cell = createBlockStructure(p, color);
            answer.push_back(cell);
            // Only the start panel is placed; the player draws the rest of the path.
            if (k == 1) current.push_back(cell);
        }
    }

    spaceCells.clear();
    int spaces = 0;
    if (!readInt(root, "spaceCount", spaces, error)) return fail(error);
    // Unlike the cells of a colour group, holes may number 0.
    if (spaces < 0 || static_cast<size_t>(spaces) > root.size())
        return fail("spaceCount is " + std::to_string(spaces));
    for (int i = 1; i <= spaces; ++i) {
        std::snprintf(key, sizeof(key), "space_%d", i);
        engine::Vec2 p;
        if (!readPoint(root, key, p, error)) return fail(error);
        spaceCells.push_back(p);
    }

    size_t longest = 0;
    // Slot n holds colour 1 << n, so this walk visits the colours in rising value; the tie rule
    // below depends on that order.
    for (int n = 0; n < colorSlotCount; ++n) {
        const Path& answer = answerPaths[static_cast<size_t>(n)];
        if (!answer.empty() && answer.size() >= longest) {  // a tie goes to the higher colour
            longest = answer.size();
            longestColor = answer.front().color;
        }
    }
    return true;
}

Enums::ColorType StageManager::getUseColorType() {
    return StageGenerator::drawColor(colorOrder, engine::Random::shared());
}

// Gives the exponent of a colour, which is a power of two: 4 gives 2 and 64 gives 6. Other values,
// 1 included, give 0, which colorSlot turns into -1.
int StageManager::getColorNumber(int color) {
    for (int n = 1; n <= 11; ++n)
        if (color == (1 << n)) return n;
    return 0;
}

// The result depends on the current stage as well as the mode; updateMaxClearStageNumber stores it
// as the progress mark.
int StageManager::getTotalStageCount() {
    return StageCounts::globalIndex(game()->difficultyMode, game()->stageNumber);
}

void StageManager::setLanguage() { language = 0; }

// Works out how far each mode is unlocked and compares that with releasedPageCounts. True means a
// level differs from the stored one, and popupDifficultMode then holds the mode; if several
// changed, the last one in the loop wins. A silent call stores the levels without reporting them,
// so a later call finds no difference.
bool StageManager::checkReleaseDifficultStage(bool silent) {
    static constexpr int kFirstStages[] = {38, 78, 118, 158, 198, 238, 278, 318, 358, 398};
    UDManager* store = UDManager::shareUDManager();
    bool result = false;
    for (int m = Enums::Easy; m <= Enums::Ultimate; ++m) {
        const auto mode = static_cast<Enums::DifficultyMode>(m);
        int level = 2;
        for (int b = 0; b < 10; ++b) {
            for (int k = 0; k < 3; ++k) {
                if (store->getDataInt(store->getStageReleaseKey(kFirstStages[b] + k, mode), 0) == 1) {
                    // One released stage of the three is enough, and a later band overrides an
                    // earlier one even if bands between them are locked. Stage 119 lies in band b
                    // = 2, giving 4 + 2 * 2 = 8; with nothing released the level stays 2.
                    level = 4 + 2 * b;
                    break;
                }
            }
        }
        // 22 is 4 + 2 * 9, the level of the last band, so turning the check off unlocks as much as
        // the loop could.
        if (!game()->isReleaseCheck) level = 22;
        int& stored = releasedPageCounts[m];
        if (!silent && stored != level) {
            popupDifficultMode = m;
            result = true;
        }
        stored = level;
    }
    return result;
}

std::string StageManager::getPopupDifficultMode() {
    static const char* kWords[] = {"EASY", "NORMAL", "HARD", "SUPER", "SPECIAL", "GOD", "ULTIMATE"};
    if (!isMode(popupDifficultMode)) return "";
    return kWords[popupDifficultMode - 1];
}

// ====================================================================== board model

int StageManager::colorSlot(int color) {
    const int n = getColorNumber(color);
    // getColorNumber returns 0 for a value that is no colour, so slot 0 has to count as a failure.
    return n > 0 && n < colorSlotCount ? n : -1;
}

// Null means the colour has no slot. getPath is the reading counterpart and returns an empty path
// instead, so its callers need no null check.
StageManager::Path* StageManager::pathOf(int color) {
    const int slot = colorSlot(color);
    return slot < 0 ? nullptr : &currentPaths[static_cast<size_t>(slot)];
}

const StageManager::Path& StageManager::getPath(int color) const {
    // Static, because the returned reference has to stay valid after the call.
    static const Path kNone;
    const int slot = colorSlot(color);
    return slot < 0 ? kNone : currentPaths[static_cast<size_t>(slot)];
}

// The -1 tells a point that is no board cell from an empty cell; getColorTile returns Empty for
// both.
int StageManager::findTile(const engine::Vec2& point) const {
    for (size_t i = 0; i < allTiles.size(); ++i)
        if (allTiles[i].point == point) return static_cast<int>(i);
    return -1;
}

// Has to run before a board is filled, since the loaders append. In a stage-creation run
// stageNumber and difficultyMode must be set beforehand, because the table row is chosen from
// them.
void StageManager::initializeData() {
    allTiles.clear();
    for (auto& p : currentPaths) p.clear();
    for (auto& p : answerPaths) p.clear();
    colorOrder.clear();
    spaceCells.clear();
    baseColorCells.clear();
    createSpaceCells.clear();
    lastPanel = Common::initiaclizeVec;
    lastPanelEntry = Common::initiaclizeVec;
    game()->remainingHintCount = Common::hintMaxCount;
    if (game()->isCreateStageMode) {
        // A retry of the same stage keeps its colour count.
        const int mode = game()->difficultyMode, stage = game()->stageNumber;
        if (mode != colorCountCacheMode || stage != colorCountCacheStage) {
            colorCountCacheMode = mode;
            colorCountCacheStage = stage;
            loadStageColorCountCSVData(getStageDataNumber());
        }
    }
}

Structs::BlockStructure StageManager::createBlockStructure(const engine::Vec2& point, Enums::ColorType color) {
    Structs::BlockStructure cell;
    cell.stageType = Enums::GameBoard;
    cell.point = point;
    cell.color = color;
    cell.evaluate = 0;
    return cell;
}

void StageManager::addAllTile(const Structs::BlockStructure& cell) { allTiles.push_back(cell); }

// Puts a start panel on its colour's path only; the matching tile in allTiles is not coloured
// here. resetColor carries path colours over to the tiles.
void StageManager::addColorTile(const Structs::BlockStructure& cell) {
    Path* path = pathOf(cell.color);
    if (!path) {
        ENGINE_LOG("StageManager: start panel at (%d, %d) has no panel colour (%d)", static_cast<int>(cell.point.x),
                   static_cast<int>(cell.point.y), static_cast<int>(cell.color));
        return;
    }
    path->push_back(cell);
    // Hand-made stages fill colorOrder here, in order of placement and without duplicates; for
    // stage files the colours are drawn during loading.
    if (isOldStage() && std::find(colorOrder.begin(), colorOrder.end(), cell.color) == colorOrder.end())
        colorOrder.push_back(cell.color);
}

void StageManager::addBaseColorVec(int color, const engine::Vec2& point) {
    Structs::BlockStructure cell = createBlockStructure(point, static_cast<Enums::ColorType>(color));
    baseColorCells.push_back(cell);
}

// Searches from the back so that the newest entry for a colour wins. A colour without an entry
// gives ZERO, which reads the same as cell (0, 0).
engine::Vec2 StageManager::getBaseVec(int color) {
    for (auto it = baseColorCells.rbegin(); it != baseColorCells.rend(); ++it)
        if (it->color == color) return it->point;
    return engine::Vec2::ZERO;
}

// A colour counts as taken once its path has a cell, so each panel has to go through addColorTile
// before the next colour is drawn, or a colour may come up twice.
Enums::ColorType StageManager::getPanelColor() {
    std::vector<Enums::ColorType> candidates;
    for (Enums::ColorType c : kPanelColors)
        if (getPath(c).empty()) candidates.push_back(c);
    if (candidates.empty()) return Enums::Empty;  // more start panels than colours
    return candidates[static_cast<size_t>(engine::Random::randomInt(0, static_cast<int>(candidates.size()) - 1))];
}

Enums::ColorType StageManager::getColorTile(const engine::Vec2& point) {
    const int i = findTile(point);
    return i < 0 ? Enums::Empty : allTiles[static_cast<size_t>(i)].color;
}

// Knows only the holes read from a stage file; the generator's are kept in createSpaceCells.
bool StageManager::isSpaceCoordinate(const engine::Vec2& point) {
    return std::find(spaceCells.begin(), spaceCells.end(), point) != spaceCells.end();
}

// Listeners get the address of a local cell, so they have to copy what they need before this
// returns. Only the colour carries information; the point is a filler.
void StageManager::postConnect(Enums::ColorType color) {
    Structs::BlockStructure cell = createBlockStructure(engine::Vec2::ZERO, color);
    post(Common::noti_reWrietConnectKey, &cell);
}

// Returns true only when a path has grown onto point. A touch on a coloured cell selects that
// colour and returns false; behind the head it also cuts the path so that point becomes the new
// head. For an empty cell the colours are tried in colorOrder, so with two heads next to it the
// selected colour wins.
bool StageManager::isAbleSetPanel(const engine::Vec2& point) {
    const int i = findTile(point);
    if (i >= 0 && allTiles[static_cast<size_t>(i)].color != Enums::Empty) {
        const Enums::ColorType c = allTiles[static_cast<size_t>(i)].color;
        changeSelectedColor(c);
        const Path& path = getPath(c);
        if (!path.empty() && path.back().point == point) return false;  // a head only selects its colour
        resetTileColor(point, c);
        postConnect(c);
        return false;
    }
    // A copy: a successful extension reorders nothing, but the list must not move under us.
    const std::vector<Enums::ColorType> order = colorOrder;
    for (Enums::ColorType d : order)
        if (isAbleSetPersonalColorPanel(point, d)) return true;
    return false;
}

bool StageManager::isAbleSetNewPanel(const engine::Vec2& point) { return isAbleSetPanel(point); }

bool StageManager::isAbleSetPersonalColorPanel(const engine::Vec2& point, Enums::ColorType color) {
    const Path& path = getPath(color);
    if (path.empty()) return false;
    const engine::Vec2 h = path.back().point;
    if (!orthogonalNeighbours(h, point)) return false;
    // Only board cells join a path (a path cell is always a cell of allTiles).
    const int i = findTile(point);
    // Refusing coloured cells keeps one cell from joining two paths.
    if (i < 0 || allTiles[static_cast<size_t>(i)].color != Enums::Empty) return false;
    // The colour is passed by value, which matters: path refers to the vector that
    // setDesignedColor appends to, and appending may move its elements.
    setDesignedColor(point, path.back().color);
    postConnect(color);
    return true;
}

bool StageManager::isAbleSetNewPersonalColorPanel(const engine::Vec2& point, Enums::ColorType color) {
    return isAbleSetPersonalColorPanel(point, color);
}

// Puts color first and rebuilds the rest in kPanelColors order, so the earlier ranking is lost.
// Other colours without a path drop out.
void StageManager::changeSelectedColor(Enums::ColorType color) {
    std::vector<Enums::ColorType> order{color};
    for (Enums::ColorType c : kPanelColors)
        if (c != color && !getPath(c).empty()) order.push_back(c);
    colorOrder = std::move(order);
}

// Cuts the path after point and empties the tiles beyond it. For a path A, B, C, D and a touch on
// B, A and B remain while C and D become Empty. A point that is not on the path cuts nothing, but
// the event is still sent.
void StageManager::resetTileColor(const engine::Vec2& point, Enums::ColorType color) {
    Path* path = pathOf(color);
    if (!path) return;
    Path kept;
    bool found = false;
    for (const auto& cell : *path) {
        if (found) {
            const int i = findTile(cell.point);
            if (i >= 0) allTiles[static_cast<size_t>(i)].color = Enums::Empty;
            continue;
        }
        kept.push_back(createBlockStructure(cell.point, color));
        if (cell.point == point) found = true;
    }
    *path = std::move(kept);
    post(Common::noti_changeTileColorKey);
}

// Changes tile and path together to keep the two records in step. Empty clears the tile only and
// leaves the paths as they are.
void StageManager::setDesignedColor(const engine::Vec2& point, Enums::ColorType color) {
    const int i = findTile(point);
    if (i >= 0) allTiles[static_cast<size_t>(i)].color = color;
    if (color == Enums::Empty) return;
    if (Path* path = pathOf(color)) path->push_back(createBlockStructure(point, color));
}

// Repaints allTiles from the paths. Tiles on no path keep their colour, so this does not clear the
// board.
void StageManager::resetColor() {
    for (const Path& path : currentPaths)
        for (const auto& cell : path) {
            const int i = findTile(cell.point);
            if (i >= 0) allTiles[static_cast<size_t>(i)].color = cell.color;
        }
}

// The top panel is the last cell of its colour's path, the one from which the path can grow.
bool StageManager::isTopPanel(const Structs::BlockStructure& cell) {
    if (cell.color == Enums::Empty) return false;
    const Path& path = getPath(cell.color);
    return !path.empty() && path.back().point == cell.point;
}

// Start panels count as well once their tiles are coloured: 12 coloured cells out of 30 give
// "12/30".
std::string StageManager::getSelectedTileCount() {
    const size_t n = allTiles.size();
    const size_t e = static_cast<size_t>(
        std::count_if(allTiles.begin(), allTiles.end(), [](const auto& c) { return c.color == Enums::Empty; }));
    char text[32];
    std::snprintf(text, sizeof(text), "%zu/%zu", n - e, n);
    return text;
}

// The test is only that no tile is Empty; how the paths run does not matter. Progress is stored
// before the event so that listeners already find the new mark.
void StageManager::checkStageClear() {
    for (const auto& cell : allTiles)
        if (cell.color == Enums::Empty) return;
    updateMaxClearStageNumber();
    post(Common::noti_stageClearKey);
}

// Only raises the mark, so replaying an earlier stage does not lower it.
void StageManager::updateMaxClearStageNumber() {
    const int index = getTotalStageCount();
    UDManager* store = UDManager::shareUDManager();
    if (store->getDataInt(UDManager::clearMaxStageKey, 0) < index) store->setDataInt(UDManager::clearMaxStageKey, index);
}

// Gives the centre of a cell, with the board centred in the window and then shifted by the adjust
// vector. It relies on blockSize_, so resetBlockSize has to run first.
engine::Vec2 StageManager::getPanelPoint(const engine::Vec2& point, Enums::StageType type) {
    const bool game = type == Enums::GameBoard;
    const int originX = game ? boardOriginX : titleBoardOriginX;
    const int originY = game ? boardOriginY : titleBoardOriginY;
    const int w = game ? boardWidthCount : titleBoardWidthCount;
    const int h = game ? boardHeightCount : titleBoardHeightCount;
    const engine::Vec2 a = game ? Common::stageAdjust : Common::titleStageAdjust;
    const float bw = blockSize_.width, bh = blockSize_.height;
    const float g = Common::BlockDuration;
    const float W = Common::WinSize.width, H = Common::WinSize.height;
    const int i = static_cast<int>(point.x - static_cast<float>(originX));
    const int j = static_cast<int>(point.y - static_cast<float>(originY));
    // The inner bracket is the board's full width. With W 640, bw 92, g 2 and 5 columns it is 468,
    // so the margin is 86, the first centre lies at 132 and the next at 226, before a.x is added.
    const float x = bw / 2 + (bw + g) * static_cast<float>(i) + a.x + (W - (bw * w + g * (w - 1))) / 2;
    // Subtracting from H makes y fall as the row number rises.
    const float y = H - bw / 2 - (g + bh) * static_cast<float>(j) - ((H - (g * (h - 1) + bh * h)) / 2 - a.y);
    return {x, y};
}

// Game boards of 7 or more columns use the smaller block, giving a blockScale of 78.2 / 92 = 0.85.
// boardWidthCount therefore has to be set before this call, and positions computed earlier no
// longer fit.
void StageManager::resetBlockSize(Enums::StageType type) {
    float s = 92.f;
    if (type == Enums::GameBoard && boardWidthCount > 6) s = 78.2f;
    blockSize_ = engine::Size(s, s);
    blockScale = s / 92.f;
    storeCommonBlockSize(Common::blockSize, blockSize_);
}

// A value that is none of the five panel colours gives opaque black.
engine::Color4F StageManager::getColor4F(int color) {
    auto rgb = [](int r, int g, int b) { return engine::Color4F(r / 255.f, g / 255.f, b / 255.f, 1.f); };
    switch (color) {
        case Enums::Aqua: return rgb(11, 165, 255);
        case Enums::Pink: return rgb(255, 45, 210);
        case Enums::Purple: return rgb(121, 14, 255);
        case Enums::Yellow: return rgb(255, 150, 10);
        case Enums::Green: return rgb(23, 220, 10);
        default: return engine::Color4F(0.f, 0.f, 0.f, 1.f);
    }
}

// ====================================================================== stage generator

void StageManager::showGeneratorBoard(const StageGenerator& generator) {
    // Copies the generator's state so that the board queries here work on it too. This is a
    // snapshot: later generator steps need another call. answerPaths and spaceCells are not
    // filled.
    allTiles = generator.allTiles;
    for (size_t i = 0; i < currentPaths.size(); ++i) currentPaths[i] = generator.currentPaths[i];
    colorOrder = generator.colorOrder;
    createSpaceCells = generator.createSpaceCells;
    lastPanel = generator.lastPanel;
    lastPanelEntry = generator.lastPanelEntry;
}

// Cells made by createBlockStructure have evaluate 0; the generator's values arrive through
// showGeneratorBoard. A point that is no board cell also gives 0.
int StageManager::getPanelEvaluate(const engine::Vec2& point) {
    const int i = findTile(point);
    return i < 0 ? 0 : allTiles[static_cast<size_t>(i)].evaluate;
}

// Writes the paths and holes held here, which in a creation run are those last copied by
// showGeneratorBoard, so the final copy has to be made first. The callback also runs after a
// failed write and has to look at its second argument.
void StageManager::writePlist() {
    const engine::ValueMap root = StageGenerator::stagePlist(currentPaths, createSpaceCells);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + getStageFileName();
    const bool written = engine::PlistIO::writeFile(root, path);
    if (!written) ENGINE_LOG("%s: the stage file cannot be written", path.c_str());
    if (stageFileWrittenCallback) stageFileWrittenCallback(path, written);
}
