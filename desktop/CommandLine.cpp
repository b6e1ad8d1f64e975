#include "CommandLine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0';
}
bool toInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0';
}
}  // namespace

std::string CommandLine::usage() {
    return "usage: tessra [options]\n"
           "  --headless              run without a window on a virtual clock\n"
           "  --seconds S             headless: run S seconds of game time, then exit 0\n"
           "  --fps N                 frames per second (default 60)\n"
           "  --data-dir DIR          writable directory (saves, downloads, generated stages)\n"
           "  --resources DIR         resource root (default: the build's generated resources)\n"
           "  --seed N                seed the random numbers\n"
           "  --touch SCRIPT          scripted touches: \"T:X,Y;T:X1,Y1>X2,Y2/D;...\" (design coordinates)\n"
           "  --touch-file FILE       the same, one entry per line\n"
           "  --dump-scene FILE       at exit, write the running screen's node tree as JSON\n"
           "  --screenshot FILE       at exit, write the last frame as PNG\n"
           "  --frame-stats FILE      write each frame's update and draw time and drawn area, and\n"
           "                          per screen their median, 95th percentile and maximum at exit\n"
           "                          (headless: every frame drawn at the --window size)\n"
           "  --log FILE              append the log to FILE\n"
           "  --config-url URL        where the configuration document is downloaded from\n"
           "  --background-at S       headless: go to the background at game time S\n"
           "  --foreground-at S       headless: come back at game time S\n"
           "  --no-video              the desktop host has no rewarded video ready\n"
           "  --stage MODE:N          open stage N of mode MODE (1 Easy .. 7 Ultimate)\n"
           "  --trial TYPE            open the trial hub with game TYPE (1..5)\n"
           "  --create-stages MODE START COUNT   generate COUNT stage files from stage START of\n"
           "                          MODE into the writable directory, then exit (in a window\n"
           "                          unless --headless; headless runs step 0.1 s frames)\n"
           "  --window WxH            window size in pixels (default 450x800)\n"
           "  --demo                  show the engine demo screen\n"
           "  --help                  this text\n";
}

bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    auto need = [&](size_t& i, const std::string& opt, std::string& out) {
        if (i + 1 >= args.size()) {
            error = "option " + opt + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        double d;
        long long n;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--no-video") {
            noVideo = true;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--seconds") {
            if (!need(i, a, v)) return false;
            if (!toDouble(v, d) || d < 0) { error = "--seconds needs a number >= 0, got \"" + v + "\""; return false; }
            seconds = d;
        } else if (a == "--fps") {
            if (!need(i, a, v)) return false;
            if (!toInt(v, n) || n < 1 || n > 1000) { error = "--fps needs a whole number 1..1000, got \"" + v + "\""; return false; }
            fps = static_cast<int>(n);
            fpsGiven = true;
        } else if (a == "--data-dir") {
            if (!need(i, a, dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, a, resources)) return false;
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            if (!toInt(v, n) || n < 0) { error = "--seed needs a whole number >= 0, got \"" + v + "\""; return false; }
            seed = static_cast<unsigned long long>(n);
        } else if (a == "--touch") {
            if (!need(i, a, v)) return false;
            touchScript += v + "\n";
        } else if (a == "--touch-file") {
            if (!need(i, a, v)) return false;
            std::ifstream in(v);
            if (!in) { error = "cannot read touch file " + v; return false; }
            std::stringstream ss;
            ss << in.rdbuf();
            touchScript += ss.str() + "\n";
        } else if (a == "--dump-scene") {
            if (!need(i, a, dumpScene)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, a, screenshot)) return false;
        } else if (a == "--frame-stats") {
            if (!need(i, a, frameStats)) return false;
        } else if (a == "--log") {
            if (!need(i, a, logFile)) return false;
        } else if (a == "--config-url") {
            if (!need(i, a, configUrl)) return false;
        } else if (a == "--background-at" || a == "--foreground-at") {
            if (!need(i, a, v)) return false;
            if (!toDouble(v, d) || d < 0) { error = a + " needs a number >= 0, got \"" + v + "\""; return false; }
            (a == "--background-at" ? backgroundAt : foregroundAt) = d;
        } else if (a == "--stage") {
            if (!need(i, a, stage)) return false;
            auto colon = stage.find(':');
            long long m = 0, s = 0;
            if (colon == std::string::npos || !toInt(stage.substr(0, colon), m) || !toInt(stage.substr(colon + 1), s) ||
                m < 1 || m > 7 || s < 1 || s > 680) {
                error = "--stage needs MODE:N with MODE 1..7 and N 1..680, got \"" + stage + "\"";
                return false;
            }
            stageMode = static_cast<int>(m);
            stageNumber = static_cast<int>(s);
        } else if (a == "--trial") {
            if (!need(i, a, trial)) return false;
            if (!toInt(trial, n) || n < 1 || n > 5) { error = "--trial needs a type 1..5, got \"" + trial + "\""; return false; }
            trialType = static_cast<int>(n);
        } else if (a == "--create-stages") {
            if (i + 3 >= args.size()) { error = "--create-stages needs MODE START COUNT"; return false; }
            long long m, s, c;
            if (!toInt(args[i + 1], m) || !toInt(args[i + 2], s) || !toInt(args[i + 3], c) || m < 1 || m > 7 ||
                s < 1 || s > 680 || c < 0) {
                error = "--create-stages needs MODE (1..7) START (1..680) COUNT (>= 0)";
                return false;
            }
            createStages = true;
            createMode = static_cast<int>(m);
            createStart = static_cast<int>(s);
            createCount = static_cast<int>(c);
            i += 3;
        } else if (a == "--window") {
            if (!need(i, a, v)) return false;
            auto x = v.find('x');
            long long w, h;
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 100 ||
                h < 100 || w > 8000 || h > 8000) {
                error = "--window needs WxH in pixels, got \"" + v + "\"";
                return false;
            }
            windowWidth = static_cast<int>(w);
            windowHeight = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}
