#pragma once
// Makes the hand-made stages (the first stages of every mode) from the stage plan.
// A stage starts from a drawn board outline; its start panels are spread over the
// board and a random search finds paths from them that cover it (for one colour, a
// path through every cell).
// The board is then proven solvable by the solver on its own (start panels only), and
// the two hints are taken from the constructed solution and proven again: the cells
// they mark must be coverable by their group in some full solution.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StageBoard.h"

namespace engine {
class Random;
}

namespace stagedata {

class StagePlan;

class HandMadeStageMaker {
public:
    struct Stage {
        int mode = 0;
        int number = 0;
        StageBoard board;
        std::vector<int> starts;  // start panel cell per group
        std::vector<int> groups;  // the group's "colorType" value: 4, 8, 16, 32, 64
        std::vector<std::vector<int>> solution;
        int firstHintGroup = 0;
        std::vector<int> firstHint;
        int secondHintGroup = 0;
        std::vector<int> secondHint;
        uint64_t searchEffort = 0;  // solver nodes to the first cover (capped), ranks the candidates
    };

    explicit HandMadeStageMaker(const StagePlan& plan) : plan_(plan) {}

    // Nothing, with `error` set, when no proven board could be made.
    std::optional<Stage> make(int mode, int number, std::string& error) const;

    static std::string fileName(int mode, int number);
    static std::string toTmx(const Stage& stage);

    // A path through every cell of the board, or nothing when none was found quickly.
    static std::optional<std::vector<int>> drawFullPath(const StageBoard& board, engine::Random& rng);
    // A cover of the board by `count` paths from start panels spread over the board,
    // each at least `minLength` cells, or nothing when none was found quickly.
    static std::optional<std::vector<std::vector<int>>> drawSpreadCover(const StageBoard& board, int count,
                                                                        int minLength, engine::Random& rng);
    // Cuts a full path into `count` pieces of at least `minLength` cells; each piece
    // starts at one of its ends, chosen at random.
    static std::vector<std::vector<int>> cutPath(const std::vector<int>& path, int count, int minLength, engine::Random& rng);

private:
    // Numbers the groups, takes the hints from the solution and proves the board with and
    // without them; false when any of it fails.
    static bool prove(Stage& s);

    const StagePlan& plan_;
};

}  // namespace stagedata
