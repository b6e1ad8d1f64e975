// The stage parameter table: any bytes as the table file, then the look-ups every mode and
// stage tier makes of it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GameManager.h"
#include "StageManager.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    static const bool once = [] {
        engine::FileUtils::getInstance()->setSearchPaths({fuzzsupport::scratchDir()});
        return true;
    }();
    (void)once;
    fuzzsupport::writeScratch(StageManager::stageTableFileName, data, size);
    StageManager* stages = StageManager::getInstance();
    stages->loadStageCSV();
    // Every row a mode and stage tier can ask for, and one beyond each end.
    for (int row = -1; row <= 29; ++row) {
        stages->loadStageLengthCSVData(row);
        stages->loadStageBlockPuzzleCSVData(row);
        stages->loadStageColorCountCSVData(row);
    }
    // And the way a stage finds its row.
    GameManager* game = GameManager::getInstance();
    game->difficultyMode = Enums::Ultimate;
    game->stageNumber = 150;
    stages->setCreateStageData();
    fuzzsupport::endInput();
    return 0;
}
