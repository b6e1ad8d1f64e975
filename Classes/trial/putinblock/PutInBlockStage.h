#pragma once
// The block-fit board: reads the board shape from the stage map, lays out its cells
// and applies the drop rule to a piece let go over it.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "putinblock/PutInBlockStructures.h"

class PutInBlockBlock;

class PutInBlockStage : public engine::Node {
public:
    static engine::RefPtr<PutInBlockStage> create();
    bool init() override;
    const char* getDescription() const override { return "PutInBlockStage"; }

    // Builds the board model and the cell sprites from the map.
    void loadStage();
    // The drop rule: fills the cells under the piece when they are all free, calls the
    // full-board callback when that fills the board, then the landing callback.
    bool checkAblePutBlock(PutInBlockBlock* block);
    // Fades out every board cell (the clear).
    void startDestroyBlock();

    std::function<void(const PutInBlockSetBlockStructure&)> landingCallback;
    std::function<void()> fullBoardCallback;
};
