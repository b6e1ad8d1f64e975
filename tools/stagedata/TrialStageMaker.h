#pragma once
// Makes the trial games' stage data: one-stroke maps (a Hamiltonian path from the one
// start cell), colour-connect stage files (pairs whose paths can cover the 5 x 5 board),
// block-fit stage files (fixed pieces that tile the free cells exactly) and the two
// ball games' tile layouts. Every puzzle is proven by its solver before it is kept.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "StageBoard.h"
#include "engine/io/Value.h"

namespace engine {
class Random;
}

namespace stagedata {

class TrialStageMaker {
public:
    struct OneStrokeStage {
        int number = 0;
        StageBoard board;
        std::vector<int> path;  // path.front() is the start cell
    };

    struct ColourConnectStage {
        int number = 0;
        std::vector<std::vector<int>> paths;  // ball ... ball, per colour
        uint64_t solutions = 0;               // capped at 2: 1 means the answer is unique
    };

    struct BlockFitPiece {
        int type = 0;
        int rotation = 0;
        int column = 0;  // board cell of the anchor in the stored solution
        int row = 0;
    };

    struct BlockFitStage {
        int number = 0;
        std::vector<int> blanks;  // pre-filled cells
        std::vector<BlockFitPiece> pieces;
    };

    struct BallTile {
        int x = 0;
        int y = 0;
        int count = 0;
        int tileType = 0;
    };

    static constexpr int colourConnectSize = 5;
    static constexpr int blockFitSize = 6;

    static std::optional<OneStrokeStage> makeOneStroke(int number, std::string& error);
    static std::string oneStrokeTmx(const OneStrokeStage& stage);

    static StageBoard colourConnectBoard();
    static std::string colourConnectTmx();
    static std::optional<ColourConnectStage> makeColourConnect(int number, std::string& error);
    static engine::ValueMap colourConnectPlist(const ColourConnectStage& stage);

    static StageBoard blockFitBoard();
    static std::string blockFitTmx();
    static std::optional<BlockFitStage> makeBlockFit(int number, std::string& error);
    static engine::ValueMap blockFitPlist(const BlockFitStage& stage);

    // Kurvo stage 1..10; each holds at least as many hits as the one before.
    static std::vector<BallTile> makeKurvo(int number);
    static std::vector<BallTile> makeTibbo();
    static engine::ValueMap ballPlist(const std::vector<BallTile>& tiles);

private:
    static std::vector<BallTile> drawKurvo(int number, engine::Random& rng);
};

}  // namespace stagedata
