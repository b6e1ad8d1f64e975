#pragma once
// A re-enactment of the game's stage-creation run on a bare board (holes, shape test,
// start panels, greedy walk, length check), used to prove that every row of the stage
// parameter table lets the game's generator finish. It follows the game's rules step
// by step but has no screen, timing or files.
#include <cstdint>
#include <random>
#include <vector>

class StageGeneratorSimulation {
public:
    struct Row {
        int width = 0;
        int height = 0;
        int spaceMin = 0;
        int spaceMax = 0;
    };

    enum class Outcome {
        Written,  // a stage file would be written
        Retry,    // the game would open the stage again
        Stuck,    // the hole draw can never finish (more holes asked than candidates)
    };

    explicit StageGeneratorSimulation(uint32_t seed) : rng_(seed) {}

    Outcome attempt(const Row& row, int colours);

private:
    struct Pt {
        int x, y;
        bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
    };

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool isCell(Pt p) const;
    int& colourAt(Pt p) { return colour_[static_cast<size_t>(p.y * width_ + p.x)]; }
    int colourOf(Pt p) const { return colour_[static_cast<size_t>(p.y * width_ + p.x)]; }
    bool isEmptyCell(Pt p) const { return isCell(p) && colourOf(p) == 0; }
    bool isHole(Pt p) const;
    bool addSpace(int count);  // false = stuck
    void evaluate();
    bool step(int path);
    int emptyCount() const;

    std::mt19937 rng_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Pt> holes_;
    std::vector<int> colour_;    // 0 empty, else path number + 1
    std::vector<int> evaluate_;  // stored evaluates, as of the last recount
    std::vector<std::vector<Pt>> paths_;
    Pt lastPanel_{-100, -100};
    Pt lastEntry_{-100, -100};
};
