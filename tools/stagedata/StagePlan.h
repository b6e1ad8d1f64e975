#pragma once
// The plan of the hand-made stages, read from resources/old_stage_plan.csv: per run
// of stages of a mode, the map size and how board size, colours and path length
// grow across the run.
#include <optional>
#include <string>
#include <vector>

namespace stagedata {

class StagePlan {
public:
    struct Row {
        int mode = 0;
        int firstStage = 0;
        int lastStage = 0;
        int mapWidth = 0;
        int mapHeight = 0;
        int minCells = 0;
        int maxCells = 0;
        int minColors = 0;
        int maxColors = 0;
        int minPathLength = 0;
        int candidates = 1;
    };

    // Hand-made stage counts of the modes 1..6.
    static int handMadeCount(int mode);

    // Parses and checks the plan; on failure `error` says what is wrong.
    static std::optional<StagePlan> parse(const std::string& text, std::string& error);

    const Row* find(int mode, int stage) const;
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

}  // namespace stagedata
