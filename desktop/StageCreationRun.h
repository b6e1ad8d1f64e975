#pragma once
// A stage-creation run driven from the command line (`tessra --create-stages MODE START
// COUNT`): switches the game's generator on, opens stage START of MODE on the game screen
// and lets the screen's own retry and Advance hooks walk on, counting the stage files the
// generator writes. A finished board that is the same as an earlier stage of its mode (or
// a mirror image of one; the earlier ones are read from the stage files there are) is
// drawn again. Every board is held to the stage file check against its base map before
// it is written: one that fails is a fault of the generator, so the run logs it, writes
// nothing and fails. After COUNT files (or a failed write or check) it ends the frame loop. Keeps
// per-board-size figures (stages, attempts, wall time) for the tools and the benchmark.
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "StageFileCheck.h"
#include "engine/io/Value.h"

class StageCreationRun {
public:
    struct SizeFigures {
        int stages = 0;
        long attempts = 0;  // boards built, the accepted ones included
        double seconds = 0.0;  // wall time spent on them
    };

    StageCreationRun(int mode, int start, int count);
    ~StageCreationRun();
    StageCreationRun(const StageCreationRun&) = delete;
    StageCreationRun& operator=(const StageCreationRun&) = delete;

    // The (mode, stage) pairs a run of count files from (mode, start) writes, following
    // the game screen's Advance rule (440 -> 321 of the next mode).
    static std::vector<std::pair<int, int>> plannedStages(int mode, int start, int count);
    // False, with a message, when a planned stage is hand-made or outside its mode.
    static bool checkPlan(int mode, int start, int count, std::string& error);

    // Checks the plan, turns the generator on and opens the first stage (made the running
    // screen). False after a log line when the plan is bad or the screen cannot be built.
    bool start();

    int written() const { return written_; }
    int failedWrites() const { return failedWrites_; }
    // Finished boards that failed the stage file check (the run stops at the first).
    int badStages() const { return badStages_; }
    long attempts() const { return attempts_; }
    // Finished boards sent back as the same as an earlier stage.
    long repeatedBoards() const { return repeated_; }
    bool done() const { return done_; }
    // Called once when the run ends: true when every file was written.
    std::function<void(bool ok)> finishedCallback;
    // Figures by GameManager::stageSizeType (0 = 5 x 5 ... 5 = 7 x 9).
    const std::map<int, SizeFigures>& figuresBySize() const { return bySize_; }
    // "5x5" ... "7x9" for a size type.
    static std::string sizeName(int sizeType);
    // One line per board size, for the log at the end of the run.
    std::string summary() const;

private:
    void onFrame();
    void onWritten(const std::string& path, bool ok);
    void finish();
    // False for a board already in its mode; the accepted one joins the mode's boards.
    bool acceptBoard(const engine::ValueMap& stageFile);
    // False, after a log line for each problem, when the stage file is no good stage of
    // the base map the board was built on.
    bool passesCheck(const engine::ValueMap& stageFile);

    int mode_, start_, count_;
    int written_ = 0;
    int failedWrites_ = 0;
    int badStages_ = 0;
    std::map<std::string, std::set<StageFileCheck::Cell>> baseMaps_;  // by map file name
    long attempts_ = 0;
    long attemptsAtLastWrite_ = 0;
    bool done_ = false;
    const void* lastScene_ = nullptr;
    std::chrono::steady_clock::time_point lastWriteTime_;
    std::map<int, SizeFigures> bySize_;
    std::map<int, std::set<std::string>> boardsOfMode_;
    static constexpr long kRepeatsBeforeNewColourCount = 25;
    long repeated_ = 0;
    long repeatedInStage_ = 0;
};
