#pragma once
// The stage generator without a screen. On a board of its own it chooses the holes, tests
// the shape, places the start panels and walks the paths one greedy step at a time,
// drawing every choice from the random source it is given, and builds the stage file of
// a finished board. The board view runs it one pass per frame and shows each reported
// step; tools and tests run it straight through.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Enums.h"
#include "Structs.h"
#include "engine/base/Types.h"
#include "engine/io/Value.h"

namespace engine {
class Random;
}

class StageGenerator {
public:
    static constexpr int colorSlotCount = 11;  // per-colour tables by colour number
    static constexpr int minPathLength = 5;    // with two or more colours
    using Path = std::vector<Structs::BlockStructure>;
    using PathTable = std::array<Path, colorSlotCount>;

    // What a stepping pass left: go on, a full board to write, or a board to retry.
    enum class Pass { Going, Finished, Failed };

    explicit StageGenerator(engine::Random& random) : random_(random) {}

    // ---------------------------------------------------------------- the board
    std::vector<Structs::BlockStructure> allTiles;  // map scan order; holes leave it
    PathTable currentPaths;
    std::vector<Enums::ColorType> colorOrder;  // colours in the order their panels came
    std::vector<engine::Vec2> createSpaceCells;
    engine::Vec2 lastPanel{-100.f, -100.f};       // one colour: the planned last cell
    engine::Vec2 lastPanelEntry{-100.f, -100.f};  // its one open neighbour
    int boardWidthCount = 0, boardHeightCount = 0;
    int useColorCount = 1;
    int useSpaceCount = 0;
    // Told about every cell a step adds to a path.
    std::function<void(const engine::Vec2& point, Enums::ColorType color)> stepCallback;

    // Empties the board: no cells, paths, holes or planned end.
    void initializeData();
    // Every cell of a width x height rectangle from (0, 0), empty, in map scan order.
    void setRectangle(int width, int height);
    static Structs::BlockStructure createBlockStructure(const engine::Vec2& point, Enums::ColorType color);
    void addAllTile(const Structs::BlockStructure& cell) { allTiles.push_back(cell); }
    void addColorTile(const Structs::BlockStructure& cell);
    int findTile(const engine::Vec2& point) const;
    Enums::ColorType getColorTile(const engine::Vec2& point) const;
    const Path& getPath(int color) const;
    void setDesignedColor(const engine::Vec2& point, Enums::ColorType color);
    void resetColor();
    static int getColorNumber(int color);

    // ---------------------------------------------------------------- the rules
    void decideSpacePanel(int count);
    void decideMutipleSpace();
    void addSpace(int count);
    std::vector<engine::Vec2> getLastPanelSurroundPanel(const engine::Vec2& point) const;
    // The holes leave allTiles.
    void removeSpacePanel();
    bool isCheckAlonePanel() const;
    // A colour not yet in colors, drawn and appended; Empty (after a log line) when all are.
    static Enums::ColorType drawColor(std::vector<Enums::ColorType>& colors, engine::Random& random);
    Enums::ColorType getUseColorType() { return drawColor(colorOrder, random_); }
    engine::Vec2 randomFirstPoint();
    // One start panel: a new colour on a random start cell; its cell.
    Structs::BlockStructure placeStartPanel();
    void calculatePanelEvaluate();
    int getPanelEvaluate(const engine::Vec2& point) const;
    bool setNewNextPanel();
    bool setNewNextMultiPanel(Enums::ColorType color);
    bool isTestCleaarCheck() const;
    bool isClearPanelCount() const;

    // Holes by the colour count, then the shape test: false when the board must be retried.
    bool setSpacePanel();
    // One stepping pass (one colour: one step; several: one step each, in order).
    // Evaluates are recounted after a pass that goes on.
    Pass stepPass();
    // A whole attempt on the current board: holes, start panels, passes to the end.
    Pass runAttempt();

    // The stage file of the board: groups by ascending colour, then the holes.
    engine::ValueMap stagePlist() const;
    static engine::ValueMap stagePlist(const PathTable& paths, const std::vector<engine::Vec2>& holes);

    // What a player sees of a stage file (its holes and start panels), the same for the
    // file and its mirror images left to right and top to bottom: two stages with one key
    // are one board. Empty for a file without cells.
    static std::string boardKey(const engine::ValueMap& stageFile);

    static std::array<engine::Vec2, 4> neighbourPoints(const engine::Vec2& point);
    bool isEmptyTile(const engine::Vec2& point) const;

private:
    static int colorSlot(int color);
    bool stepPath(Enums::ColorType color);

    engine::Random& random_;
};
