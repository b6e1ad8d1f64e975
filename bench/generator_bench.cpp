// The stage-creation run as the build drives it (the game screen, headless, 0.1 s frames),
// by board size: stages generated per second and boards built per accepted stage.
//   bench/generator_bench [--benchmark_filter=7x9]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "Common.h"
#include "StageCreationRun.h"
#include "StageManager.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace {

// Asked of the run in each benchmark iteration, so an iteration's time covers a batch of stages,
// not a single one.
constexpr int kStagesPerRun = 20;

// Stages whose table row gives each board size (the last tier of a mode where possible).
struct SizeCase {
    // Becomes the end of the benchmark's name, such as CreateStages/7x9, which is what a filter
    // matches.
    const char* name;
    int mode, start;
};
// The start number matters as much as the mode: mode 1 gives a 5x5 board at stage 73 but a 5x6
// board at stage 200.
constexpr SizeCase kSizes[] = {
    {"5x5", 1, 73}, {"5x6", 1, 200}, {"5x7", 2, 200}, {"6x7", 3, 200}, {"6x8", 4, 200}, {"7x9", 7, 200},
};

// Runs once before the stage table is loaded and again, untimed, before every run. The search
// paths have to be in place before anything reads a resource.
void prepareGame(const std::string& writable) {
    engine::Director::destroyInstance();  // a finished run has ended the frame loop
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(TESSRA_RESOURCES);
    fu->setSearchPaths(AppDelegate::searchPaths());
    fu->setWritablePath(writable);
    // Called only to create the new director; the result isn't needed here.
    engine::Director::getInstance();
    Common::WinSize = engine::Size(640, 1136);
    engine::Log::clearCaptured();
}

void BM_CreateStages(benchmark::State& state, SizeCase size) {
    // The process id keeps two benchmarks running at once out of each other's directory.
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("tessra_generator_bench_" + std::to_string(::getpid()))).string();
    engine::Log::setQuiet(true);
    engine::UserDefault::setDirectory("");
    prepareGame(writable);
    StageManager::getInstance()->loadStageCSV();

    long stages = 0, attempts = 0, frames = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        prepareGame(writable);
        // Iterations use seeds 1, 2, 3 and so on, so they build different boards, while a rerun
        // with the same number of iterations goes through the same seeds.
        engine::Random::seed(seed++);
        StageCreationRun run(size.mode, size.start, kStagesPerRun);
        engine::HeadlessDriver driver(0.1);
        state.ResumeTiming();
        if (!run.start()) {
            state.SkipWithError("the run cannot start");
            break;
        }
        // Stepping the driver is what moves the run forward, one 0.1 s game frame at a time, as
        // fast as the machine allows.
        while (!run.done()) {
            driver.step();
            ++frames;
        }
        stages += run.written();
        attempts += run.attempts();
    }
    state.counters["stages/s"] = benchmark::Counter(static_cast<double>(stages), benchmark::Counter::kIsRate);
    // Accepted stages divide the boards built: 50 attempts for 20 stages give 2.5. The zero check
    // covers a run that couldn't start or wrote nothing.
    state.counters["attempts/stage"] = stages ? static_cast<double>(attempts) / static_cast<double>(stages) : 0.0;
    state.counters["frames/stage"] = stages ? static_cast<double>(frames) / static_cast<double>(stages) : 0.0;
    engine::Director::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::Log::setQuiet(false);
    std::error_code ec;
    // The error code overload reports a failed removal through ec instead of throwing.
    std::filesystem::remove_all(writable, ec);
}

// Initialising this constant registers the cases before main starts. Each case gets its own copy
// of its table row.
const bool registered = [] {
    for (const SizeCase& s : kSizes)
        benchmark::RegisterBenchmark((std::string("CreateStages/") + s.name).c_str(), BM_CreateStages, s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    return true;
}();

}  // namespace
