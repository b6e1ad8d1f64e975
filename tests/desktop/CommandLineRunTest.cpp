#include <regex>

#include "TessraRun.h"

// The command line of the real binary: what it refuses, with which code and message, and
// that what it accepts is what runs.
namespace {

using testsupport::TessraRun;

// No display at all, and no video driver chosen by the user.
const std::string kNoDisplay = "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY";

struct Row {
    int code;
    std::string args;
    std::string said;  // a part of what the run prints
    std::string env = "";
};

class CommandLineRun : public TessraRun {};

}  // namespace

TEST_F(CommandLineRun, ExitCodesAndMessages) {
    const std::string quick = "--headless --seconds 0.1 --data-dir data ";
    std::filesystem::create_directories(dir / "no_table" / "game");
    const Row rows[] = {
        {0, quick, "frames, 0.10 s of game time"},
        {0, quick + "--seed 18446744073709551615 --fps 1000", ""},
        {2, quick + "--bogus", "unknown option \"--bogus\""},
        // Numbers: finite and in range.
        {2, "--headless --seconds nan", "--seconds needs a number of seconds"},
        {2, "--headless --seconds inf", "got \"inf\""},
        {2, "--headless --seconds 1e400", "got \"1e400\""},
        {2, "--headless --seconds -1", "got \"-1\""},
        {2, "--headless --seconds 100000", "0..86400"},
        {2, quick + "--background-at nan", "--background-at needs"},
        {2, quick + "--foreground-at 1", "--foreground-at needs an earlier --background-at"},
        {2, quick + "--fps 60.5", "--fps needs a whole number"},
        {2, quick + "--window 450x80000", "--window needs"},
        {2, quick + "--create-stages 1 73 99999999999999999999", "COUNT (0..10000)"},
        // Touches: a drag keeps its last point, coordinates are numbers.
        {2, quick + "--touch \"1:2,3>\"", "bad point \"\""},
        {2, quick + "--touch \"1:2,3>>4,5/1\"", "bad point \"\""},
        {2, quick + "--touch \"1:nan,3\"", "bad point \"nan,3\""},
        {2, quick + "--touch \"inf:1,3\"", "bad touch entry"},
        {2, quick + "--touch \"1:1,3>4,5/nan\"", "bad drag duration"},
        // Seeds: exactly 64 bits, no sign.
        {2, quick + "--seed 18446744073709551616", "--seed needs a whole number 0..18446744073709551615"},
        {2, quick + "--seed -1", "got \"-1\""},
        {2, quick + "--seed +5", "got \"+5\""},
        // One start, each setting once.
        {2, quick + "--stage 1:1 --trial 1", "--stage and --trial are different starts"},
        {2, quick + "--demo --create-stages 1 73 1", "--demo and --create-stages are different starts"},
        {2, quick + "--seconds 2", "option --seconds is given twice"},
        {2, quick + "--stage 7:680", "Ultimate 1..679"},
        // Outputs that cannot be written are refused before the run, naming the path.
        {2, quick + "--screenshot shot.jpg", "give a name ending in .png, got \"shot.jpg\""},
        {2, quick + "--screenshot missing/shot.png", "cannot write the screenshot missing/shot.png"},
        {2, quick + "--dump-scene missing/scene.json", "cannot write the scene dump missing/scene.json"},
        {2, quick + "--log missing/run.log", "cannot write the log file missing/run.log"},
        {2, quick + "--dump-scene data", "it is a folder"},
        {2, "--headless --seconds 0.1 --data-dir out.txt/data", "cannot write in the data folder"},
        // A resources folder without the stage table.
        {2, quick + "--resources no_table", "the resources folder no_table has no Tessra_stage.csv"},
        // Window runs: no display is an error, a driver the user chose is used.
        {1, "--seconds 0.1 --data-dir data", "no window can be opened (there is no display", kNoDisplay},
        {0, "--seconds 0.2 --data-dir data", "frames, 0.2", "SDL_VIDEODRIVER=dummy"},
        {0, "--create-stages 1 73 1 --data-dir data", "the stage creation runs headless", kNoDisplay},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(run(row.args, row.env), row.code) << row.args << "\n" << output;
        EXPECT_NE(output.find(row.said), std::string::npos) << row.args << "\n" << output;
        if (row.code == 2) {
            EXPECT_EQ(output.find(" frames, "), std::string::npos) << row.args << ": it ran";
        }
    }
    // The headless fall-back of the creation run did write its stage file.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "stage_1_73.plist"));
}

TEST_F(CommandLineRun, FpsSetsTheWindowFrameInterval) {
    ASSERT_EQ(run("--fps 10 --seconds 1 --data-dir data", "SDL_VIDEODRIVER=dummy"), 0) << output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(output, m, std::regex("tessra: (\\d+) frames")));
    // 1 s of 0.1 s frames; the game's own 60 per second would make about 60.
    EXPECT_LE(std::stoi(m[1]), 12) << output;
    EXPECT_GE(std::stoi(m[1]), 8) << output;
}

TEST_F(CommandLineRun, DumpMeasuresWithRealFontsAndHoldsTheOverlay) {
    const std::string args = "--headless --seconds 1.5 --stage 1:1 --seed 3 --data-dir ";
    ASSERT_EQ(run(args + "a --dump-scene a.json"), 0) << output;
    ASSERT_EQ(run(args + "b --dump-scene b.json --screenshot b.png"), 0) << output;
    const nlohmann::json a = readJson("a.json"), b = readJson("b.json");
    ASSERT_TRUE(a.is_object());
    // The same run with or without a picture: the same label sizes, the same tree.
    EXPECT_EQ(a, b);
    // The board's banner is the host's, drawn over the screen.
    ASSERT_TRUE(a.contains("overlay")) << a.dump(1);
    bool banner = false;
    for (const auto& child : a["overlay"]["children"])
        banner = banner || child.value("name", "").rfind("Banner") != std::string::npos;
    EXPECT_TRUE(banner) << a["overlay"].dump(1);
    EXPECT_TRUE(testsupport::findClass(a, "MainGameScene"));
}
