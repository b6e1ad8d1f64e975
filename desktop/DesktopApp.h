#pragma once
// The desktop program: parses the command line, sets up files, log and random
// numbers, starts the game, and runs frames either in a window (real time) or
// headless (virtual clock, scripted touches), then writes dumps at exit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace engine {
class Application;
}

class DesktopApp {
public:
    static int run(int argc, char** argv);
    // Same, for tests (no argv[0]).
    static int run(const std::vector<std::string>& args);
    // The lifecycle object for these options: the game, or the engine demo.
    static std::unique_ptr<engine::Application> createApplication(const CommandLine& options);
    // The options of the run in progress (host and game read their switches here).
    static const CommandLine& options();
    // The process exit code the run ends with, when the frame loop itself ended well
    // (a stage-creation run that could not write its files sets 1).
    static void setExitCode(int code);
    // The host that answers the game's calls, alive as long as the game. Chosen when
    // linking: tessra takes the desktop host (DesktopHostChoice.cpp), libtessra.so
    // defines its own and takes the JNI host.
    static std::shared_ptr<void> createHost(const CommandLine& options);
    // False, with a message, when the resource root cannot run the game (the stage
    // table is not in it). The demo needs none.
    static bool checkResources(std::string& error);
    // The back key (Escape, the phone's back key): the host's own panels and alerts take
    // it first, then the game's screen on top. False when nothing had a use for it (the
    // title); between two screens it is taken and dropped.
    static bool pressBack();
    // Going to the background and coming back, on the game's thread. Each acts only on a
    // change (a second pause in a row would send the play counts and notifications again);
    // false when ignored or when no game runs.
    static bool enterBackground();
    static bool enterForeground();
    // From any thread: fn on the game's thread at the start of its next frame. False, and
    // fn dropped, when no run has its frame loop going. Never waits for a frame.
    static bool postToGameThread(std::function<void()> fn);

private:
    static int runHeadless(const CommandLine& o, engine::Application& app);
    static int runWindow(const CommandLine& o, engine::Application& app);
    // Writes the dump and the screenshot asked for; false when one cannot be written.
    static bool finish(const CommandLine& o);
    // Adds the frame just run to the frame statistics (when asked for).
    static void recordFrame();
};
