/*
 * Fills a rectangular board with holes and coloured paths by a greedy walk and turns the result
 * into a stage file. An attempt picks holes, tests the shape, places start panels and then steps
 * the paths in passes until the board is full or stuck. All of this works on two shared tables:
 * allTiles holds the cells with their colours, currentPaths the ordered cells of each colour, and
 * a step writes to both. Holes are erased from allTiles, so lookups treat them like points outside
 * the board. Random choices depend on list order and on the order of the draws, so reordering
 * either changes which stage a given random sequence yields.
 */
#include "StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

using engine::Vec2;

namespace {

constexpr Enums::ColorType kPanelColors[] = {Enums::Aqua, Enums::Pink, Enums::Purple, Enums::Yellow, Enums::Green};
// Matches no cell of a board laid out from (0, 0). While the planned end is this point, the end
// tests in stepPath never hold and ties are measured from here, so they lean towards larger x and
// y.
const Vec2 kNowhere{-100.f, -100.f};

// An index from 0 to count - 1. Callers rule out an empty list first, since its upper bound would
// be -1.
int draw(engine::Random& random, size_t count) { return random.uniform(0, static_cast<int>(count) - 1); }

}  // namespace

// ---------------------------------------------------------------- the board

void StageGenerator::initializeData() {
    // Drops what an attempt built up; board size, colour and hole counts and the step callback
    // stay. Cells go too, because an attempt erases its holes from allTiles and a retry needs the
    // full board again.
    allTiles.clear();
    for (auto& p : currentPaths) p.clear();
    colorOrder.clear();
    createSpaceCells.clear();
    lastPanel = lastPanelEntry = kNowhere;
}

void StageGenerator::setRectangle(int width, int height) {
    initializeData();
    boardWidthCount = width;
    boardHeightCount = height;
    // Column by column: a 2 x 2 board gives (0,0), (0,1), (1,0), (1,1). Candidate lists are built
    // in this order, so it decides which cell a drawn index means.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            addAllTile(createBlockStructure(Vec2(static_cast<float>(x), static_cast<float>(y)), Enums::Empty));
}

Structs::BlockStructure StageGenerator::createBlockStructure(const Vec2& point, Enums::ColorType color) {
    return Structs::BlockStructure{Enums::GameBoard, point, color, 0};
}

// The index into currentPaths, equal to the colour number, so slot 0 stays unused. Callers must
// test for -1 before indexing.
int StageGenerator::colorSlot(int color) {
    const int n = getColorNumber(color);
    return n > 0 && n < colorSlotCount ? n : -1;
}

// The position of a colour's single bit: 8 is 1 << 3 and gives 3. Zero and values with several
// bits give 0.
int StageGenerator::getColorNumber(int color) {
    for (int n = 1; n <= 11; ++n)
        if (color == (1 << n)) return n;
    return 0;
}

// Extends the path only; the board shows the cell after resetColor.
void StageGenerator::addColorTile(const Structs::BlockStructure& cell) {
    const int slot = colorSlot(cell.color);
    if (slot >= 0) currentPaths[static_cast<size_t>(slot)].push_back(cell);
}

// Exact comparison of floats works because coordinates are whole numbers. The index holds only
// until allTiles changes, as removeSpacePanel shifts later cells.
int StageGenerator::findTile(const Vec2& point) const {
    for (size_t i = 0; i < allTiles.size(); ++i)
        if (allTiles[i].point == point) return static_cast<int>(i);
    return -1;
}

// Empty is also the answer for a point without a cell; isEmptyTile tells the two apart.
Enums::ColorType StageGenerator::getColorTile(const Vec2& point) const {
    const int i = findTile(point);
    return i < 0 ? Enums::Empty : allTiles[static_cast<size_t>(i)].color;
}

// Returns a live reference, so a colour without a slot needs the static empty path to refer to.
const StageGenerator::Path& StageGenerator::getPath(int color) const {
    static const Path none;
    const int slot = colorSlot(color);
    return slot < 0 ? none : currentPaths[static_cast<size_t>(slot)];
}

// A real colour also appends the point to its path, so a second call with the same point would
// list it twice. Empty only changes the cell and leaves the paths alone.
void StageGenerator::setDesignedColor(const Vec2& point, Enums::ColorType color) {
    const int i = findTile(point);
    if (i >= 0) allTiles[static_cast<size_t>(i)].color = color;
    if (color == Enums::Empty) return;
    const int slot = colorSlot(color);
    if (slot >= 0) currentPaths[static_cast<size_t>(slot)].push_back(createBlockStructure(point, color));
}

// Paints path cells onto the board; cells on no path keep the colour they have.
void StageGenerator::resetColor() {
    for (const Path& path : currentPaths)
        for (const auto& cell : path) {
            const int i = findTile(cell.point);
            if (i >= 0) allTiles[static_cast<size_t>(i)].color = cell.color;
        }
}

// ---------------------------------------------------------------- the rules

std::array<Vec2, 4> StageGenerator::neighbourPoints(const Vec2& p) {
    // Left, right, then smaller and larger y. stepPath keeps the first of equal candidates, so
    // this order settles its ties.
    return {Vec2(p.x - 1, p.y), Vec2(p.x + 1, p.y), Vec2(p.x, p.y - 1), Vec2(p.x, p.y + 1)};
}

bool StageGenerator::isEmptyTile(const Vec2& point) const {
    const int i = findTile(point);
    return i >= 0 && allTiles[static_cast<size_t>(i)].color == Enums::Empty;
}

std::vector<Vec2> StageGenerator::getLastPanelSurroundPanel(const Vec2& point) const {
    std::vector<Vec2> open;
    for (const Vec2& n : neighbourPoints(point))
        if (isEmptyTile(n)) open.push_back(n);
    return open;
}

// Plans the end of a single path. It needs the full, uncoloured board, because the neighbours to
// close are found among the empty cells.
void StageGenerator::decideSpacePanel(int count) {
    createSpaceCells.clear();
    const int W = boardWidthCount, H = boardHeightCount;
    auto at = [](int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); };
    const Vec2 corners[4] = {at(0, 0), at(W - 1, 0), at(0, H - 1), at(W - 1, H - 1)};

    // A corner has two neighbours, so one hole turns it into a dead end. Other border cells have
    // three and need two holes, more than a count of 1 allows.
    if (useSpaceCount == 1) {
        lastPanel = corners[random_.uniform(0, 3)];
    } else {
        // Corners are listed twice and so drawn twice as often.
        std::vector<Vec2> border;
        for (int i = 0; i < W; ++i) {
            border.push_back(at(i, 0));
            border.push_back(at(i, H - 1));
        }
        for (int j = 0; j < H; ++j) {
            border.push_back(at(0, j));
            border.push_back(at(W - 1, j));
        }
        if (border.empty()) {
            ENGINE_LOG("StageGenerator: the board has no cells to plan the last panel on");
            return;
        }
        lastPanel = border[static_cast<size_t>(draw(random_, border.size()))];
    }
    ENGINE_LOG("最後のパネル: (%d %d)", static_cast<int>(lastPanel.x), static_cast<int>(lastPanel.y));

    const std::vector<Vec2> around = getLastPanelSurroundPanel(lastPanel);
    auto isCorner = [&corners](const Vec2& p) { return std::find(std::begin(corners), std::end(corners), p) != std::end(corners); };
    // An empty list passes this test as well, so the redraw loop below runs only when some
    // neighbour is not a corner, and therefore ends.
    if (std::all_of(around.begin(), around.end(), isCorner)) {
        // Only on boards narrower than three cells: no entry that is not a corner exists.
        ENGINE_LOG("StageGenerator: the last panel (%d %d) has no open neighbour that is not a corner",
                   static_cast<int>(lastPanel.x), static_cast<int>(lastPanel.y));
        lastPanelEntry = around.empty() ? kNowhere : around.front();
    } else {
        do {
            lastPanelEntry = around[static_cast<size_t>(draw(random_, around.size()))];
        } while (isCorner(lastPanelEntry));
    }
    // The last panel becomes a dead end that the path can only enter through its entry.
    for (const Vec2& p : around)
        if (p != lastPanelEntry) createSpaceCells.push_back(p);
    // With count 4, last panel (2,0) and entry (2,1) on a 5 x 5 board, (1,0) and (3,0) are holes
    // already and two more are added. On boards at least three cells each way, the last panel and
    // its entry both touch one of the closing holes, so addSpace cannot pick them.
    addSpace(count - static_cast<int>(createSpaceCells.size()));
}

void StageGenerator::decideMutipleSpace() {
    createSpaceCells.clear();
    addSpace(useSpaceCount);
}

void StageGenerator::addSpace(int count) {
    if (count <= 0) return;
    // New holes keep away from the holes that exist now (and their eight neighbours).
    auto excluded = [this](const Vec2& p) {
        for (const Vec2& h : createSpaceCells)
            if (std::abs(h.x - p.x) <= 1.f && std::abs(h.y - p.y) <= 1.f) return true;
        return false;
    };
    // Collected once, before any draw, so holes added by the same call may touch each other. A
    // hole at (2,2) on a 5 x 5 board rules out nine cells and leaves 16.
    std::vector<Vec2> candidates;
    for (const auto& cell : allTiles)
        if (!excluded(cell.point)) candidates.push_back(cell.point);
    int wanted = count;
    if (static_cast<size_t>(count) > candidates.size()) {
        ENGINE_LOG("StageGenerator: %d more holes asked for, but only %zu cells can take one; all of them become holes",
                   count, candidates.size());
        wanted = static_cast<int>(candidates.size());
    }
    for (int k = 0; k < wanted; ++k) {
        Vec2 p;
        // Redraws a cell already taken. This ends because wanted is no larger than the number of
        // candidates.
        do {
            p = candidates[static_cast<size_t>(draw(random_, candidates.size()))];
        } while (std::find(createSpaceCells.begin(), createSpaceCells.end(), p) != createSpaceCells.end());
        createSpaceCells.push_back(p);
    }
}

// createSpaceCells keeps the holes after they leave the board, since the stage file lists them.
void StageGenerator::removeSpacePanel() {
    allTiles.erase(std::remove_if(allTiles.begin(), allTiles.end(),
                                  [this](const Structs::BlockStructure& cell) {
                                      return std::find(createSpaceCells.begin(), createSpaceCells.end(),
                                                       cell.point) != createSpaceCells.end();
                                  }),
                   allTiles.end());
}

// Belongs after the holes are removed and before start panels are placed, as coloured cells count
// as closed. A row of three cells fails: both ends have one open neighbour, and the second one is
// too many.
bool StageGenerator::isCheckAlonePanel() const {
    int deadEnds = 0;
    for (const auto& cell : allTiles) {
        int open = 0;
        for (const Vec2& n : neighbourPoints(cell.point)) open += isEmptyTile(n) ? 1 : 0;
        if (open == 0) return false;  // a cell no path can reach
        if (open == 1 && ++deadEnds > 1) return false;  // a single path has one end to spare
    }
    return true;
}

// colors is both the list to avoid and the place the choice is recorded, so successive calls give
// different colours. When none is left, the list stays unchanged.
Enums::ColorType StageGenerator::drawColor(std::vector<Enums::ColorType>& colors, engine::Random& random) {
    std::vector<Enums::ColorType> candidates;
    for (Enums::ColorType c : kPanelColors)
        if (std::find(colors.begin(), colors.end(), c) == colors.end()) candidates.push_back(c);
    if (candidates.empty()) {
        ENGINE_LOG("StageManager: every colour is in use already");
        return Enums::Empty;
    }
    const Enums::ColorType chosen = candidates[static_cast<size_t>(draw(random, candidates.size()))];
    colors.push_back(chosen);
    return chosen;
}

Vec2 StageGenerator::randomFirstPoint() {
    const bool oneColor = useColorCount == 1;
    std::vector<Vec2> candidates;
    for (const auto& cell : allTiles) {
        if (cell.color != Enums::Empty) continue;
        // The single path must finish through the entry into the last panel. Starting on either
        // would use up a cell that has to come at the end.
        if (oneColor && (cell.point == lastPanel || cell.point == lastPanelEntry)) continue;
        bool onPath = false;
        for (const Path& path : currentPaths)
            for (const auto& c : path) onPath = onPath || c.point == cell.point;
        if (!onPath) candidates.push_back(cell.point);
    }
    if (candidates.empty()) {
        ENGINE_LOG("StageGenerator: no cell is left for a start panel");
        return kNowhere;
    }
    return candidates[static_cast<size_t>(draw(random_, candidates.size()))];
}

Structs::BlockStructure StageGenerator::placeStartPanel() {
    // The colour is drawn before the cell; swapping the two changes the outcome of the same random
    // sequence. The start panel is not reported to stepCallback.
    const Enums::ColorType color = getUseColorType();
    const Vec2 point = randomFirstPoint();
    const Structs::BlockStructure cell = createBlockStructure(point, color);
    addColorTile(cell);
    resetColor();
    return cell;
}

void StageGenerator::calculatePanelEvaluate() {
    if (allTiles.empty()) return;
    // Runs after every step: one pass puts the empty cells on a grid, a second counts.
    float minX = allTiles.front().point.x, maxX = minX, minY = allTiles.front().point.y, maxY = minY;
    for (const auto& cell : allTiles) {
        minX = std::min(minX, cell.point.x);
        maxX = std::max(maxX, cell.point.x);
        minY = std::min(minY, cell.point.y);
        maxY = std::max(maxY, cell.point.y);
    }
    // Columns 0 to 4 give 4 + 3 = 7: five columns and one spare on each side. The neighbour
    // lookups below can thus step off the board without a bounds test, and cell (0,0) lands at
    // index 1 * 7 + 1 = 8.
    const int w = static_cast<int>(maxX - minX) + 3, h = static_cast<int>(maxY - minY) + 3;  // a free border
    std::vector<uint8_t> empty(static_cast<size_t>(w * h), 0);
    auto at = [&](float x, float y) { return static_cast<size_t>(static_cast<int>(y - minY + 1) * w + static_cast<int>(x - minX + 1)); };
    for (const auto& cell : allTiles)
        if (cell.color == Enums::Empty) empty[at(cell.point.x, cell.point.y)] = 1;
    for (auto& cell : allTiles) {
        const float x = cell.point.x, y = cell.point.y;
        cell.evaluate = empty[at(x - 1, y)] + empty[at(x + 1, y)] + empty[at(x, y - 1)] + empty[at(x, y + 1)];
    }
}

// The count as of the last calculatePanelEvaluate, not of the current colours; 0 also stands for a
// point without a cell.
int StageGenerator::getPanelEvaluate(const Vec2& point) const {
    const int i = findTile(point);
    return i < 0 ? 0 : allTiles[static_cast<size_t>(i)].evaluate;
}

bool StageGenerator::stepPath(Enums::ColorType color) {
    const Path& path = getPath(color);
    if (path.empty()) return false;
    // Copied, not referenced: setDesignedColor appends to this same path, which may move its
    // entries.
    const Vec2 head = path.back().point;
    const Enums::ColorType headColor = path.back().color;

    struct Candidate {
        Vec2 point;
        int evaluate;
    };
    std::vector<Candidate> candidates;
    for (const Vec2& n : neighbourPoints(head)) {
        const int i = findTile(n);
        if (i >= 0 && allTiles[static_cast<size_t>(i)].color == Enums::Empty)
            candidates.push_back({n, allTiles[static_cast<size_t>(i)].evaluate});
    }
    if (candidates.empty()) return false;

    // Above any possible count, as a cell has at most four neighbours.
    int fewest = 100;
    for (const Candidate& c : candidates) fewest = std::min(fewest, c.evaluate);
    const long emptyLeft = std::count_if(allTiles.begin(), allTiles.end(),
                                         [](const auto& cell) { return cell.color == Enums::Empty; });
    // Cells with the fewest open neighbours first, so nothing gets cut off; the planned
    // end and its entry stay free until only they are left.
    std::vector<Vec2> kept;
    for (const Candidate& c : candidates) {
        if (c.evaluate != fewest) continue;
        // The minimum was taken over all candidates, so a reserved cell can hold it and leave kept
        // empty. If the entry has 1 and another neighbour 2, only the last panel is still open
        // beside the entry; walking on would cut both off, so the step fails.
        if (emptyLeft > 2 && (c.point == lastPanelEntry || c.point == lastPanel)) continue;
        kept.push_back(c.point);
    }
    if (kept.empty()) {
        ENGINE_LOG("これ以上配置してもクリアは不可");
        return false;
    }
    Vec2 chosen = kept.front();
    if (kept.size() > 1) {
        // Ties go away from the planned end: the first of the farthest (whole-number distance).
        int farthest = -1;
        for (const Vec2& p : kept) {
            const double dx = static_cast<double>(p.x) - lastPanelEntry.x;
            const double dy = static_cast<double>(p.y) - lastPanelEntry.y;
            // The fraction is dropped before comparing. From entry (0,0), cells (2,0) and (2,2) at
            // 2.83 both count as 2, and the strict comparison keeps whichever came first.
            const int e = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            if (e > farthest) {
                farthest = e;
                chosen = p;
            }
        }
    }
    setDesignedColor(chosen, headColor);
    // Called after board and path are updated, so the receiver finds the new cell in both.
    if (stepCallback) stepCallback(chosen, headColor);
    return true;
}

bool StageGenerator::setNewNextPanel() {
    if (colorOrder.empty()) return false;
    return stepPath(colorOrder.front());
}

bool StageGenerator::setNewNextMultiPanel(Enums::ColorType color) { return stepPath(color); }

// Holes are no longer in allTiles, so they do not count as unfilled.
bool StageGenerator::isTestCleaarCheck() const {
    return std::none_of(allTiles.begin(), allTiles.end(), [](const auto& c) { return c.color == Enums::Empty; });
}

bool StageGenerator::isClearPanelCount() const {
    for (int slot = 0; slot < colorSlotCount; ++slot) {
        const Path& path = currentPaths[static_cast<size_t>(slot)];
        ENGINE_LOG("checkt :  color:%d size:%zu", slot, path.size());
        // Colours not in play have empty paths and are skipped. A path of 4 cells, start panel
        // included, fails and one of 5 passes.
        if (!path.empty() && path.size() < static_cast<size_t>(minPathLength)) return false;
    }
    return true;
}

bool StageGenerator::setSpacePanel() {
    if (useColorCount == 1)
        decideSpacePanel(useSpaceCount);
    else
        decideMutipleSpace();
    removeSpacePanel();
    return isCheckAlonePanel();
}

StageGenerator::Pass StageGenerator::stepPass() {
    if (useColorCount == 1) {
        const bool ok = setNewNextPanel();
        // Tested before ok, because a step on a board that is already full fails although the
        // board is finished.
        if (isTestCleaarCheck()) return Pass::Finished;
        if (!ok) return Pass::Failed;
        calculatePanelEvaluate();
        return Pass::Going;
    }
    // A copy: the pass walks the colours as they stood when it began.
    const std::vector<Enums::ColorType> order = colorOrder;
    size_t failures = 0;
    for (Enums::ColorType color : order) {
        // A blocked colour does not end the pass; the others may still fill the board. Only a pass
        // in which no colour moved is a failure.
        if (!setNewNextMultiPanel(color)) ++failures;
        if (isTestCleaarCheck()) return isClearPanelCount() ? Pass::Finished : Pass::Failed;
    }
    // Evaluates change between passes only, so later colours of a pass see the old ones.
    if (failures == order.size()) return Pass::Failed;
    calculatePanelEvaluate();
    return Pass::Going;
}

// Expects a freshly laid board and the colour and hole counts set. Afterwards the holes are gone
// from allTiles, so another attempt needs setRectangle again.
StageGenerator::Pass StageGenerator::runAttempt() {
    // The shape test decides before any step, but the start panels are drawn all the
    // same, as on screen, so the random draws stay in step with a run there.
    const bool shapeOk = setSpacePanel();
    for (int i = 0; i < useColorCount; ++i) placeStartPanel();
    calculatePanelEvaluate();
    if (!shapeOk) return Pass::Failed;
    // Every pass fills a cell or fails, so the board bounds the passes.
    for (size_t guard = 0; guard <= allTiles.size() + 1; ++guard) {
        const Pass pass = stepPass();
        if (pass != Pass::Going) return pass;
    }
    return Pass::Failed;
}

engine::ValueMap StageGenerator::stagePlist() const { return stagePlist(currentPaths, createSpaceCells); }

engine::ValueMap StageGenerator::stagePlist(const PathTable& paths, const std::vector<Vec2>& holes) {
    engine::ValueMap root;
    char key[64];
    auto cellOf = [](const Vec2& p) {
        engine::ValueMap cell;
        cell["x"] = engine::Value(static_cast<int>(p.x));
        cell["y"] = engine::Value(static_cast<int>(p.y));
        return engine::Value(std::move(cell));
    };
    // Groups are numbered by ascending colour; the file keeps no colours.
    int group = 0;
    // Used slots 2 and 4 become groups 1 and 2. Cells count from 1 in walking order, so color_1_1
    // is the first group's start panel, which boardKey relies on.
    for (const Path& path : paths) {
        if (path.empty()) continue;
        ++group;
        for (size_t k = 0; k < path.size(); ++k) {
            std::snprintf(key, sizeof(key), "color_%d_%zu", group, k + 1);
            root[key] = cellOf(path[k].point);
        }
        std::snprintf(key, sizeof(key), "colorCount_%d", group);
        root[key] = engine::Value(static_cast<int>(path.size()));
    }
    root["allColorCount"] = engine::Value(group);
    for (size_t i = 0; i < holes.size(); ++i) {
        std::snprintf(key, sizeof(key), "space_%zu", i + 1);
        root[key] = cellOf(holes[i]);
    }
    root["spaceCount"] = engine::Value(static_cast<int>(holes.size()));
    return root;
}

std::string StageGenerator::boardKey(const engine::ValueMap& stageFile) {
    using Cell = std::pair<int, int>;
    // Missing numbers read as 0, so a file without a count simply has no entries of that kind.
    auto intOf = [&stageFile](const std::string& key) {
        auto it = stageFile.find(key);
        return it == stageFile.end() ? 0 : it->second.asInt();
    };
    auto cellOf = [&stageFile](const std::string& key) {
        auto it = stageFile.find(key);
        if (it == stageFile.end() || it->second.getType() != engine::Value::Type::Map) return Cell{0, 0};
        const engine::ValueMap& c = it->second.asValueMap();
        auto x = c.find("x"), y = c.find("y");
        return Cell{x == c.end() ? 0 : x->second.asInt(), y == c.end() ? 0 : y->second.asInt()};
    };
    std::vector<Cell> holes, starts;
    int width = 0, height = 0;
    auto extend = [&width, &height](const Cell& c) {
        width = std::max(width, c.first + 1);
        height = std::max(height, c.second + 1);
    };
    for (int i = 1; i <= intOf("spaceCount"); ++i) {
        holes.push_back(cellOf("space_" + std::to_string(i)));
        extend(holes.back());
    }
    for (int g = 1; g <= intOf("allColorCount"); ++g) {
        const std::string group = std::to_string(g);
        const int length = intOf("colorCount_" + group);
        // The whole path only helps to measure the board; just its first cell enters the key.
        // Stages that differ only in how the paths run therefore share a key.
        for (int k = 1; k <= length; ++k) extend(cellOf("color_" + group + "_" + std::to_string(k)));
        if (length > 0) starts.push_back(cellOf("color_" + group + "_1"));
    }
    if (width == 0) return {};
    // Paths and holes cover the base map, so the cells give its size.
    std::string best;
    // Bit 1 mirrors x and bit 2 mirrors y, so 3 does both. At width 5, x = 1 becomes 5 - 1 - 1 =
    // 3. Quarter turns are not tried.
    for (int flip = 0; flip < 4; ++flip) {
        // Takes the cells by value, since each of the four variants must start from the unmirrored
        // ones.
        auto turn = [&](std::vector<Cell> cells) {
            for (Cell& c : cells) {
                if (flip & 1) c.first = width - 1 - c.first;
                if (flip & 2) c.second = height - 1 - c.second;
            }
            // Sorting after mirroring removes the order of holes and groups in the file, which
            // would otherwise give equal boards different texts.
            std::sort(cells.begin(), cells.end());
            std::string text;
            for (const Cell& c : cells) text += std::to_string(c.first) + "," + std::to_string(c.second) + " ";
            return text;
        };
        std::string key = std::to_string(width) + "x" + std::to_string(height) + " holes " + turn(holes) +
                          "starts " + turn(starts);
        // The smallest of the four texts is the key. Mirror images produce the same four texts, so
        // they agree on the smallest.
        if (best.empty() || key < best) best = std::move(key);
    }
    return best;
}
