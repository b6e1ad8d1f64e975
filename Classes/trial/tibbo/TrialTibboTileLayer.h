#pragma once
// The board of the turn-based ball game: the tiles and rings on it and the stage
// rows still to come. Each turn end shows the next row at the top and moves
// everything down one row.
#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "tibbo/TibboTileStructure.h"

class TrialTibboTileLayer : public engine::Layer {
public:
    // Loads the stage file and shows its first row.
    static engine::RefPtr<TrialTibboTileLayer> create();
    // Same with a given cell list (tests, tools).
    static engine::RefPtr<TrialTibboTileLayer> createWithStage(const std::vector<TibboTileStructure>& stage);
    bool init() override;
    bool init(const std::vector<TibboTileStructure>& stage);
    const char* getDescription() const override { return "TrialTibboTileLayer"; }

    // Shows the stage entries of the next reveal value in board row `row`.
    void createTile(int row);
    // The turn's row step: a new top row, then everything one row down.
    void downAllBlock();
    // Hits left on the board plus those of the rows still to come.
    int getAllBlockCount() const;
    void gameOverFunction();

    std::vector<TibboTileStructure> stageData;
    int rowCursor = 1;
    std::function<void()> movedDownCallback;
    std::function<void()> finishedCallback;
};
