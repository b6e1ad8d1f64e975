/*
 * Keeps the state of the puzzle and decides what a touched cell does to it. A touch enters through
 * isAbleSetSelectedPanel, is classified by decidePanelType, and then starts, extends, shortens or
 * joins the selected colour's path, or cuts the path of another colour. The cell colours in
 * boardTiles and the ordered cells in connectPaths describe the same paths, so a change to one has
 * to be matched in the other. Board cells must be added before a stage file is read, and
 * resetColor then paints the balls onto them.
 */
#include "GlimConnectManager.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "Common.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

using engine::Vec2;

namespace {

constexpr int kStageCount = 10;
constexpr const char* kStagePrefix = "GlimConnect_stage_1";
constexpr float kFrameDelay = 0.03f;

struct ColourInfo {
    const char* pattern;
    float r, g, b;
};

// Slot 0 is "no colour": black lines, the aqua pattern.
const ColourInfo kColours[GlimConnectManager::colorSlotCount] = {
    {"Trial_tile_anime_aqua_anime_1%04d.png", 0.f, 0.f, 0.f},
    {"Trial_tile_anime_aqua_anime_1%04d.png", 0.36862746f, 0.98431373f, 1.f},
    {"Trial_tile_anime_pink_anime_1%04d.png", 1.f, 0.74901962f, 0.89411765f},
    {"Trial_tile_anime_purple_anime_1%04d.png", 0.78431374f, 0.44705883f, 1.f},
    {"Trial_tile_anime_yellow_anime_1%04d.png", 1.f, 0.88627452f, 0.40392157f},
    {"Trial_tile_anime_green_anime_1%04d.png", 0.65490198f, 0.99607843f, 0.45490196f},
    {"Trial_tile_anime_red_purple_anime_1%04d.png", 1.f, 0.25098041f, 0.98039216f},
    {"Trial_tile_anime_rainbow_anime_1%04d.png", 0.84313726f, 0.96470588f, 0.13333334f},
    {"Trial_tile_anime_orange_pink_anime_1%04d.png", 1.f, 0.76862746f, 0.68627453f},
    {"Trial_tile_anime_muscat_anime_1%04d.png", 0.8509804f, 1.f, 0.42745098f},
    {"Trial_tile_anime_blue_anime_1%04d.png", 0.13725491f, 0.53333336f, 1.f},
};

// Both ends of the range are included, and a colour outside 1..10 falls back to the aqua frames.
// The number fills four digits after a literal 1, so frame 3 of aqua is
// Trial_tile_anime_aqua_anime_10003.png.
engine::RefPtr<engine::Animation> colourFrames(int colour, int first, int last) {
    const char* pattern = (colour >= 1 && colour <= 10) ? kColours[colour].pattern : kColours[1].pattern;
    std::vector<std::string> frames;
    char name[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof(name), pattern, i);
        frames.emplace_back(name);
    }
    return engine::Animation::create(frames, kFrameDelay, 1);
}

// A missing key and a value of another type both give nullopt, so a number stored as text is
// refused rather than converted.
std::optional<int> readInt(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != engine::Value::Type::Integer) return std::nullopt;
    return it->second.asInt();
}

}  // namespace

GlimConnectManager* GlimConnectManager::getInstance() {
    static GlimConnectManager instance;
    return &instance;
}

// The single instance outlives each board, so the cells, balls and paths of the last game have to
// be emptied here. stageNumber is kept, which lets loadStagetData go on to the next stage.
void GlimConnectManager::initializeData() {
    selectPanelColor = GlimConnectColorNone;
    boardTiles.clear();
    colorList.clear();
    for (int i = 0; i < colorSlotCount; ++i) {
        startPoints[i].clear();
        endPoints[i].clear();
        connectPaths[i].clear();
        provisionPoints[i] = GlimConnectProvisionNone;
        connectedFlags[i] = 0;
    }
}

void GlimConnectManager::loadStagetData() {
    // The first call picks a stage at random and later calls step through the cycle: 9 gives 10,
    // and 10 gives 1. The number moves on even when the file turns out bad, so the next call tries
    // a different one.
    if (stageNumber == 0) {
        stageNumber = engine::Random::randomInt(1, kStageCount);
    } else {
        stageNumber = stageNumber + 1 > kStageCount ? 1 : stageNumber + 1;
    }
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%d.plist", kStagePrefix, stageNumber);
    loadStageFile(name);
}

// The result is all or nothing: a problem at any entry also drops the balls already read. Paths,
// flags and cell colours are not touched, so initializeData has to run before and resetColor
// after.
bool GlimConnectManager::loadStageFile(const std::string& fileName) {
    colorList.clear();
    for (int i = 0; i < colorSlotCount; ++i) {
        startPoints[i].clear();
        endPoints[i].clear();
    }
    // With colorList empty, isStageCleared stays false, so a board without balls can't count as
    // solved.
    auto fail = [&](const std::string& problem) {
        ENGINE_LOG("%s: %s; the colour-connect board stays without balls", fileName.c_str(), problem.c_str());
        colorList.clear();
        for (int i = 0; i < colorSlotCount; ++i) {
            startPoints[i].clear();
            endPoints[i].clear();
        }
        return false;
    };
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return fail("stage file not found");
    std::optional<engine::ValueMap> file = engine::PlistIO::readFile(path);
    if (!file) return fail("not a readable property list");
    const engine::ValueMap& root = *file;

    const auto colours = readInt(root, "allColorCount");
    if (!colours) return fail("no integer \"allColorCount\"");
    if (*colours < 1 || *colours >= colorSlotCount) return fail("\"allColorCount\" " + std::to_string(*colours) + " is not 1..10");

    std::vector<Vec2> balls;
    for (int i = 1; i <= *colours; ++i) {
        const std::string countKey = "colorCount_" + std::to_string(i);
        const auto count = readInt(root, countKey);
        if (!count) return fail("no integer \"" + countKey + "\"");
        // The first entry becomes the start ball and the last the end ball. With a single entry
        // the colour would have no end ball to reach.
        if (*count < 2) return fail("\"" + countKey + "\" is below 2");
        for (int j = 1; j <= *count; ++j) {
            const std::string key = "color_" + std::to_string(i) + "_" + std::to_string(j);
            auto it = root.find(key);
            if (it == root.end() || it->second.getType() != engine::Value::Type::Map)
                return fail("no dictionary \"" + key + "\"");
            const auto x = readInt(it->second.asValueMap(), "x");
            const auto y = readInt(it->second.asValueMap(), "y");
            // The check stands before the skip, so a malformed cell between the balls also rejects
            // the file. With a count of 5, entries 1 and 5 become balls and 2 to 4 are only
            // checked.
            if (!x || !y) return fail("\"" + key + "\" lacks integer \"x\" and \"y\"");
            if (j != 1 && j != *count) continue;  // the cells between are the stored answer
            const Vec2 point(static_cast<float>(*x), static_cast<float>(*y));
            // A ball off the board or on another ball would make the stage unplayable.
            if (!boardTiles.empty() && findTile(point) < 0) return fail("\"" + key + "\" is not a board cell");
            for (const Vec2& b : balls)
                if (b == point) return fail("\"" + key + "\" lies on another ball");
            balls.push_back(point);
            const GlimConnectBlockStructure ball{1, point, static_cast<GlimConnectColorType>(i)};
            (j == 1 ? startPoints[i] : endPoints[i]).push_back(ball);
        }
        colorList.push_back(i);
    }
    return true;
}

void GlimConnectManager::resetColor() {
    for (int i = 0; i < colorSlotCount; ++i) {
        for (const auto& b : startPoints[i]) setDesignedColor(b.blockPoint, i);
        for (const auto& b : endPoints[i]) setDesignedColor(b.blockPoint, i);
    }
}

// Wider boards get smaller cells, and blockScale is the edge relative to 92: a width of 7 gives 80
// / 92, about 0.87. A width outside 5..12 keeps the current edge, which may come from an earlier
// board.
void GlimConnectManager::resetBlockSize() {
    float s = blockSize.width;
    switch (stageWidthCount) {
        case 7: s = 80.f; break;
        case 8: s = 70.f; break;
        case 9: s = 60.f; break;
        case 10: s = 55.f; break;
        case 5:
        case 6:
        case 11:
        case 12: s = 92.f; break;
        default: break;
    }
    blockSize = engine::Size(s, s);
    blockScale = blockSize.width / 92.f;
}

GlimConnectBlockStructure GlimConnectManager::createBlockStructure(const Vec2& point, GlimConnectColorType colour) const {
    return GlimConnectBlockStructure{1, point, colour};
}

void GlimConnectManager::addAllTile(const GlimConnectBlockStructure& structure) { boardTiles.push_back(structure); }

// Exact float comparison works here because cell points are whole numbers converted from int.
int GlimConnectManager::findTile(const Vec2& point) const {
    for (size_t i = 0; i < boardTiles.size(); ++i)
        if (boardTiles[i].blockPoint == point) return static_cast<int>(i);
    return -1;
}

// An empty cell and a point off the board both give GlimConnectColorNone; findTile tells them
// apart.
GlimConnectColorType GlimConnectManager::getColorTile(const Vec2& point) const {
    const int i = findTile(point);
    return i < 0 ? GlimConnectColorNone : boardTiles[static_cast<size_t>(i)].colorType;
}

// Gives the centre of a cell, with the whole grid centred in the window. With an edge of 92, a gap
// of 7.2 and 5 columns the grid is 488.8 wide; in a window 640 wide the margin is 75.6, so column
// 0 lies at 121.6 and column 2 at 320, the middle. Rows count from the top while y grows upwards,
// hence the subtraction from H.
Vec2 GlimConnectManager::getPanelPoint(const Vec2& point, int /*stageType*/) const {
    const float s = blockSize.width;
    const float g = blockGap;
    const float w = static_cast<float>(stageWidthCount);
    const float h = static_cast<float>(stageHeightCount);
    const float W = Common::WinSize.width;
    const float H = Common::WinSize.height;
    const float col = std::trunc(point.x - static_cast<float>(stageStartX));
    const float row = std::trunc(point.y - static_cast<float>(stageStartY));
    return Vec2(s / 2 + (s + g) * col + (W - (s * w + g * (w - 1))) / 2,
                H - s / 2 - (s + g) * row - (H - (s * h + g * (h - 1))) / 2);
}

bool GlimConnectManager::isInitializePoint(const Vec2& point) const {
    for (int i = 0; i < colorSlotCount; ++i) {
        for (const auto& b : startPoints[i])
            if (b.blockPoint == point) return true;
        for (const auto& b : endPoints[i])
            if (b.blockPoint == point) return true;
    }
    return false;
}

void GlimConnectManager::setSelectPanelColor(int colour) {
    selectPanelColor = isSlot(colour) ? static_cast<GlimConnectColorType>(colour) : GlimConnectColorNone;
}

void GlimConnectManager::resetConnect() { connectedFlags[selectPanelColor] = 0; }

void GlimConnectManager::isAbleSetSelectedPanel(const Vec2& point) {
    if (selectPanelColor == GlimConnectColorNone) return;
    // Once a colour is joined, the rest of the drag leaves its path alone until a new press clears
    // the flag. The clear test still runs on every touch with a selected colour.
    if (connectedFlags[selectPanelColor] == 0) changePanelStatus(point);
    checkStageClear();
}

void GlimConnectManager::changePanelStatus(const Vec2& point) {
    const int c = selectPanelColor;
    switch (decidePanelType(point)) {
        case 0:
            // Touching a ball joins the path if it can, and otherwise starts the path afresh from
            // that ball. Dragging back onto the ball a path began at therefore shrinks it to that
            // one cell.
            if (!checkConnect(point)) selectInitialPanel(point, GlimConnectProvisionStart);
            break;
        case 1:
            if (!checkConnect(point)) selectInitialPanel(point, GlimConnectProvisionEnd);
            break;
        case 2: return;  // the head itself: nothing moved
        case 3: selectMiddlePanel(point, c); break;
        case 4: selectGrayPanel(point); break;
        default: crossedOtherColorPanel(point); break;
    }
    postChange(c);
}

void GlimConnectManager::postChange(int colour) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(changeTileColorKey);
    // The event carries the address of a local variable, so a listener must read the colour during
    // the dispatch and not keep the pointer.
    int data = colour;
    events->dispatchCustomEvent(reWrietConnectKey, &data);
}

// The balls are tested first, so a head that lies on a ball gives 0 or 1 and not 2. A point off
// the board gives 4, and selectGrayPanel then turns it down.
int GlimConnectManager::decidePanelType(const Vec2& point) const {
    const int c = selectPanelColor;
    if (!startPoints[c].empty() && startPoints[c].front().blockPoint == point) return 0;
    if (!endPoints[c].empty() && endPoints[c].front().blockPoint == point) return 1;
    const int i = findTile(point);
    if (i < 0) return 4;
    const int colour = boardTiles[static_cast<size_t>(i)].colorType;
    if (colour == GlimConnectColorNone) return 4;
    if (colour != c) return 5;
    const CellList& path = connectPaths[c];
    if (!path.empty() && path.back().blockPoint == point) return 2;
    for (size_t k = 0; k + 1 < path.size(); ++k)
        if (path[k].blockPoint == point) return 3;
    // A cell of the selected colour that is not on its path also ends here; releaseColorConnect
    // then finds nothing to cut.
    return 5;
}

bool GlimConnectManager::isNeighbour(const Vec2& a, const Vec2& b) {
    return (a.y == b.y && (a.x == b.x - 1 || a.x == b.x + 1)) || (a.x == b.x && (a.y == b.y - 1 || a.y == b.y + 1));
}

// Joins the path to the ball opposite the one it began at. This needs the touched cell to be that
// ball and the head to be right beside it. When a joined path is pressed on its far ball, the head
// is the ball itself and not a neighbour, so this returns false and the path restarts from there.
bool GlimConnectManager::checkConnect(const Vec2& point) {
    const int c = selectPanelColor;
    const CellList* target = nullptr;
    if (provisionPoints[c] == GlimConnectProvisionEnd) target = &startPoints[c];
    if (provisionPoints[c] == GlimConnectProvisionStart) target = &endPoints[c];
    if (!target || target->empty() || connectPaths[c].empty()) return false;
    const Vec2 goal = target->front().blockPoint;
    const Vec2 head = connectPaths[c].back().blockPoint;
    if (!isNeighbour(head, goal) || getColorTile(head) != c) return false;
    if (point != goal) return false;
    connectedFlags[c] = 1;
    connectPaths[c].push_back(createBlockStructure(point, static_cast<GlimConnectColorType>(c)));
    setDesignedColor(goal, c);
    return true;
}

void GlimConnectManager::selectInitialPanel(const Vec2& point, GlimConnectProvisionPointType from) {
    const int c = selectPanelColor;
    // The old path includes its first ball, and the second one too if it was joined, so this loop
    // blanks them as well. Both balls must be painted again afterwards.
    for (const auto& cell : connectPaths[c]) setDesignedColor(cell.blockPoint, GlimConnectColorNone);
    connectPaths[c].assign(1, createBlockStructure(point, static_cast<GlimConnectColorType>(c)));
    for (const auto& b : startPoints[c]) setDesignedColor(b.blockPoint, c);
    for (const auto& b : endPoints[c]) setDesignedColor(b.blockPoint, c);
    provisionPoints[c] = from;
}

// Makes the given cell the new head and blanks what follows it. For a path A, B, C, D and point B,
// the result is A, B, while C and D become empty; if D is a ball, the repaint restores it. The
// point must be on the path, otherwise it would be appended after the whole of it.
void GlimConnectManager::selectMiddlePanel(const Vec2& point, int colour) {
    if (!isSlot(colour)) return;
    CellList kept;
    bool found = false;
    for (const auto& cell : connectPaths[colour]) {
        if (found) {
            setDesignedColor(cell.blockPoint, GlimConnectColorNone);
            continue;
        }
        if (cell.blockPoint == point) {
            found = true;
            continue;
        }
        kept.push_back(cell);
    }
    kept.push_back(createBlockStructure(point, static_cast<GlimConnectColorType>(colour)));
    for (const auto& b : startPoints[colour]) setDesignedColor(b.blockPoint, colour);
    for (const auto& b : endPoints[colour]) setDesignedColor(b.blockPoint, colour);
    connectPaths[colour] = std::move(kept);
}

void GlimConnectManager::selectGrayPanel(const Vec2& point) {
    const int c = selectPanelColor;
    if (connectPaths[c].empty()) return;
    // Only a cell sharing an edge with the head extends the path. If a quick drag skips a cell,
    // nothing is added until the finger is beside the head again.
    if (!isNeighbour(connectPaths[c].back().blockPoint, point)) return;
    const int i = findTile(point);
    if (i < 0 || boardTiles[static_cast<size_t>(i)].colorType != GlimConnectColorNone) return;
    setDesignedColor(point, c);
    connectPaths[c].push_back(createBlockStructure(point, static_cast<GlimConnectColorType>(c)));
}

void GlimConnectManager::crossedOtherColorPanel(const Vec2& point) {
    const int d = getColorTile(point);
    if (d == GlimConnectColorNone) return;
    if (!startPoints[d].empty() && startPoints[d].front().blockPoint == point) return;
    if (!endPoints[d].empty() && endPoints[d].front().blockPoint == point) return;
    // This touch only cuts the other path. The cell is empty afterwards, so the next move over it
    // lets selectGrayPanel take it if the head is adjacent.
    releaseColorConnect(point, d);
}

void GlimConnectManager::releaseColorConnect(const Vec2& point, int colour) {
    if (!isSlot(colour)) return;
    const CellList& path = connectPaths[colour];
    size_t at = 0;
    while (at < path.size() && path[at].blockPoint != point) ++at;
    // Not on the path (or its first ball): nothing to cut.
    if (at == path.size() || at == 0) return;
    // The cut keeps everything before the crossed cell: crossing index 2 of a five-cell path keeps
    // 0 and 1. The point is copied because selectMiddlePanel replaces the list that path refers
    // to.
    const Vec2 lastKept = path[at - 1].blockPoint;
    selectMiddlePanel(lastKept, colour);
    // The cut path no longer reaches its second ball, so it must not count towards a clear.
    connectedFlags[colour] = 0;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(changeTileColorKey);
    int data = colour;
    events->dispatchCustomEvent(reWrietConnectKey, &data);
}

// Points off the board and colours outside the slots are ignored. No event is posted, so callers
// have to announce the change themselves.
void GlimConnectManager::setDesignedColor(const Vec2& point, int colour) {
    const int i = findTile(point);
    if (i < 0 || !isSlot(colour)) return;
    boardTiles[static_cast<size_t>(i)].colorType = static_cast<GlimConnectColorType>(colour);
}

// Both conditions are needed: joined colours with a cell left empty do not clear the stage, nor
// does a full board with one colour still open.
bool GlimConnectManager::isStageCleared() const {
    if (boardTiles.empty() || colorList.empty()) return false;
    for (const auto& cell : boardTiles)
        if (cell.colorType == GlimConnectColorNone) return false;
    for (int c : colorList)
        if (!isSlot(c) || connectedFlags[c] != 1) return false;
    return true;
}

void GlimConnectManager::checkStageClear() {
    if (isStageCleared())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(stageClearKey);
}

engine::Color4F GlimConnectManager::getColor4F(int colour, float alpha) {
    if (colour < 1 || colour > 10) return engine::Color4F(0.f, 0.f, 0.f, alpha);
    const ColourInfo& c = kColours[colour];
    return engine::Color4F(c.r, c.g, c.b, alpha);
}

engine::RefPtr<engine::Animation> GlimConnectManager::getColorAnimationVector(int colour) {
    return colourFrames(colour, 0, 15);
}

// Leaves out frame 0, so it has 15 frames where getColorAnimationVector has 16: 0.45 s against
// 0.48 s at kFrameDelay.
engine::RefPtr<engine::Animation> GlimConnectManager::getTopPanelColorAnimationVector(int colour) {
    return colourFrames(colour, 1, 15);
}
