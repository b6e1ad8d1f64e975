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
    GameManager* game = GameManager::getInstance();
    // One stage of every tier of every mode (and one mode out of range).
    static const int kStages[] = {1, 5, 73, 100, 135, 136, 150, 170, 200, 680};
    for (int mode = 0; mode <= 8; ++mode)
        for (int stage : kStages) {
            game->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
            game->stageNumber = stage;
            stages->setCreateStageData();
            stages->loadStageColorCountCSVData(stages->getStageDataNumber());
        }
    fuzzsupport::endInput();
    return 0;
}
