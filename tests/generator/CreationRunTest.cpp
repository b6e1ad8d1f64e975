// Stage-creation runs on the game screen, frame by frame on 0.1 s frames: set-up 0.3 s
// after a board appears, steps from 0.4 s after that, retries 0.1 s after a failed shape
// test and 0.3 s after a failed step, the next stage at once after a written one; the
// colour count kept over retries; evaluates shown on the blocks; the plan a run follows;
// and the command line writing files headless, the same bytes for the same seed.
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "Block.h"
#include "GeneratorTestSupport.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "Stage.h"
#include "StageCreationRun.h"
#include "StageGenerator.h"
#include "StageFileCheck.h"
#include "TestHost.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/PlistIO.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace gentest;

namespace {

namespace fs = std::filesystem;

// What one frame of a run left behind.
struct Frame {
    // Frames are recorded from 1 without gaps, so frame n sits at frames[n - 1]; the lookups by
    // setUpFrame depend on that.
    long index = 0;  // frame n ends at n * 0.1 s
    const void* scene = nullptr;
    int mode = 0, stage = 0;
    size_t colors = 0;  // colorOrder: non-zero once the board is set up
    // Sum of the lengths of the current paths. A rise from one frame to the next is how boards()
    // recognises a step.
    size_t pathCells = 0;
    int useColorCount = 0;
};

// One board of a run (one game screen).
struct Board {
    long firstFrame = 0;  // the frame it appeared in (it starts at (firstFrame - 1) * 0.1 s)
    long lastFrame = 0;
    int mode = 0, stage = 0;
    // Stays -1 until a frame with a filled colorOrder is seen. Growth is not counted before that.
    long setUpFrame = -1;
    int useColorCount = 0;
    std::vector<long> growthFrames;  // frames in which a path got longer
    // Stays -1 for a board that was given up, which is how the timing test tells a retry from a
    // finished stage.
    long writtenFrame = -1;
};

class CreationRunTest : public GeneratorTest {
protected:
    // The base set-up goes first, so the search paths, the seed and the game's start values are in
    // place before the host is made.
    void SetUp() override {
        GeneratorTest::SetUp();
        host = std::make_unique<TestHost>();
    }
    // Reverse of the set-up: the run and then the host are released before the base class destroys
    // the Director and removes the folder.
    void TearDown() override {
        run.reset();
        host.reset();
        GeneratorTest::TearDown();
    }

    // Looks among the direct children of the running scene for a game screen. The result is null
    // when there is no scene, no such child or no game layer yet, so callers must test it.
    static Stage* runningStage() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* s = dynamic_cast<MainGameScene*>(child.get())) return s->mainGameLayer ? s->mainGameLayer->stage : nullptr;
        return nullptr;
    }

    // Runs count stages from (mode, start) on 0.1 s frames, recording every frame.
    void runStages(int mode, int start, int count, long frameLimit = 20000) {
        // The ASSERTs in this helper leave only the helper. After a failure the calling test goes
        // on with whatever was recorded, possibly nothing.
        run = std::make_unique<StageCreationRun>(mode, start, count);
        ASSERT_TRUE(run->start());
        // The callback found after start() is kept and called from the new one, so the run still
        // learns of each write while the test notes its frame. It is called without a test for
        // empty, so it has to be set by now.
        auto counting = model()->stageFileWrittenCallback;
        model()->stageFileWrittenCallback = [this, counting](const std::string& path, bool ok) {
            writtenAt.push_back(frame);
            counting(path, ok);
        };
        StageManager* m = model();
        // The limit counts driven frames, not boards: the default 20000 frames of 0.1 s are 2000 s
        // of game time. It keeps a run that never finishes from hanging the test.
        while (!run->done() && frame < frameLimit) {
            ++frame;
            driver.step();
            // State is read after the step, so a Frame describes the end of its 0.1 s, when the
            // callbacks of that frame have already run.
            Frame f;
            f.index = frame;
            f.scene = engine::Director::getInstance()->getRunningScene();
            f.mode = game()->difficultyMode;
            f.stage = game()->stageNumber;
            f.colors = m->colorOrder.size();
            for (const auto& p : m->currentPaths) f.pathCells += p.size();
            f.useColorCount = game()->useColorCount;
            frames.push_back(f);
            // The labels are checked in the first frame where a scene has its colours, before any
            // step has painted cells. The cap of 20 boards keeps long runs with many retries
            // cheap.
            if (f.colors > 0 && setUpChecked < 20 && !sawSetUp.count(f.scene)) {
                sawSetUp.insert(f.scene);
                ++setUpChecked;
                checkEvaluatesShown();
            }
        }
        ASSERT_TRUE(run->done()) << "the run did not finish in " << frameLimit << " frames";
        EXPECT_TRUE(engine::Director::getInstance()->isEnding()) << "the run ends the frame loop";
    }

    // Frames cut into boards; a board's model is gone in the frame that replaces it.
    std::vector<Board> boards() const {
        std::vector<Board> out;
        // Cursor into writtenAt. Both lists are in frame order, so one pass over the frames is
        // enough to hand the writes to their boards.
        size_t written = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            // A change of scene pointer starts a new board, even when mode and stage stay the
            // same, as in a retry. Testing for an empty list first keeps frames[i - 1] from being
            // read at i = 0.
            if (out.empty() || frames[i - 1].scene != f.scene) {
                Board b;
                b.firstFrame = b.lastFrame = f.index;
                b.mode = f.mode;
                b.stage = f.stage;
                out.push_back(b);
            }
            Board& b = out.back();
            b.lastFrame = f.index;
            // Mode and stage must still be those the board began with; otherwise the colours of a
            // game that has moved on could be taken for this board's set-up.
            if (f.colors > 0 && b.setUpFrame < 0 && f.mode == b.mode && f.stage == b.stage) {
                b.setUpFrame = f.index;
                // Copied at set-up because the game's value is shared and may be drawn anew for
                // the next stage.
                b.useColorCount = f.useColorCount;
            }
            // The set-up frame itself is left out, so start panels put down there do not count as
            // a step. Being later than the set-up frame also guarantees that frames[i - 1] belongs
            // to the same board.
            if (b.setUpFrame >= 0 && f.index > b.setUpFrame && f.colors > 0 && f.pathCells > frames[i - 1].pathCells)
                b.growthFrames.push_back(f.index);
            while (written < writtenAt.size() && writtenAt[written] == f.index) {
                b.writtenFrame = f.index;
                ++written;
            }
        }
        return out;
    }

    // Every block shows its cell's evaluate in red, 25 points, while the cell is empty.
    void checkEvaluatesShown() {
        Stage* stage = runningStage();
        ASSERT_NE(stage, nullptr);
        StageManager* m = model();
        for (Block* b : stage->getAllBlocks()) {
            ASSERT_NE(b->evaluateLabel, nullptr);
            // Blocks cover the whole rectangle, while the model holds only real cells; a negative
            // index therefore means a hole.
            const int i = m->findTile(b->cell.point);
            if (i < 0) {
                EXPECT_FALSE(b->isVisible()) << "a hole's block is hidden";
                continue;
            }
            const auto& cell = m->allTiles[static_cast<size_t>(i)];
            // The text is compared for painted cells too: a start panel keeps its evaluate in the
            // label, but the label is hidden.
            EXPECT_EQ(b->evaluateLabel->getString(), std::to_string(cell.evaluate));
            EXPECT_EQ(b->evaluateLabel->isVisible(), cell.color == Enums::Empty);
            EXPECT_EQ(b->evaluateLabel->getFontName(), "HiraKakuProN-W3");
            EXPECT_EQ(b->evaluateLabel->getFontSize(), 25.f);
            EXPECT_EQ(b->evaluateLabel->getTextColor(), engine::Color4B(255, 0, 0, 255));
            EXPECT_EQ(b->evaluateLabel->getPosition(), Vec2(b->getContentSize().width / 2, 10));
        }
    }

    std::unique_ptr<TestHost> host;
    std::unique_ptr<StageCreationRun> run;
    // One step of the driver is 0.1 s, the unit in which every frame difference in these tests is
    // counted. Another step length would change all the expected offsets.
    engine::HeadlessDriver driver{0.1};
    long frame = 0;
    std::vector<Frame> frames;
    std::vector<long> writtenAt;
    std::set<const void*> sawSetUp;
    int setUpChecked = 0;
};

// The seed has to produce both kinds of retry, since the counts at the end must be above zero.
// Stages 180 to 191 stay clear of the jump after 440, so a written stage is followed by its number
// plus one.
TEST_F(CreationRunTest, TimingsOfSetUpStepsRetriesAndWrites) {
    engine::Random::seed(11);
    runStages(Enums::Normal, 180, 12);  // 5 x 7 boards of one, two or three colours
    const std::vector<Board> all = boards();
    int shapeRetries = 0, stepRetries = 0, written = 0;
    ASSERT_FALSE(all.empty());
    EXPECT_GE(all.back().writtenFrame, 0) << "the run ends with a written stage";
    for (size_t i = 0; i < all.size(); ++i) {
        const Board& b = all[i];
        SCOPED_TRACE("board from frame " + std::to_string(b.firstFrame) + " (stage " + std::to_string(b.stage) + ")");
        // Traced for the first board: it appears in frame 1, so start is 0, set-up falls in frame
        // 3, the first step in frame 7 and further steps in 8, 9 and so on.
        const long start = b.firstFrame - 1;  // frames since the board appeared
        ASSERT_EQ(b.setUpFrame, start + 3) << "set-up 0.3 s after the board appears";
        EXPECT_EQ(b.useColorCount, static_cast<int>(frames[static_cast<size_t>(b.setUpFrame - 1)].colors))
            << "one start panel per colour";
        if (!b.growthFrames.empty()) {
            EXPECT_EQ(b.growthFrames.front(), start + 7) << "the first step 0.1 s after stepping starts";
            for (size_t k = 1; k < b.growthFrames.size(); ++k)
                EXPECT_EQ(b.growthFrames[k], b.growthFrames[k - 1] + 1) << "a step every 0.1 s";
        }
        // The last board has no successor to measure against. Its write was already required
        // before the loop, so it is just counted.
        if (i + 1 == all.size()) {
            ++written;
            break;
        }
        const Board& next = all[i + 1];
        const long nextStart = next.firstFrame - 1;
        if (b.writtenFrame >= 0) {
            ++written;
            ASSERT_FALSE(b.growthFrames.empty());
            // A board written in frame 40 has its successor appear in frame 41, which makes
            // nextStart 40 again.
            EXPECT_EQ(nextStart, b.writtenFrame) << "the next stage opens at once";
            EXPECT_EQ(next.stage, b.stage + 1);
        } else if (b.growthFrames.empty() && nextStart == b.setUpFrame + 1) {
            ++shapeRetries;  // 0.1 s after the failed shape test, before any step
            EXPECT_EQ(next.stage, b.stage);
        } else {
            ++stepRetries;
            // Without growth, the frame before the first possible step stands in for the last
            // step. With start 0 that is 6, the failing step is 7 and the retry starts at 10,
            // which is lastStep + 4. The + 3 case needs several colours, as a single path that
            // fills the board holds every cell.
            const long lastStep = b.growthFrames.empty() ? start + 6 : b.growthFrames.back();
            // No step possible: the failing step is one frame later, the retry 0.3 s after it.
            // A full board with a short path fails in its last step, retried 0.3 s after it.
            EXPECT_TRUE(nextStart == lastStep + 4 || (nextStart == lastStep + 3 && b.useColorCount > 1))
                << "retry at frame " << nextStart << ", last step at " << lastStep;
            EXPECT_EQ(next.stage, b.stage);
        }
    }
    EXPECT_EQ(written, 12);
    EXPECT_GT(shapeRetries, 0);
    EXPECT_GT(stepRetries, 0);
    EXPECT_EQ(run->written(), 12);
    // Each attempt opens its own game screen, so the boards cut from the frames must match the
    // run's own count, retries included.
    EXPECT_EQ(run->attempts(), static_cast<long>(all.size()));
}

TEST_F(CreationRunTest, ARetryKeepsTheColourCountAndDrawsNewHoles) {
    engine::Random::seed(3);
    runStages(Enums::God, 300, 6);  // 7 x 9 boards retry often
    std::map<int, std::set<int>> colorsOfStage;
    std::map<int, int> boardsOfStage;
    for (const Board& b : boards()) {
        // A board whose set-up was never seen would add 0 here and give its stage a second value,
        // so the size check below catches that too.
        colorsOfStage[b.stage].insert(b.useColorCount);
        ++boardsOfStage[b.stage];
    }
    bool retried = false;
    for (const auto& [stage, counts] : colorsOfStage) {
        EXPECT_EQ(counts.size(), 1u) << "stage " << stage;
        retried = retried || boardsOfStage[stage] > 1;
    }
    // Without at least one repeated stage the check of the kept colour count would prove nothing,
    // so the seed must yield a retry.
    EXPECT_TRUE(retried);
    // The colour count is drawn once per stage, the hole count once per board.
    // (The board the last Advance opens draws its own before the run ends.)
    EXPECT_EQ(logCount("使用する色の数:"), colorsOfStage.size() + 1);
    EXPECT_EQ(logCount("使用する空白の数:"), static_cast<size_t>(run->attempts()) + 1);
}

// Works on the model alone, without a run. 99 and 98 are values the draw does not give, so finding
// them unchanged shows that nothing was drawn.
TEST_F(CreationRunTest, TheColourCountIsDrawnOncePerStage) {
    StageManager* m = model();
    game()->isCreateStageMode = true;
    game()->difficultyMode = Enums::Ultimate;
    game()->stageNumber = 250;
    m->initializeData();
    EXPECT_TRUE(game()->useColorCount == 2 || game()->useColorCount == 3);
    game()->useColorCount = 99;  // a retry of the same stage draws nothing
    m->initializeData();
    EXPECT_EQ(game()->useColorCount, 99);
    game()->stageNumber = 251;
    m->initializeData();
    EXPECT_NE(game()->useColorCount, 99);
    game()->isCreateStageMode = false;
    game()->useColorCount = 98;  // normal play draws no colour count
    // The stage number changes here as well, so the switched-off creation mode is the only thing
    // left that can prevent a draw.
    game()->stageNumber = 252;
    m->initializeData();
    EXPECT_EQ(game()->useColorCount, 98);
}

TEST_F(CreationRunTest, WrittenFilesAreGoodStagesOfTheirBaseMap) {
    engine::Random::seed(5);
    runStages(Enums::Easy, 438, 5);  // 438, 439, 440, then Normal 321, 322
    const std::vector<std::pair<int, int>> expected = {{1, 438}, {1, 439}, {1, 440}, {2, 321}, {2, 322}};
    EXPECT_EQ(StageCreationRun::plannedStages(1, 438, 5), expected);
    for (const auto& [mode, stage] : expected) {
        const std::string name = "stage_" + std::to_string(mode) + "_" + std::to_string(stage) + ".plist";
        SCOPED_TRACE(name);
        auto file = engine::PlistIO::readFile(writable + name);
        ASSERT_TRUE(file);
        // getNewMapName() takes no arguments and works from shared state. After the run that state
        // belongs to the last stage, so mode, stage and length data are set again for each file
        // before the map is looked up.
        game()->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
        game()->stageNumber = stage;
        model()->loadStageLengthCSVData(model()->getStageDataNumber());
        std::string problem;
        const auto board = StageFileCheck::baseMapCells(
            engine::FileUtils::getInstance()->fullPathForFilename(Stage::getNewMapName()), problem);
        ASSERT_FALSE(board.empty()) << problem;
        const auto problems = StageFileCheck::check(*file, board);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    const auto& figures = run->figuresBySize();
    int stages = 0;
    for (const auto& [size, f] : figures) {
        stages += f.stages;
        // A written stage took at least one attempt, and retries only add to that, so attempts can
        // never fall below stages for a size.
        EXPECT_GE(f.attempts, f.stages);
    }
    EXPECT_EQ(stages, 5);
}

TEST_F(CreationRunTest, ABoardFailingTheStageFileCheckIsNotWrittenAndFailsTheRun) {
    run = std::make_unique<StageCreationRun>(Enums::Easy, 73, 3);
    bool finishedOk = true;
    // finishedOk starts as true, so the false expected later also proves that the callback was
    // called.
    run->finishedCallback = [&](bool ok) { finishedOk = ok; };
    ASSERT_TRUE(run->start());
    // The generator's finished board, damaged on its way to the run's check.
    auto accept = model()->stageAcceptCallback;
    ASSERT_TRUE(accept);
    // The file arrives as const, so a copy is damaged: the first cell of a path moves to x 40, off
    // the board. The run's own check still decides, and its answer goes back to the generator.
    model()->stageAcceptCallback = [accept](const engine::ValueMap& file) {
        engine::ValueMap bad = file;
        bad["color_1_1"] = engine::ValueMap{{"x", engine::Value(40)}, {"y", engine::Value(0)}};
        return accept(bad);
    };
    while (!run->done() && frame < 20000) {
        ++frame;
        driver.step();
    }
    ASSERT_TRUE(run->done());
    EXPECT_FALSE(finishedOk);
    // Three stages were asked for, yet one bad board and no written file are expected: the run
    // ends at the first refusal instead of trying again.
    EXPECT_EQ(run->badStages(), 1);
    EXPECT_EQ(run->written(), 0);
    EXPECT_FALSE(fs::exists(writable + "stage_1_73.plist"));
    EXPECT_TRUE(logHas("stage_1_73.plist fails the stage file check: color_1_1 is not a cell of the base map"))
        << engine::Log::captured();
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST(StageCreationPlan, FollowsTheAdvanceRuleAndStaysOnStageFiles) {
    using Plan = std::vector<std::pair<int, int>>;
    // After 440 the plan goes to 321 of the next mode; mode 7 has no next mode and returns to its
    // own 321. From 441 upwards it just counts on.
    EXPECT_EQ(StageCreationRun::plannedStages(7, 439, 4), (Plan{{7, 439}, {7, 440}, {7, 321}, {7, 322}}));
    EXPECT_EQ(StageCreationRun::plannedStages(3, 440, 2), (Plan{{3, 440}, {4, 321}}));
    EXPECT_EQ(StageCreationRun::plannedStages(1, 679, 2), (Plan{{1, 679}, {1, 680}}));
    EXPECT_TRUE(StageCreationRun::plannedStages(1, 73, 0).empty());
    const struct {
        int mode, start, count;
        bool ok;
    } cases[] = {
        {1, 73, 608 - 240, true}, {1, 441, 240, true},  {1, 441, 241, false}, {1, 72, 1, false},
        {3, 135, 1, false},       {3, 136, 1, true},    {6, 135, 1, true},    {5, 135, 1, false},
        {7, 1, 440, true},        {7, 441, 239, true},  {7, 441, 240, false}, {8, 1, 1, false},
        {0, 1, 1, false},         {2, 73, 0, true},
    };
    // The cases sit on both sides of each limit. From 73, 608 - 240 = 368 stages end exactly at
    // 440; from 441, 240 stages end at 680 and one more is refused. Mode 7 ends one earlier, so
    // 239 pass and 240 do not.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(StageCreationRun::checkPlan(c.mode, c.start, c.count, error), c.ok)
            << c.mode << " " << c.start << " " << c.count << ": " << error;
        // The error text and the result must agree: a message exactly when the plan is refused.
        EXPECT_EQ(error.empty(), c.ok);
    }
}

// The real binary, headless, as the build runs it.
class CreationCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. The folder is removed
        // first because an id can come round again and leave old files behind.
        dir = fs::temp_directory_path() / ("tessra_generator_cli_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program through the shell and waits for it. Both output streams go to out.txt,
    // which each call overwrites, so output() shows the latest call only.
    int tessra(const std::string& args, const fs::path& data) {
        const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --headless " + args + " --data-dir " +
                                data.string() + " > " + (dir / "out.txt").string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        // An exit status lies between 0 and 255, so -1 marks a process that did not end normally
        // and matches no expected code.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Reads in binary for an exact comparison. A file that cannot be opened gives an empty string,
    // so two missing files would compare equal; callers check existence where that matters.
    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string output() const { return bytes(dir / "out.txt"); }
    fs::path dir;
};

TEST_F(CreationCommandTest, WritesTheStageFilesAndEndsTheSameForTheSameSeed) {
    ASSERT_EQ(tessra("--create-stages 4 200 4 --seed 42", dir / "a"), 0) << output();
    EXPECT_NE(output().find("Stage creation: 4 of 4 stage files written"), std::string::npos) << output();
    ASSERT_EQ(tessra("--create-stages 4 200 4 --seed 42", dir / "b"), 0) << output();
    ASSERT_EQ(tessra("--create-stages 4 200 4 --seed 43", dir / "c"), 0) << output();
    // Collected over all four files, because a single board may come out the same under two seeds.
    bool differs = false;
    for (int n = 200; n < 204; ++n) {
        const std::string name = "stage_4_" + std::to_string(n) + ".plist";
        ASSERT_TRUE(fs::exists(dir / "a" / name)) << name;
        EXPECT_EQ(bytes(dir / "a" / name), bytes(dir / "b" / name)) << name;
        differs = differs || bytes(dir / "a" / name) != bytes(dir / "c" / name);
    }
    EXPECT_TRUE(differs) << "another seed, other stages";
    // Four stages from 200 are 200 to 203. The board opened after the last write must not leave a
    // file.
    EXPECT_FALSE(fs::exists(dir / "a" / "stage_4_204.plist"));
    // The player's saved progress is left alone.
    EXPECT_FALSE(fs::exists(dir / "a" / engine::UserDefault::kFileName));
}

TEST_F(CreationCommandTest, RefusesStagesWithoutStageFiles) {
    EXPECT_NE(tessra("--create-stages 2 50 3", dir / "d"), 0);
    EXPECT_NE(output().find("stage 50 of mode 2 has no stage file (the mode's stage files are 73..680)"),
              std::string::npos)
        << output();
    // 680 itself is a valid stage, but the second one would lie beyond the end. The plan is
    // refused as a whole before anything is written, so 680 must be missing too.
    EXPECT_NE(tessra("--create-stages 2 680 2", dir / "d"), 0);
    EXPECT_EQ(tessra("--create-stages 2 680 0", dir / "d"), 0) << "nothing to write";
    EXPECT_FALSE(fs::exists(dir / "d" / "stage_2_680.plist"));
}

TEST_F(CreationCommandTest, ReportsAFileThatCannotBeWritten) {
    // A folder where the second stage file should go: nothing can replace it.
    fs::create_directories(dir / "e" / "stage_1_74.plist" / "inside");
    // Stages are written one after another, so 73 is already on disk when 74 fails, and 75 is
    // never reached.
    EXPECT_EQ(tessra("--create-stages 1 73 3", dir / "e"), 1) << output();
    EXPECT_NE(output().find("stage_1_74.plist could not be written; the run stops"), std::string::npos) << output();
    EXPECT_TRUE(fs::exists(dir / "e" / "stage_1_73.plist"));
    EXPECT_FALSE(fs::exists(dir / "e" / "stage_1_75.plist"));
}

}  // namespace

namespace {

TEST_F(CreationCommandTest, DrawsAgainABoardThatAnEarlierStageOfTheModeHas) {
    // Easy 180.. are small one-hole boards that repeat often; the earlier stages are the
    // shipped ones, found through the search folders.
    ASSERT_EQ(tessra("--create-stages 1 180 20 --seed 7", dir / "f"), 0) << output();
    const std::string out = output();
    const size_t at = out.find("boards built, ");
    ASSERT_NE(at, std::string::npos) << out;
    // The search text is 14 characters long, so the number of boards sent back starts at at + 14,
    // where atoi reads it up to the first non-digit.
    EXPECT_GT(std::atoi(out.c_str() + at + 14), 0) << "some boards were sent back";
    EXPECT_NE(out.find("the same board as an earlier stage; drawn again"), std::string::npos);
    // Maps a board's key to the first file that has it, so a repeat can be reported with both
    // names.
    std::map<std::string, std::string> seen;
    for (int s = 73; s < 200; ++s) {
        const std::string name = "stage_1_" + std::to_string(s) + ".plist";
        // Stages 73 to 179 come from the shipped folder and 180 to 199 from this run, so new
        // boards are compared with the old ones and with each other.
        const fs::path path = s < 180 ? fs::path(TESSRA_RESOURCES) / "stage" / "stage_1" / name : dir / "f" / name;
        auto file = engine::PlistIO::readFile(path.string());
        ASSERT_TRUE(file) << path;
        // emplace leaves an existing entry alone: for a repeated key fresh is false and it points
        // at the earlier file.
        auto [it, fresh] = seen.emplace(StageGenerator::boardKey(*file), name);
        EXPECT_TRUE(fresh) << name << " is the board of " << it->second;
    }
}

}  // namespace
