/*
 * Turns the argument list into the fields of CommandLine, or into one message for the user. A
 * single pass matches each argument by name, takes its value through shared helpers, and stores
 * the result at once, so the object is partly filled when parsing fails and should then be
 * dropped. Rules that involve two options wait until the pass is over, because options may come in
 * either order. Mode and stage limits come from StageCounts, for the checks as well as the error
 * messages.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "StageCounts.h"

namespace {

// A whole number written as plain decimal digits (no sign, no spaces) that fits 64 bits.
bool toUnsigned(const std::string& s, std::uint64_t& out) {
    // The lambda takes unsigned char because isdigit is undefined for negative char values, which
    // non-ASCII bytes can be.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    // from_chars reports a number past 64 bits as an error instead of wrapping:
    // 18446744073709551615 passes, 18446744073709551616 is refused.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// hi must not be negative, as it is compared as unsigned. That comparison comes before the
// conversion to long long, so the conversion cannot overflow. A hi of 0 with a lo of 1 refuses
// every input, which is how a mode without stages is turned down.
bool toInt(const std::string& s, long long lo, long long hi, long long& out) {
    std::uint64_t u = 0;
    if (!toUnsigned(s, u) || u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<long long>(u);
    return out >= lo;
}

// A finite decimal number in [lo, hi]; "inf", "nan" and values that overflow are refused.
bool toReal(const std::string& s, double lo, double hi, double& out) {
    // strtod would skip leading blanks and would leave an empty string looking fully read with the
    // value 0, so both are refused first.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must have reached the terminator, so "5s" fails at the "s", while exponent
    // forms such as "1e3" pass as 1000.
    return *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

// An unknown mode gives 0 stages, and the range test comes before the narrowing to int.
int stageCountOf(long long mode) { return mode >= 1 && mode <= StageCounts::modeCount ? StageCounts::offeredIn(static_cast<int>(mode)) : 0; }

// "1..680 (Ultimate 1..679)": the stage range most modes offer, and the modes that differ.
std::string stageRangesText() {
    // Indexed by mode minus 1, so the order must follow the mode numbers. The assertion below
    // stops the build when a mode is added without a name.
    static constexpr const char* kNames[] = {"Easy", "Normal", "Hard", "Super", "Special", "God", "Ultimate"};
    static_assert(std::size(kNames) == StageCounts::modeCount);
    const int most = StageCounts::mostOffered();
    std::string text = "1.." + std::to_string(most), odd;
    for (int m = 1; m <= StageCounts::modeCount; ++m) {
        if (StageCounts::offeredIn(m) == most) continue;
        odd += (odd.empty() ? "" : ", ") + std::string(kNames[m - 1]) + " 1.." + std::to_string(StageCounts::offeredIn(m));
    }
    return odd.empty() ? text : text + " (" + odd + ")";
}

const std::string modeRangeText = "1.." + std::to_string(StageCounts::modeCount);

// Ignores case, so "a.PNG" passes. The length test comes first because size() - 4 would wrap on a
// shorter name and make substr throw.
bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

// The limit is cast to long so that the text reads 86400 and not 86400.000000. Inside parse this
// function must be called as ::seconds, since the plain name there means the member field.
std::string seconds(const std::string& opt, const std::string& v) {
    return opt + " needs a number of seconds 0.." + std::to_string(static_cast<long>(CommandLine::maxSeconds)) +
           ", got \"" + v + "\"";
}

}  // namespace

// The defaults quoted here (60 frames per second, 450x800, 10 s headless) are plain text repeating
// the header's initial values, so change both together.
std::string CommandLine::usage() {
    return "usage: tessra [options]\n"
           "  --headless              run without a window on a virtual clock\n"
           "  --seconds S             run S seconds of game time, then exit 0 (headless default 10)\n"
           "  --fps N                 frames per second, window and headless (default 60)\n"
           "  --data-dir DIR          writable directory (saves, downloads, generated stages;\n"
           "                          default ~/.local/share/tessra)\n"
           "  --resources DIR         resource root (default: the build's generated resources)\n"
           "  --seed N                seed the random numbers (0 .. 2^64-1)\n"
           "  --touch SCRIPT          scripted touches: \"T:X,Y;T:X1,Y1>X2,Y2/D;...\" (design coordinates)\n"
           "  --touch-file FILE       the same, one entry per line\n"
           "  --dump-scene FILE       at exit, write the running screen and the overlay as JSON\n"
           "  --screenshot FILE.png   at exit, write the last frame as PNG\n"
           "  --frame-stats FILE      write each frame's update and draw time and drawn area, and\n"
           "                          per screen their median, 95th percentile and maximum at exit\n"
           "                          (headless: every frame drawn at the --window size)\n"
           "  --log FILE              append the log to FILE\n"
           "  --config-url URL        where the configuration document is downloaded from\n"
           "  --background-at S       go to the background at game time S\n"
           "  --foreground-at S       come back at game time S (after --background-at)\n"
           "  --no-video              the desktop host has no rewarded video ready\n"
           "  --colour-marks on|off   colour-blind marks on the boards for this run\n"
           "  --stage MODE:N          open stage N of mode MODE (1 Easy .. 7 Ultimate) over the\n"
           "                          title, difficulty select and stage select\n"
           "  --trial TYPE            open the trial hub with game TYPE (1..5) over the title\n"
           "  --create-stages MODE START COUNT   generate COUNT stage files from stage START of\n"
           "                          MODE into the writable directory, then exit (in a window\n"
           "                          unless --headless or there is no display; headless runs\n"
           "                          step 0.1 s frames)\n"
           "  --window WxH            window size in pixels (default 450x800)\n"
           "  --demo                  show the engine demo screen\n"
           "  --help                  this text\n"
           "--stage, --trial, --create-stages and --demo are different starts: give one at most.\n";
}

// args holds no program name; DesktopApp::run strips it. error is set on each path that returns
// false.
bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    // Moves i onto the value, so the loop's own increment then steps past it. The value is taken
    // whatever it looks like: "--log --demo" logs to a file called "--demo".
    auto need = [&](size_t& i, const std::string& opt, std::string& out) {
        if (i + 1 >= args.size()) {
            error = "option " + opt + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Options that take one setting; given twice, one of the two would be dropped.
    std::set<std::string> seen;
    // Start options in the order given, kept by name so the message after the loop can quote the
    // first two.
    std::vector<std::string> starts;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0 && a != "--touch" && a != "--touch-file" && !seen.insert(a).second) {
            error = "option " + a + " is given twice";
            return false;
        }
        // d and n have no initial value; read them only after toReal or toInt has returned true.
        std::string v;
        double d;
        long long n;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later still fails the whole line and
            // the caller reports the error instead.
            help = true;
        } else if (a == "--no-video") {
            noVideo = true;
        } else if (a == "--colour-marks") {
            if (!need(i, a, v)) return false;
            if (v != "on" && v != "off") { error = "--colour-marks needs on or off, got \"" + v + "\""; return false; }
            colourMarks = v == "on";
        } else if (a == "--demo") {
            demo = true;
            starts.push_back(a);
        } else if (a == "--seconds") {
            if (!need(i, a, v)) return false;
            if (!toReal(v, 0.0, maxSeconds, d)) { error = ::seconds(a, v); return false; }
            seconds = d;
        } else if (a == "--fps") {
            if (!need(i, a, v)) return false;
            if (!toInt(v, 1, 1000, n)) { error = "--fps needs a whole number 1..1000, got \"" + v + "\""; return false; }
            fps = static_cast<int>(n);
            // Keeps an explicit "--fps 60" apart from the default 60: DesktopApp lowers the rate
            // of headless stage creation, and leaves the window's frame interval alone, only when
            // this is false.
            fpsGiven = true;
        } else if (a == "--data-dir") {
            if (!need(i, a, dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, a, resources)) return false;
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            // Read through toUnsigned because toInt stops at the long long range, half of what a
            // seed may be.
            std::uint64_t s = 0;
            if (!toUnsigned(v, s)) {
                error = "--seed needs a whole number 0..18446744073709551615, got \"" + v + "\"";
                return false;
            }
            seed = s;
        } else if (a == "--touch") {
            if (!need(i, a, v)) return false;
            // The newline keeps entries from repeated options apart. Their syntax is not checked
            // here; DesktopApp::run parses the joined script before the run starts.
            touchScript += v + "\n";
        } else if (a == "--touch-file") {
            if (!need(i, a, v)) return false;
            std::ifstream in(v);
            if (!in) { error = "cannot read touch file " + v; return false; }
            std::stringstream ss;
            // An empty file inserts nothing, and only the newline below is added.
            ss << in.rdbuf();
            touchScript += ss.str() + "\n";
        } else if (a == "--dump-scene") {
            if (!need(i, a, dumpScene)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, a, screenshot)) return false;
            if (!endsWithPng(screenshot)) {
                error = "--screenshot writes PNG pictures only: give a name ending in .png, got \"" + screenshot + "\"";
                return false;
            }
        } else if (a == "--frame-stats") {
            if (!need(i, a, frameStats)) return false;
        } else if (a == "--log") {
            if (!need(i, a, logFile)) return false;
        } else if (a == "--config-url") {
            if (!need(i, a, configUrl)) return false;
        } else if (a == "--background-at" || a == "--foreground-at") {
            if (!need(i, a, v)) return false;
            if (!toReal(v, 0.0, maxSeconds, d)) { error = ::seconds(a, v); return false; }
            (a == "--background-at" ? backgroundAt : foregroundAt) = d;
        } else if (a == "--stage") {
            if (!need(i, a, stage)) return false;
            auto colon = stage.find(':');
            long long m = 0, s = 0;
            // The order of these tests matters: substr needs a colon that was found, and
            // stageCountOf needs the m that the first toInt filled in. "3:12" gives mode 3, stage
            // 12; "3:1:2" fails because "1:2" is not all digits.
            if (colon == std::string::npos || !toInt(stage.substr(0, colon), 1, StageCounts::modeCount, m) ||
                !toInt(stage.substr(colon + 1), 1, stageCountOf(m), s)) {
                error = "--stage needs MODE:N with MODE " + modeRangeText + " and N " + stageRangesText() + ", got \"" +
                        stage + "\"";
                return false;
            }
            stageMode = static_cast<int>(m);
            stageNumber = static_cast<int>(s);
            starts.push_back(a);
        } else if (a == "--trial") {
            if (!need(i, a, trial)) return false;
            if (!toInt(trial, 1, 5, n)) { error = "--trial needs a type 1..5, got \"" + trial + "\""; return false; }
            trialType = static_cast<int>(n);
            starts.push_back(a);
        } else if (a == "--create-stages") {
            // Three values must follow: with the option at index 0, the list needs at least 4
            // entries.
            if (i + 3 >= args.size()) { error = "--create-stages needs MODE START COUNT"; return false; }
            long long m, s, c;
            // START is held to the same upper limit for each MODE, unlike the stage in --stage.
            // COUNT may be 0.
            if (!toInt(args[i + 1], 1, StageCounts::modeCount, m) || !toInt(args[i + 2], 1, StageCounts::mostOffered(), s) ||
                !toInt(args[i + 3], 0, maxCreateCount, c)) {
                error = "--create-stages needs MODE (" + modeRangeText + ") START (1.." +
                        std::to_string(StageCounts::mostOffered()) + ") COUNT (0.." +
                        std::to_string(maxCreateCount) + ")";
                return false;
            }
            createStages = true;
            createMode = static_cast<int>(m);
            createStart = static_cast<int>(s);
            createCount = static_cast<int>(c);
            // Steps over the three values, which were read by index and not through need.
            i += 3;
            starts.push_back(a);
        } else if (a == "--window") {
            if (!need(i, a, v)) return false;
            auto x = v.find('x');
            long long w, h;
            // Splits at the first "x", so "450x800x2" fails on "800x2".
            if (x == std::string::npos || !toInt(v.substr(0, x), 100, 8000, w) ||
                !toInt(v.substr(x + 1), 100, 8000, h)) {
                error = "--window needs WxH in pixels (100..8000 each), got \"" + v + "\"";
                return false;
            }
            windowWidth = static_cast<int>(w);
            windowHeight = static_cast<int>(h);
        } else {
            // Stray words that belong to no option end up here too.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (starts.size() > 1) {
        error = starts[0] + " and " + starts[1] + " are different starts; give one of them";
        return false;
    }
    // Equal times are refused: background 5 with foreground 5 fails, 5 with 6 passes. A background
    // time alone is accepted, and the run then stays in the background.
    if (foregroundAt && (!backgroundAt || *foregroundAt <= *backgroundAt)) {
        error = "--foreground-at needs an earlier --background-at";
        return false;
    }
    return true;
}
