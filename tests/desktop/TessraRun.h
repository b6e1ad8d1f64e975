#pragma once
// Runs the built tessra binary in a fresh temporary folder and keeps what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class TessraRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessra-cli-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The exit code of `env <env> tessra <args>` run inside dir (-1 when it did not exit).
    int run(const std::string& args, const std::string& env = "") {
        const std::string cmd = "cd " + dir.string() + " && env " + env + " " + std::string(TESSRA_BINARY_DIR) +
                                "/tessra " + args + " > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        output = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    nlohmann::json readJson(const std::string& name) const {
        std::ifstream in(dir / name);
        if (!in) return {};
        return nlohmann::json::parse(in, nullptr, false);
    }

    // One parsed line per call the desktop host recorded in data/host.log.
    std::vector<nlohmann::json> hostLog(const std::string& data) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / data / "host.log");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dir;
    std::string output;
};

// The first node of class cls in a dump's tree (children only, not the overlay).
inline const nlohmann::json* findClass(const nlohmann::json& node, const std::string& cls) {
    if (node.value("class", "") == cls) return &node;
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node.at("children"))
        if (const nlohmann::json* hit = findClass(c, cls)) return hit;
    return nullptr;
}

}  // namespace testsupport
