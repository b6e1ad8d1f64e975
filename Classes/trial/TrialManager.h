#pragma once
// The trial hub's catalogue (title and instruction of each promoted app) and the number
// of "next" presses in the current visit of the hub. One instance for the process, so the
// counter survives the hub replacing its own scene for every stage.
#include <string>

class TrialManager {
public:
    // After this many "next" presses in one visit the hub offers only the store.
    static constexpr int trialStageLimit = 6;

    static TrialManager* getInstance();

    // Display title of the promoted app of a trial type; "" outside 1..5.
    std::string getGameTitleName(int type) const;
    // One-line instruction of the game selected by the configuration's trialGameType.
    std::string getAppExplainText() const;
    // Instruction of a given type; "" outside 1..5.
    static std::string getAppExplainText(int type);

    int nextStageCount = 0;

    TrialManager(const TrialManager&) = delete;
    TrialManager& operator=(const TrialManager&) = delete;

private:
    TrialManager() = default;
};
