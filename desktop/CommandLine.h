#pragma once
// The tessra command line.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    std::optional<double> seconds;
    int fps = 60;
    bool fpsGiven = false;
    std::string dataDir;
    std::string resources;
    std::optional<unsigned long long> seed;
    std::string touchScript;  // joined entries of --touch and --touch-file
    std::string dumpScene;
    std::string logFile;
    std::string screenshot;
    std::string frameStats;
    std::string configUrl;
    std::optional<double> backgroundAt;
    std::optional<double> foregroundAt;
    bool noVideo = false;
    bool demo = false;
    std::string stage;  // MODE:N
    int stageMode = 0, stageNumber = 0;
    std::string trial;
    int trialType = 0;
    bool createStages = false;
    int createMode = 0, createStart = 0, createCount = 0;
    int windowWidth = 450, windowHeight = 800;
    bool help = false;

    // Parses argv; on failure returns false with a message for the user.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
