// Every shipped stage file (stage/stage_1 ... stage/stage_7 of the generated resources):
// exactly the stages after the hand-made ones, each a good stage of the base map its
// table row names, and each played to the clear by the game itself along its solution.
#include <fstream>
#include <map>
#include <sstream>
#include <memory>

#include "GeneratorTestSupport.h"
#include "Stage.h"
#include "StageFileCheck.h"
#include "engine/io/PlistIO.h"
#include "engine/scene/Scene.h"

using namespace gentest;

namespace {

namespace fs = std::filesystem;

struct ModeRange {
    int mode, first, last;
};
constexpr ModeRange kRanges[] = {{1, 73, 680},  {2, 73, 680},  {3, 136, 680}, {4, 136, 680},
                                 {5, 136, 680}, {6, 135, 680}, {7, 1, 679}};

std::string fileName(int mode, int stage) {
    return "stage_" + std::to_string(mode) + "_" + std::to_string(stage) + ".plist";
}

fs::path shippedFolder(int mode) {
    return fs::path(TESSRA_RESOURCES) / "stage" / ("stage_" + std::to_string(mode));
}

// Failures name each bad file; a long list is cut after the first ones.
class BadFiles {
public:
    void add(const std::string& file, const std::string& problem) {
        ++count_;
        if (count_ <= 40) text_ += "\n  " + file + ": " + problem;
    }
    size_t count() const { return count_; }
    std::string text() const {
        return text_ + (count_ > 40 ? "\n  ... and " + std::to_string(count_ - 40) + " more" : std::string());
    }

private:
    size_t count_ = 0;
    std::string text_;
};

class ShippedStageFilesTest : public GeneratorTest {
protected:
    // The base map a stage is laid over, by its table row.
    const std::set<StageFileCheck::Cell>& boardOf(int mode, int stage, std::string& mapName) {
        game()->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
        game()->stageNumber = stage;
        model()->loadStageLengthCSVData(model()->getStageDataNumber());
        mapName = Stage::getNewMapName();
        auto it = boards_.find(mapName);
        if (it == boards_.end()) {
            std::string problem;
            auto cells = StageFileCheck::baseMapCells(engine::FileUtils::getInstance()->fullPathForFilename(mapName), problem);
            EXPECT_FALSE(cells.empty()) << problem;
            it = boards_.emplace(mapName, std::move(cells)).first;
        }
        return it->second;
    }

    std::map<std::string, std::set<StageFileCheck::Cell>> boards_;
};

TEST_F(ShippedStageFilesTest, ExactlyTheStagesAfterTheHandMadeOnes) {
    size_t total = 0;
    BadFiles bad;
    for (const ModeRange& r : kRanges) {
        std::set<std::string> expected;
        for (int s = r.first; s <= r.last; ++s) expected.insert(fileName(r.mode, s));
        std::set<std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(shippedFolder(r.mode), ec))
            if (entry.path().extension() == ".plist") found.insert(entry.path().filename().string());
        ASSERT_FALSE(ec) << shippedFolder(r.mode) << ": " << ec.message();
        for (const auto& name : expected)
            if (!found.count(name)) bad.add(name, "missing");
        for (const auto& name : found)
            if (!expected.count(name)) bad.add(name, "not a stage with a stage file");
        total += found.size();
    }
    EXPECT_EQ(bad.count(), 0u) << bad.text();
    EXPECT_EQ(total, 4076u);
}

TEST_F(ShippedStageFilesTest, EveryFileIsAGoodStageOfItsBaseMap) {
    BadFiles bad;
    size_t checked = 0;
    for (const ModeRange& r : kRanges) {
        for (int s = r.first; s <= r.last; ++s) {
            const std::string name = fileName(r.mode, s);
            const fs::path path = shippedFolder(r.mode) / name;
            if (!fs::exists(path)) continue;  // reported by the test above
            auto file = engine::PlistIO::readFile(path.string());
            if (!file) {
                bad.add(name, "not a readable property list");
                continue;
            }
            std::string mapName;
            const auto& board = boardOf(r.mode, s, mapName);
            const auto problems = StageFileCheck::check(*file, board);
            if (!problems.empty())
                bad.add(name, problems.front() + " (on " + mapName + ", " + std::to_string(problems.size()) + " problems)");
            ++checked;
        }
    }
    EXPECT_EQ(bad.count(), 0u) << bad.text();
    EXPECT_EQ(checked, 4076u);
}

TEST_F(ShippedStageFilesTest, NormalPlayReadsEveryFileAndItsSolutionClearsTheBoard) {
    // The board view reads the file from the search folders as in play; the solution is
    // then touched in, each colour selected at its start panel first.
    BadFiles bad;
    size_t cleared = 0;
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene.get());
    StageManager* m = model();
    for (const ModeRange& r : kRanges) {
        for (int s = r.first; s <= r.last; ++s) {
            const std::string name = fileName(r.mode, s);
            game()->difficultyMode = static_cast<Enums::DifficultyMode>(r.mode);
            game()->stageNumber = s;
            auto stage = Stage::create();
            if (!stage || m->allTiles.empty() || m->colorOrder.empty()) {
                bad.add(name, "the board stays empty");
                continue;
            }
            const std::vector<Enums::ColorType> colors = m->colorOrder;
            std::string problem;
            for (Enums::ColorType c : colors) {
                const auto answer = m->answerPaths[static_cast<size_t>(StageManager::getColorNumber(c))];
                if (answer.empty() || m->getPath(c).size() != 1 || !(m->getPath(c).front().point == answer.front().point)) {
                    problem = "a path does not start at its start panel";
                    break;
                }
                m->isAbleSetNewPanel(answer.front().point);  // selects the colour
                for (size_t k = 1; k < answer.size() && problem.empty(); ++k)
                    if (!m->isAbleSetNewPanel(answer[k].point)) problem = "a solution cell cannot be placed";
                if (!problem.empty()) break;
            }
            if (problem.empty() && m->getSelectedTileCount() != std::to_string(m->allTiles.size()) + "/" +
                                                                     std::to_string(m->allTiles.size()))
                problem = "the solution leaves cells empty (" + m->getSelectedTileCount() + ")";
            if (problem.empty()) {
                ++cleared;
            } else {
                bad.add(name, problem);
            }
        }
    }
    EXPECT_EQ(bad.count(), 0u) << bad.text();
    EXPECT_EQ(cleared, 4076u);
}

TEST_F(ShippedStageFilesTest, EveryStageOfAModeIsABoardOfItsOwn) {
    // Same holes and start panels, or a mirror image of them, is the same board to a player.
    BadFiles bad;
    for (const ModeRange& r : kRanges) {
        std::map<std::string, int> firstWith;
        for (int s = r.first; s <= r.last; ++s) {
            auto file = engine::PlistIO::readFile((shippedFolder(r.mode) / fileName(r.mode, s)).string());
            if (!file) continue;  // reported above
            const std::string key = StageGenerator::boardKey(*file);
            auto [it, fresh] = firstWith.emplace(key, s);
            if (!fresh) bad.add(fileName(r.mode, s), "the same board as stage " + std::to_string(it->second));
        }
    }
    EXPECT_EQ(bad.count(), 0u) << bad.text();
}

// The shipped bytes, mode by mode, against a reference kept with the tests: the stage
// files change only when the build is meant to make other ones. Then replace
// data/shipped_stage_digests.txt with the lines this test prints.
TEST(ShippedStageBytes, EveryModeMatchesTheReference) {
    std::ifstream in(std::string(TESSRA_TEST_DATA) + "/shipped_stage_digests.txt");
    ASSERT_TRUE(in) << "no reference digests";
    std::map<int, std::string> reference;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int mode = 0;
        std::string digest;
        if (fields >> mode >> digest) reference[mode] = digest;
    }
    std::string actual;
    for (const ModeRange& r : kRanges) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a over name, line feed and bytes, in stage order
        auto add = [&h](const std::string& bytes) {
            for (unsigned char c : bytes) {
                h ^= c;
                h *= 1099511628211ull;
            }
        };
        for (int s = r.first; s <= r.last; ++s) {
            const std::string name = fileName(r.mode, s);
            std::ifstream file(shippedFolder(r.mode) / name, std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            add(name + "\n");
            add(bytes.str());
        }
        char digest[17];
        std::snprintf(digest, sizeof(digest), "%016llx", static_cast<unsigned long long>(h));
        actual += std::to_string(r.mode) + " " + digest + "\n";
        EXPECT_EQ(reference[r.mode], digest) << "mode " << r.mode;
    }
    if (HasFailure()) std::printf("The shipped stage files now give:\n%s", actual.c_str());
}

}  // namespace
