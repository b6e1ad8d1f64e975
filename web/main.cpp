// The game in the browser: the desktop program's set-up with the page's file systems,
// then one frame per animation frame of the page (emscripten's main loop) instead of a
// blocking loop. The host is the desktop host's simulation, drawn in the canvas.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "MainGameScene.h"
#include "TitleScene.h"
#include "engine/backend/sdl/SdlFontBook.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/Downloader.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SceneDump.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Where the page mounts things (see web/shell.js).
constexpr const char* kResources = "/Resources";
constexpr const char* kStore = "/store/";

std::unique_ptr<WindowBackend> g_window;
std::unique_ptr<Application> g_app;
WindowBackend::Callbacks g_callbacks;
double g_last = 0;
bool g_titleShown = false;
// Milliseconds each frame spent in the game (events, update, draw) and since the frame
// before, newest last.
std::vector<double> g_frameCosts;
std::vector<double> g_frameIntervals;
double g_lastStart = 0;
std::string g_sceneJson;

bool holdsTitle(const Scene* scene) {
    if (!scene) return false;
    for (const auto& child : scene->getChildren())
        if (dynamic_cast<const TitleScene*>(child.get())) return true;
    return false;
}

void frame() {
    const double start = emscripten_get_now();
    g_window->pollEvents(g_callbacks);
    const double now = g_window->now();
    const float dt = static_cast<float>(std::min(now - g_last, 0.1));
    g_last = now;
    Director* d = Director::getInstance();
    d->mainLoop(dt);
    g_frameCosts.push_back(emscripten_get_now() - start);
    g_frameIntervals.push_back(g_lastStart > 0 ? start - g_lastStart : 0);
    g_lastStart = start;
    if (g_frameCosts.size() > 4096) {
        g_frameCosts.erase(g_frameCosts.begin(), g_frameCosts.begin() + 2048);
        g_frameIntervals.erase(g_frameIntervals.begin(), g_frameIntervals.begin() + 2048);
    }
    if (!g_titleShown && holdsTitle(d->getRunningScene())) {
        g_titleShown = true;
        EM_ASM({ if (Module.onTitleShown) Module.onTitleShown(); });
    }
}

// The faces the engine asks for by system name, linked from the packaged fonts.
void linkSystemFonts() {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(SdlFontBook::kWebSansFont).parent_path(), ec);
    const std::string fonts = std::string(kResources) + "/fonts/";
    std::filesystem::create_symlink(fonts + "StoneSansITC-Bold.otf", SdlFontBook::kWebSansFont, ec);
    std::filesystem::create_symlink(fonts + "A-OTF-ShinGoPr5-DeBold.otf", SdlFontBook::kWebJapaneseFont, ec);
}

}  // namespace

extern "C" {

// The running screen and the host's overlay (ads, alerts) as JSON, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* tessra_scene_json() {
    Director* d = Director::getInstance();
    g_sceneJson = "{\"scene\":" + SceneDump::toJson(d->getRunningScene(), -1) +
                  ",\"overlay\":" + SceneDump::toJson(d->getOverlay(), -1) + "}";
    return g_sceneJson.c_str();
}

// Median in milliseconds over the last `count` frames of their cost (interval 0) or of the
// time between their starts (interval 1); 0 when none ran yet.
EMSCRIPTEN_KEEPALIVE double tessra_median_frame_ms(int count, int interval) {
    const std::vector<double>& v = interval ? g_frameIntervals : g_frameCosts;
    if (v.empty() || count <= 0) return 0;
    const size_t n = std::min(v.size(), static_cast<size_t>(count));
    std::vector<double> last(v.end() - static_cast<std::ptrdiff_t>(n), v.end());
    std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(n / 2), last.end());
    return last[n / 2];
}

EMSCRIPTEN_KEEPALIVE int tessra_frame_count() { return static_cast<int>(g_frameCosts.size()); }

// The browser's back gesture: 1 when the game took it, 0 when it has no use for it and the
// page may go back as usual.
EMSCRIPTEN_KEEPALIVE int tessra_back() { return g_app && DesktopApp::pressBack() ? 1 : 0; }

// Replaces the running screen with a board (for the benchmark); 0 when the stage cannot open.
EMSCRIPTEN_KEEPALIVE int tessra_open_stage(int mode, int stageNumber) {
    auto scene = MainGameScene::createSceneForStage(mode, stageNumber);
    if (!scene) return 0;
    Director::getInstance()->replaceScene(scene.get());
    return 1;
}
}

int main() {
    CommandLine o;
    // The configuration document comes from the server that serves the page.
    char* url = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT({
        const u = new URL(Module.configDocument || "camouflage_android.json", document.baseURI).href;
        const n = lengthBytesUTF8(u) + 1;
        const p = _malloc(n);
        stringToUTF8(u, p, n);
        return p;
    })));
    o.configUrl = url;
    free(url);
    ENGINE_LOG("tessra: configuration document at %s", o.configUrl.c_str());

    linkSystemFonts();
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(kResources);
    fu->setWritablePath(kStore);
    UserDefault::setDirectory(kStore);
    // The store's file lives in memory; each flush copies it to IndexedDB.
    UserDefault::setFlushListener([] { EM_ASM({ Module.saveStore(); }); });
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Downloader::setDefaultPoster([scheduler](std::function<void()> fn) { scheduler->performFunctionInMainThread(std::move(fn)); });

    // The canvas has the size the page's layout gave it.
    double cssW = 390, cssH = 844;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int width = std::max(1, static_cast<int>(cssW)), height = std::max(1, static_cast<int>(cssH));
    g_window = createWindowBackend("Tessra", width, height);
    if (!g_window) {
        ENGINE_LOG("tessra: no canvas to draw on");
        return 1;
    }
    // The game lays itself out once, for this shape; from now on the page keeps the canvas
    // in it, letterboxed, whatever the window turns into.
    EM_ASM({
        Module.canvas.style.setProperty('--aspect', String($0 / $1));
        Module.canvas.classList.add('kept');
    }, width, height);
    g_app = DesktopApp::createApplication(o);
    Director* d = Director::getInstance();
    d->setRenderBackend(g_window.get());
    g_app->initGLContextAttrs();
    if (!g_app->applicationDidFinishLaunching()) return 1;
    g_callbacks.touch = [d](int phase, int id, const Vec2& p) {
        d->getEventDispatcher()->dispatchTouch(static_cast<EventDispatcher::TouchPhase>(phase), id, p);
    };
    g_callbacks.back = [] { DesktopApp::pressBack(); };
    g_callbacks.minimized = [] { g_app->applicationDidEnterBackground(); };
    g_callbacks.restored = [] { g_app->applicationWillEnterForeground(); };
    g_last = g_window->now();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
