#pragma once
// The tessra command line. Parsing refuses anything it cannot honour exactly (numbers
// that are not finite or out of range, seeds beyond 64 bits, two ways of starting, an
// option given twice, a screenshot name that is not .png), so a run never quietly does
// something other than what was asked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    // Game time a run may be asked to last or to wait for (one day).
    static constexpr double maxSeconds = 86400.0;
    // Stage files one creation run may be asked for.
    static constexpr int maxCreateCount = 10000;
    // A headless run without --seconds lasts this long unless the game ends it.
    static constexpr double defaultHeadlessSeconds = 10.0;

    bool headless = false;
    std::optional<double> seconds;
    int fps = 60;
    bool fpsGiven = false;
    std::string dataDir;
    std::string resources;
    std::optional<std::uint64_t> seed;
    std::string touchScript;  // joined entries of --touch and --touch-file
    std::string dumpScene;
    std::string logFile;
    std::string screenshot;
    std::string frameStats;
    std::string configUrl;
    std::optional<double> backgroundAt;
    std::optional<double> foregroundAt;
    bool noVideo = false;
    std::optional<bool> colourMarks;  // --colour-marks on|off, for this run only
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
