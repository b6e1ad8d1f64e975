/*
 * Drives the stage generator from the outside: start() vets the whole plan, hooks this object into
 * StageManager and the frame scheduler, and opens the first stage; from then on the work happens
 * in callbacks. acceptBoard() rules on each finished board, onWritten() books each written file,
 * and onFrame() counts the boards built in between. finish() is the common end of a run, reached
 * from start() for an empty plan, from a bad board, from a failed write or from the last file. The
 * hooks capture this object, so it must outlive the frame loop or be destroyed to unhook them.
 */
#include "StageCreationRun.h"

#include <cstdio>

#include "GameManager.h"
#include "MainGameScene.h"
#include "Stage.h"
#include "StageCounts.h"
#include "StageGenerator.h"
#include "StageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/io/PlistIO.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

StageCreationRun::StageCreationRun(int mode, int start, int count) : mode_(mode), start_(start), count_(count) {}

// The scheduler and StageManager hold lambdas that capture this, so all three hooks are removed
// here; one left behind would call into a destroyed object.
StageCreationRun::~StageCreationRun() {
    if (engine::Director::exists()) engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    StageManager::getInstance()->stageFileWrittenCallback = nullptr;
    StageManager::getInstance()->stageAcceptCallback = nullptr;
}

// Each stage is stored before stepping on, so the start itself is the first entry and a count of 1
// never asks for a successor. A count of zero or less gives an empty list.
std::vector<std::pair<int, int>> StageCreationRun::plannedStages(int mode, int start, int count) {
    std::vector<std::pair<int, int>> stages;
    std::pair<int, int> at{mode, start};
    for (int i = 0; i < count; ++i) {
        stages.push_back(at);
        at = MainGameScene::creationStageAfter(at.first, at.second);
    }
    return stages;
}

// Walks every planned stage, since a run can start in range and leave it later; such a run is
// refused before anything is written. The count is tested before the walk because a negative one
// would give an empty plan and pass. Zero does pass, whatever the start stage.
bool StageCreationRun::checkPlan(int mode, int start, int count, std::string& error) {
    if (StageCounts::offeredIn(mode) == 0) {
        error = "there is no mode " + std::to_string(mode) + " (1 Easy .. 7 Ultimate)";
        return false;
    }
    if (count < 0) {
        error = "a run cannot write " + std::to_string(count) + " files";
        return false;
    }
    for (const auto& [m, s] : plannedStages(mode, start, count)) {
        if (s <= StageCounts::handMadeIn(m) || s > StageCounts::offeredIn(m)) {
            char text[160];
            std::snprintf(text, sizeof(text),
                          "stage %d of mode %d has no stage file (the mode's stage files are %d..%d)", s, m,
                          StageCounts::handMadeIn(m) + 1, StageCounts::offeredIn(m));
            error = text;
            return false;
        }
    }
    return true;
}

bool StageCreationRun::start() {
    std::string error;
    if (!checkPlan(mode_, start_, count_, error)) {
        ENGINE_LOG("Stage creation: %s", error.c_str());
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    lastWriteTime_ = std::chrono::steady_clock::now();
    // With nothing to write, the run ends before the generator is switched on or a hook installed.
    // finish() reports success, as 0 written meets a count of 0.
    if (count_ == 0) {
        finish();
        return true;
    }
    GameManager::getInstance()->isCreateStageMode = true;
    StageManager::getInstance()->stageFileWrittenCallback = [this](const std::string& path, bool ok) {
        onWritten(path, ok);
    };
    StageManager::getInstance()->stageAcceptCallback = [this](const engine::ValueMap& file) { return acceptBoard(file); };
    // Every board the run builds is a new game screen: count them as attempts.
    director->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { onFrame(); });
    if (!MainGameScene::runStageDirectly(mode_, start_)) {
        ENGINE_LOG("Stage creation: stage %d of mode %d cannot be opened", start_, mode_);
        return false;
    }
    ENGINE_LOG("Stage creation: %d stage files from stage %d of mode %d", count_, start_, mode_);
    return true;
}

// A scene stays up for many frames but counts once, when its address first differs from the last
// one seen. That pointer is only compared, never followed, so it may outlast its scene.
void StageCreationRun::onFrame() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && scene != lastScene_) {
        lastScene_ = scene;
        ++attempts_;
    }
}

bool StageCreationRun::passesCheck(const engine::ValueMap& stageFile) {
    const std::string mapName = Stage::getNewMapName();
    auto board = baseMaps_.find(mapName);
    std::string problem;
    // Each base map is read once per run. An empty result is cached too, and a later hit then has
    // no reader's message, hence the fallback text below.
    if (board == baseMaps_.end()) {
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(mapName);
        board = baseMaps_.emplace(mapName, StageFileCheck::baseMapCells(path, problem)).first;
    }
    const std::string name = StageManager::getInstance()->getStageFileName();
    if (board->second.empty()) {
        if (problem.empty()) problem = mapName + " has no board cells";
        ENGINE_LOG("Stage creation: %s cannot be checked: %s", name.c_str(), problem.c_str());
        return false;
    }
    const std::vector<std::string> problems = StageFileCheck::check(stageFile, board->second);
    for (const std::string& p : problems) ENGINE_LOG("Stage creation: %s fails the stage file check: %s", name.c_str(), p.c_str());
    return problems.empty();
}

bool StageCreationRun::acceptBoard(const engine::ValueMap& stageFile) {
    // Ending the director does not undo the hooks, so a further board can still arrive here after
    // a failed check.
    if (badStages_ > 0) return false;  // the run has failed; nothing more is written
    if (!passesCheck(stageFile)) {
        ++badStages_;
        ENGINE_LOG("Stage creation: the generator built a bad board; nothing is written and the run stops");
        finish();
        return false;
    }
    const int mode = GameManager::getInstance()->difficultyMode;
    const int stage = GameManager::getInstance()->stageNumber;
    auto known = boardsOfMode_.find(mode);
    if (known == boardsOfMode_.end()) {
        // The mode's earlier stages, as the search folders hold them now.
        known = boardsOfMode_.emplace(mode, std::set<std::string>()).first;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Only stages below the current one are loaded, so files already present from this stage
        // on do not count as repeats when they are generated anew. If handMadeIn gives 320 and the
        // run starts at 325, stages 321 to 324 are read; missing or unreadable files are skipped.
        for (int s = StageCounts::handMadeIn(mode) + 1; s < stage; ++s) {
            const std::string path = files->fullPathForFilename("stage_" + std::to_string(mode) + "_" + std::to_string(s) + ".plist");
            if (path.empty()) continue;
            if (auto file = engine::PlistIO::readFile(path)) known->second.insert(StageGenerator::boardKey(*file));
        }
    }
    // The insert is both test and record: it succeeds only for a new key, so later boards of the
    // mode are compared with this one without rereading its file.
    if (known->second.insert(StageGenerator::boardKey(stageFile)).second) {
        repeatedInStage_ = 0;
        return true;
    }
    ++repeated_;
    ENGINE_LOG("%s: the same board as an earlier stage; drawn again", StageManager::getInstance()->getStageFileName().c_str());
    // A colour count whose boards have all been used cannot give a new one: after many
    // repeats the stage draws its colour count again.
    if (++repeatedInStage_ % kRepeatsBeforeNewColourCount == 0) StageManager::getInstance()->colorCountCacheStage = 0;
    return false;
}

void StageCreationRun::onWritten(const std::string& path, bool ok) {
    if (done_) return;
    if (!ok) {
        ++failedWrites_;
        ENGINE_LOG("Stage creation: %s could not be written; the run stops", path.c_str());
        finish();
        return;
    }
    ++written_;
    const auto now = std::chrono::steady_clock::now();
    // The board on screen now is the accepted one; it has been counted when it appeared.
    SizeFigures& f = bySize_[GameManager::getInstance()->stageSizeType];
    ++f.stages;
    // Both figures are differences since the previous write: with 7 attempts then and 10 now, this
    // stage took 3, its rejected boards included.
    f.attempts += attempts_ - attemptsAtLastWrite_;
    f.seconds += std::chrono::duration<double>(now - lastWriteTime_).count();
    attemptsAtLastWrite_ = attempts_;
    lastWriteTime_ = now;
    if (written_ >= count_) finish();
}

void StageCreationRun::finish() {
    // The generator stays on: the board that the last Advance opens is never played.
    done_ = true;
    if (engine::Director::exists()) {
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        engine::Director::getInstance()->end();
    }
    ENGINE_LOG("Stage creation: %d of %d stage files written, %ld boards built, %ld of them the same as an earlier stage",
               written_, count_, attempts_, repeated_);
    const std::string figures = summary();
    if (!figures.empty()) ENGINE_LOG("%s", figures.c_str());
    // Runs last, after the totals are logged. A bad board, a failed write or a short count each
    // make the result false, which the desktop game turns into exit code 1.
    if (finishedCallback) finishedCallback(failedWrites_ == 0 && badStages_ == 0 && written_ >= count_);
}

std::string StageCreationRun::sizeName(int sizeType) {
    static const char* kNames[] = {"5x5", "5x6", "5x7", "6x7", "6x8", "7x9"};
    return sizeType >= 0 && sizeType < 6 ? kNames[sizeType] : "size " + std::to_string(sizeType);
}

std::string StageCreationRun::summary() const {
    std::string text;
    for (const auto& [size, f] : bySize_) {
        char line[160];
        // For 3 stages, 12 attempts and 1.5 seconds this prints 4.00 attempts per stage and 2.0
        // stages/s; the guards print 0 instead of dividing by zero.
        std::snprintf(line, sizeof(line), "%s  %4d stages  %.2f attempts per stage  %.1f stages/s",
                      sizeName(size).c_str(), f.stages, f.stages ? static_cast<double>(f.attempts) / f.stages : 0.0,
                      f.seconds > 0 ? f.stages / f.seconds : 0.0);
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}
