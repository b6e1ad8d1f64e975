#include "DesktopApp.h"

#include "FrameStats.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "DesktopHost.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Downloader.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SceneDump.h"
#include "engine/platform/WindowBackend.h"

using namespace engine;

#ifndef TESSRA_DEFAULT_RESOURCES
#define TESSRA_DEFAULT_RESOURCES "Resources"
#endif

namespace {
CommandLine g_options;
std::unique_ptr<RenderBackend> g_offscreen;
std::unique_ptr<WindowBackend> g_window;
FrameStats g_frameStats;
int g_exitCode = 0;
// The run's lifecycle object and whether it is in the background (game thread only).
engine::Application* g_app = nullptr;
bool g_background = false;
// Where other threads post work while a run is on; cleared under the lock before the
// director goes, so a post racing the end of a run is dropped, never sent to a dead queue.
std::mutex g_postMutex;
Scheduler* g_postTarget = nullptr;
// A stage-creation run steps 0.1 s frames unless told otherwise: every one of its
// timings (0.1 s steps, 0.3 s waits) falls on a frame boundary.
constexpr int kCreationFps = 10;

// A requested output must have a writable folder to go into: checked before the run, so
// a run does not end by failing to write what it was made for.
bool checkOutput(const char* what, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    // With an error_code the filesystem queries return false on failure instead of throwing, so a
    // path that cannot be examined ends in a message.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = std::string("cannot write the ") + what + " " + path + ": it is a folder";
        return false;
    }
    // A bare name such as shot.png has an empty parent path, which stands for the current folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) {
        error = std::string("cannot write the ") + what + " " + path + ": there is no folder " + folder.string();
        return false;
    }
    // Only the folder's permission is tested here, so the code that writes each file still has to
    // report its own failures.
    if (::access(folder.c_str(), W_OK) != 0) {
        error = std::string("cannot write the ") + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Status 2 marks a request turned down before any frame runs; failures to start, or to write
// results at the end, give 1.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tessra: %s\n", message.c_str());
    return 2;
}
}  // namespace

void DesktopApp::setExitCode(int code) { g_exitCode = code; }

const CommandLine& DesktopApp::options() { return g_options; }

int DesktopApp::run(int argc, char** argv) {
    // Skips the program name. argc must be at least 1, or the range would run backwards.
    std::vector<std::string> args(argv + 1, argv + argc);
    return run(args);
}

int DesktopApp::run(const std::vector<std::string>& args) {
    CommandLine o;
    std::string error;
    if (!o.parse(args, error)) {
        std::fprintf(stderr, "tessra: %s\n%s", error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    TouchScript script;
    if (!o.touchScript.empty() && !script.parse(o.touchScript, error)) return refuse(error);
    for (const auto& [what, path] : {std::pair<const char*, const std::string&>{"screenshot", o.screenshot},
                                     {"scene dump", o.dumpScene},
                                     {"frame statistics", o.frameStats},
                                     {"log file", o.logFile}}) {
        if (!path.empty() && !checkOutput(what, path, error)) return refuse(error);
    }
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(o.resources.empty() ? std::string(TESSRA_DEFAULT_RESOURCES) : o.resources);
    if (!o.demo && !checkResources(error)) return refuse(error);
    // Saves, downloads, host.log and stage files all go to the data folder.
    if (!o.dataDir.empty()) fu->setWritablePath(std::filesystem::absolute(o.dataDir).string());
    const std::string data = fu->getWritablePath();
    if (!std::filesystem::is_directory(data) || ::access(data.c_str(), W_OK) != 0)
        return refuse("cannot write in the data folder " + data);
    if (!o.logFile.empty() && !Log::setFile(o.logFile))
        return refuse("cannot write the log file " + o.logFile + ": " + std::strerror(errno));
    g_exitCode = 0;
    if (o.seed) Random::seed(*o.seed);
    if (!o.headless) {
        std::string whyNot;
        g_window = createWindowBackend("Tessra", o.windowWidth, o.windowHeight, &whyNot);
        if (!g_window && o.createStages) {
            // Watched in a window where there is a display, headless where there is none.
            ENGINE_LOG("tessra: no window can be opened (%s); the stage creation runs headless", whyNot.c_str());
            o.headless = true;
        } else if (!g_window) {
            ENGINE_LOG("tessra: no window can be opened (%s); run with --headless", whyNot.c_str());
            Log::setFile("");
            return 1;
        }
    }
    if (o.createStages && o.headless && !o.fpsGiven) o.fps = kCreationFps;
    g_options = o;

    // A stage-creation run only writes stage files: the player's saved progress stays
    // untouched (its store lives in memory).
    UserDefault::setDirectory(o.createStages ? std::string() : fu->getWritablePath());
    // Download results come back on the main thread, at the start of a frame.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Downloader::setDefaultPoster([scheduler](std::function<void()> fn) { scheduler->performFunctionInMainThread(std::move(fn)); });

    if (!o.frameStats.empty() && !g_frameStats.open(o.frameStats)) return 1;
    std::unique_ptr<Application> app = createApplication(o);
    g_app = app.get();
    g_background = false;
    {
        std::lock_guard<std::mutex> lock(g_postMutex);
        g_postTarget = scheduler;
    }
    int rc = o.headless ? runHeadless(o, *app) : runWindow(o, *app);
    {
        std::lock_guard<std::mutex> lock(g_postMutex);
        g_postTarget = nullptr;
    }
    g_app = nullptr;
    if (rc == 0) rc = g_exitCode;
    const Director* d = Director::getInstance();
    ENGINE_LOG("tessra: %llu frames, %.2f s of game time", static_cast<unsigned long long>(d->getTotalFrames()),
               d->getTotalTime());
    if (!finish(o) && rc == 0) rc = 1;
    g_frameStats.finish();
    Downloader::setDefaultPoster({});
    Director::destroyInstance();
    UserDefault::destroyInstance();
    app.reset();
    g_window.reset();
    g_offscreen.reset();
    Log::setFile("");
    return rc;
}

int DesktopApp::runHeadless(const CommandLine& o, Application& app) {
    Director* d = Director::getInstance();
    // The headless frame is a phone-shaped 640 x 1136 surface; frame statistics measure
    // drawing at the size a window would have, every frame. The off-screen renderer also
    // measures text with the real fonts, so labels have the same sizes with or without a
    // screenshot; without statistics it draws frames only for a screenshot.
    if (!o.frameStats.empty()) {
        d->getView()->setFrameSize(Size(static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)));
        g_offscreen = createOffscreenRenderer(o.windowWidth, o.windowHeight);
        d->setRenderBackend(g_offscreen.get());
    } else {
        d->getView()->setFrameSize(Size(640, 1136));
        g_offscreen = createOffscreenRenderer(640, 1136);
        if (!o.screenshot.empty()) d->setRenderBackend(g_offscreen.get());
    }
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    d->setAnimationInterval(1.0 / o.fps);
    TouchScript script;
    std::string error;
    script.parse(o.touchScript, error);
    HeadlessDriver driver(1.0 / o.fps);
    // Without --seconds a headless run lasts until the game ends it (or 10 s).
    const double limit = o.seconds ? *o.seconds : (o.createStages ? 1e9 : CommandLine::defaultHeadlessSeconds);
    bool wentBack = false, cameBack = false;
    while (driver.now() + 1e-9 < limit && !d->isEnding()) {
        const double t = driver.now() + driver.frameInterval();
        for (const auto& ev : script.eventsForFrame(t, driver.frameInterval())) {
            auto phase = ev.phase == TouchScript::Phase::Began   ? EventDispatcher::TouchPhase::Began
                         : ev.phase == TouchScript::Phase::Moved ? EventDispatcher::TouchPhase::Moved
                                                                 : EventDispatcher::TouchPhase::Ended;
            d->getEventDispatcher()->dispatchTouch(phase, ev.id, ev.point);
        }
        if (o.backgroundAt && !wentBack && t >= *o.backgroundAt) {
            wentBack = true;
            enterBackground();
        }
        if (o.foregroundAt && wentBack && !cameBack && t >= *o.foregroundAt) {
            cameBack = true;
            enterForeground();
        }
        driver.step();
        recordFrame();
    }
    return 0;
}

bool DesktopApp::enterBackground() {
    if (!g_app || g_background) return false;
    g_background = true;
    g_app->applicationDidEnterBackground();
    return true;
}

bool DesktopApp::enterForeground() {
    if (!g_app || !g_background) return false;
    g_background = false;
    g_app->applicationWillEnterForeground();
    return true;
}

bool DesktopApp::postToGameThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_postMutex);
    if (!g_postTarget || !fn) return false;
    g_postTarget->performFunctionInMainThread(std::move(fn));
    return true;
}

bool DesktopApp::pressBack() {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (!events->isEnabled()) return true;  // a cross-fade is running: no screen listens
    return DesktopHost::takeBackKey() || events->dispatchBackKey();
}

int DesktopApp::runWindow(const CommandLine& o, Application& app) {
    Director* d = Director::getInstance();
    d->setRenderBackend(g_window.get());
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    if (o.fpsGiven) d->setAnimationInterval(1.0 / o.fps);
    TouchScript script;
    std::string error;
    script.parse(o.touchScript, error);
    bool quit = false;
    WindowBackend::Callbacks cb;
    cb.touch = [d](int phase, int id, const Vec2& p) {
        d->getEventDispatcher()->dispatchTouch(static_cast<EventDispatcher::TouchPhase>(phase), id, p);
    };
    cb.quit = [&quit] { quit = true; };
    cb.back = [] { DesktopApp::pressBack(); };
    cb.minimized = [] { enterBackground(); };
    cb.restored = [] { enterForeground(); };
    const double start = g_window->now();
    double last = start;
    double gameTime = 0.0;
    bool wentBack = false, cameBack = false;
    while (!quit && !d->isEnding()) {
        g_window->pollEvents(cb);
        const double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / o.fps;
        double now = g_window->now();
        if (now - last < interval) {
            g_window->sleep(interval - (now - last));
            continue;
        }
        float dt = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        gameTime += dt;
        for (const auto& ev : script.eventsForFrame(gameTime, dt)) {
            cb.touch(static_cast<int>(ev.phase), 100 + ev.id, ev.point);
        }
        if (o.backgroundAt && !wentBack && gameTime >= *o.backgroundAt) {
            wentBack = true;
            enterBackground();
        }
        if (o.foregroundAt && wentBack && !cameBack && gameTime >= *o.foregroundAt) {
            cameBack = true;
            enterForeground();
        }
        d->mainLoop(dt);
        recordFrame();
        if (o.seconds && gameTime >= *o.seconds) break;
    }
    return 0;
}

void DesktopApp::recordFrame() {
    if (!g_frameStats.isOpen()) return;
    Director* d = Director::getInstance();
    // Frames passed while animation is stopped are left out, so time in the background does not
    // distort the figures.
    if (!d->isAnimating()) return;
    RenderBackend* b = d->getRenderBackend();
    g_frameStats.record(FrameStats::screenOf(d->getRunningScene()), d->getLastUpdateMilliseconds(),
                        d->getLastDrawMilliseconds(), b ? b->lastDrawnArea() : 0);
}

bool DesktopApp::finish(const CommandLine& o) {
    Director* d = Director::getInstance();
    // Failures are collected rather than returned at once, so a failed scene dump does not prevent
    // the screenshot.
    bool ok = true;
    if (!o.dumpScene.empty() && !SceneDump::writeRunningScene(o.dumpScene)) {
        ENGINE_LOG("tessra: cannot write the scene dump %s", o.dumpScene.c_str());
        ok = false;
    }
    if (!o.screenshot.empty()) {
        RenderBackend* b = d->getRenderBackend();
        if (!b) {
            ENGINE_LOG("tessra: no renderer for the screenshot %s", o.screenshot.c_str());
            ok = false;
        } else {
            // The scene is queued and rendered afresh, so the picture shows the final state and
            // does not depend on what the loop last drew.
            RenderQueue q;
            d->buildRenderQueue(q);
            b->render(q);
            if (!b->saveScreenshot(o.screenshot)) {
                ENGINE_LOG("tessra: cannot write the screenshot %s", o.screenshot.c_str());
                ok = false;
            }
        }
    }
    return ok;
}
