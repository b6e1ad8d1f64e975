// The asset generators draw the same bytes on every run (the build relies on it to skip work
// and the shipped files must not drift between machines of one setup).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShippedAssets.h"

namespace fs = std::filesystem;

class GeneratorRun : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratorRun, RedrawsTheShippedBytes) {
    const fs::path tool = fs::path(TESSRA_BINARY_DIR) / "tools" / "imagegen" / "tessra_imagegen";
    if (!fs::exists(tool)) GTEST_SKIP() << "picture generator not built at " << tool;
    const fs::path out = fs::temp_directory_path() / ("tessra_imagegen_" + std::string(GetParam()) + "_" +
                                                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(out);
    const fs::path list = out / "list.txt";
    fs::create_directories(out);
    std::string cmd = "\"" + tool.string() + "\" " + GetParam() + " \"" + (out / "res").string() + "\" \"" +
                      list.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(list);
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        ++compared;
        EXPECT_EQ(shipped::readAll(out / "res" / line), shipped::readAll(shipped::root() / line)) << line;
    }
    EXPECT_GT(compared, 0);
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Groups, GeneratorRun, ::testing::Values("tiles", "pieces", "buttons", "panels"));
