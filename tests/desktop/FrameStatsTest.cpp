#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameStats.h"

TEST(FrameStats, MedianNearestRankPercentileAndMaximum) {
    struct Case {
        std::vector<double> values;
        double median, p95, max;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{4}, 4, 4, 4},
        {{3, 1, 2}, 2, 3, 3},
        {{4, 1, 3, 2}, 2.5, 4, 4},
        // 20 frames: the 19th smallest is the 95th percentile, the one slow frame the maximum.
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 50}, 1, 2, 50},
    };
    for (const Case& c : cases) {
        const FrameStats::Summary s = FrameStats::summarise(c.values);
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.values.size();
        EXPECT_DOUBLE_EQ(s.p95, c.p95) << c.values.size();
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.values.size();
    }
}

// The real binary: headless frames drawn at the --window size, one line per frame, a
// summary line per screen, and later frames of the moving demo drawing only part of it.
TEST(FrameStats, HeadlessRunWritesEveryFrameAndAPerScreenSummary) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessra_frames_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "frames.tsv").string();
    const std::string cmd = std::string(TESSRA_BINARY_DIR) + "/tessra --demo --headless --seconds 1 --window 300x500 --data-dir " +
                            dir.string() + " --frame-stats " + file + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(file);
    std::string line;
    int frames = 0, partly = 0, summaries = 0;
    long firstArea = -1;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '\t');) f.push_back(part);
        if (line.rfind("# EngineDemo\t", 0) == 0) {
            ++summaries;
            ASSERT_EQ(f.size(), 8u) << line;
            EXPECT_EQ(f[1], "60");
            EXPECT_LE(std::stod(f[5]), std::stod(f[6]));  // draw median <= 95th percentile
            EXPECT_LE(std::stod(f[6]), std::stod(f[7]));  // <= maximum
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_EQ(f[0], std::to_string(frames + 1));
        EXPECT_EQ(f[1], "EngineDemo");
        const long area = std::stol(f[4]);
        if (frames == 0) firstArea = area;
        if (frames > 0 && area < 300L * 500) ++partly;
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(firstArea, 300L * 500);  // the first frame is drawn whole, at the window size
    EXPECT_GT(partly, 0);
    fs::remove_all(dir);
}
