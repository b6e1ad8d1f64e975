// Stage files: any bytes as the stage file of a stage, read into the board model, then the
// touch rule and the clear test over every cell the file names.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GameManager.h"
#include "StageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::string path = fuzzsupport::writeScratch("stage.plist", data, size);
    StageManager* stages = StageManager::getInstance();
    GameManager::getInstance()->difficultyMode = Enums::Normal;
    GameManager::getInstance()->stageNumber = 100;
    stages->initializeData();
    if (stages->loadStageFile(path)) {
        for (const StageManager::Path& answer : stages->answerPaths)
            for (const Structs::BlockStructure& cell : answer) {
                stages->addAllTile(stages->createBlockStructure(cell.point, Enums::Empty));
            }
        for (const StageManager::Path& answer : stages->answerPaths)
            for (const Structs::BlockStructure& cell : answer) {
                if (stages->isAbleSetNewPanel(cell.point)) stages->isAbleSetPanel(cell.point);
                stages->checkStageClear();
            }
    }
    fuzzsupport::endInput();
    return 0;
}
