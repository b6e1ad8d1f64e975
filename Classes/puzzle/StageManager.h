#pragma once
// The fill puzzle without drawing. One singleton holds the stage catalogue (parameter
// table, stage files, which file a (mode, stage) uses, release watch) and the board of
// the stage being played: cells, one path per colour, the touch rule, the clear test and
// the arithmetic that turns a cell into a screen position. Views listen to the events it
// posts ("changeTileColorKey", "reWrietConnectKey", "stageClearKey"), which are delivered
// before the posting call returns.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Enums.h"
#include "Structs.h"
#include "engine/base/Types.h"
#include "engine/io/Value.h"

class StageGenerator;

class StageManager {
public:
    // Per-colour tables are indexed by colour number (4 -> 2 ... 64 -> 6).
    static constexpr int colorSlotCount = 11;
    using Path = std::vector<Structs::BlockStructure>;
    using PathTable = std::array<Path, colorSlotCount>;

    static StageManager* getInstance();

    // ---------------------------------------------------------------- catalogue
    int language = 0;  // 0 Japanese, 1 Korean, 2 English
    int movieType = 0;  // what the rewarded video now playing is for (0 game hint, 1/2 title)
    // Ad pacing for the whole run: clear layers built / result rectangle decisions made.
    int interstitialCount = 0;
    int rectangleCount = 0;
    std::map<std::string, std::vector<int32_t>> stageParameterTable;
    int popupDifficultMode = 0;
    std::map<int, int> releasedPageCounts;  // mode -> open stage-select pages (2..22)

    static constexpr const char* stageTableFileName = "Tessra_stage.csv";
    // The seven columns read from the table, in file-format order.
    static const std::array<const char*, 7> stageTableColumns;

    void loadStageCSV();
    // Splits text at every character of separators; empty pieces are kept.
    static std::vector<std::string> split(const std::string& text, const std::string& separators);
    // Leading blanks, optional sign, digits up to the first other character; no digits gives 0.
    static int32_t parseTableInt(const std::string& field);
    bool isOldStage();
    int getStageDataNumber();
    void setCreateStageData();
    void loadStageLengthCSVData(int row);
    void loadStageBlockPuzzleCSVData(int row);
    void loadStageColorCountCSVData(int row);
    // Reads the current stage's file into the board model. False (after one log line, with
    // the model left empty) when the file is missing or malformed.
    bool loadStagetData();
    // The same from a given file (tests, tools); name is used in log lines.
    bool loadStageFile(const std::string& fileName);
    Enums::ColorType getUseColorType();
    static int getColorNumber(int color);
    int getTotalStageCount();
    void setLanguage();
    bool checkReleaseDifficultStage(bool silent);
    std::string getPopupDifficultMode();
    // Mode directory word: "stage_1" for Easy ... "stage_7" for Ultimate, "" otherwise.
    static std::string getModeWord(int mode);
    // "%s_%d.plist" of the current mode and stage.
    std::string getStageFileName();

    // ---------------------------------------------------------------- board model
    std::vector<Structs::BlockStructure> allTiles;
    PathTable currentPaths;
    std::vector<Enums::ColorType> colorOrder;
    PathTable answerPaths;
    std::vector<engine::Vec2> spaceCells;
    std::vector<Structs::BlockStructure> baseColorCells;
    Enums::ColorType longestColor = Enums::Empty;
    std::vector<engine::Vec2> createSpaceCells;
    engine::Vec2 lastPanel{-100.f, -100.f};
    engine::Vec2 lastPanelEntry{-100.f, -100.f};
    int colorCountCacheMode = 0;
    int colorCountCacheStage = 0;
    int boardOriginX = 0, boardWidthCount = 0, boardOriginY = 0, boardHeightCount = 0;
    int titleBoardOriginX = 0, titleBoardWidthCount = 0, titleBoardOriginY = 0, titleBoardHeightCount = 0;
    float blockScale = 1.f;

    void initializeData();
    Structs::BlockStructure createBlockStructure(const engine::Vec2& point, Enums::ColorType color);
    void addAllTile(const Structs::BlockStructure& cell);
    void addColorTile(const Structs::BlockStructure& cell);
    void addBaseColorVec(int color, const engine::Vec2& point);
    engine::Vec2 getBaseVec(int color);
    Enums::ColorType getPanelColor();
    Enums::ColorType getColorTile(const engine::Vec2& point);
    bool isSpaceCoordinate(const engine::Vec2& point);
    bool isAbleSetPanel(const engine::Vec2& point);
    bool isAbleSetNewPanel(const engine::Vec2& point);
    bool isAbleSetPersonalColorPanel(const engine::Vec2& point, Enums::ColorType color);
    bool isAbleSetNewPersonalColorPanel(const engine::Vec2& point, Enums::ColorType color);
    void changeSelectedColor(Enums::ColorType color);
    void resetTileColor(const engine::Vec2& point, Enums::ColorType color);
    void setDesignedColor(const engine::Vec2& point, Enums::ColorType color);
    void resetColor();
    bool isTopPanel(const Structs::BlockStructure& cell);
    std::string getSelectedTileCount();
    void checkStageClear();
    void updateMaxClearStageNumber();
    engine::Vec2 getPanelPoint(const engine::Vec2& point, Enums::StageType type);
    void resetBlockSize(Enums::StageType type);
    static engine::Color4F getColor4F(int color);
    // The cell size resetBlockSize chose (the value it also gives Common::blockSize).
    const engine::Size& getBlockSize() const { return blockSize_; }
    // Path of a colour (empty for a colour that is not on the board).
    const Path& getPath(int color) const;
    // Index of the cell at point in allTiles, or -1.
    int findTile(const engine::Vec2& point) const;

    // ---------------------------------------------------------------- stage generator
    // The rules live in StageGenerator; in a stage-creation run the board view shows its
    // board through these members and writes the finished stage from them.
    // Takes over the generator's cells, paths, colours, holes and planned end.
    void showGeneratorBoard(const StageGenerator& generator);
    int getPanelEvaluate(const engine::Vec2& point);
    // The stage file of the current mode and stage, from currentPaths and createSpaceCells.
    void writePlist();
    // Asked before a finished board is written (its stage file as it would be): false
    // sends the board back to be drawn again. The stage-creation run keeps every stage of
    // a mode its own board through it.
    std::function<bool(const engine::ValueMap& stageFile)> stageAcceptCallback;
    // Told about every stage file writePlist writes (full path, and whether the write
    // worked); the stage-creation tools count the files here.
    std::function<void(const std::string& path, bool written)> stageFileWrittenCallback;

    StageManager(const StageManager&) = delete;
    StageManager& operator=(const StageManager&) = delete;

private:
    StageManager();
    static int colorSlot(int color);  // colour number when it fits the tables, else -1
    Path* pathOf(int color);
    // Row of a table column; false (after a log line) when the column or row is missing.
    bool tableValue(const char* column, int row, int32_t& out);
    void postConnect(Enums::ColorType color);
    void clearStageFileData();

    engine::Size blockSize_{92.f, 92.f};
};
