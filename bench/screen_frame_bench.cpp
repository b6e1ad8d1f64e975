// Draw time per frame of the game's own screens through the software renderer, at a
// 450 x 800 and a 1080 x 1920 output: the title with its demo, the stage select, a
// 7-column board being played, the clear screen's animation, each trial game, and the
// cross-fades from the splash to the title and from the title to the difficulty select
// (only the fade's own frames are timed; a new fade starts when one ends).
// Each iteration is one frame; its time is the drawing alone (manual time). Counters:
// median draw over all frames, over the frames that drew something and over the frames
// that drew nothing (nothing moved), in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "Block.h"
#include "Common.h"
#include "GameManager.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "ResultLayer.h"
#include "SelectDifficultScene.h"
#include "SplashScene.h"
#include "SoundManager.h"
#include "Stage.h"
#include "StageManager.h"
#include "StageSelectScene.h"
#include "TitleScene.h"
#include "TrialManager.h"
#include "TrialScene.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {

enum class Screen { Title, Select, Board, Clear, Trial, FadeToTitle, FadeToDifficulty };

// Everything one benchmark case needs. The constructor sets up the game's singletons and the
// renderer, open() brings up a screen, and the destructor takes the director and renderer link
// down again so that the next case, with another output size, can build its own.
struct Rig {
    std::string dir;
    std::unique_ptr<RenderBackend> renderer;
    HeadlessDriver driver;
    // The scene at the bottom of the stack where open() starts one itself. It stays null for the
    // board, the clear screen and the fade to the title.
    RefPtr<Scene> base;
    std::function<void(int frame)> play;  // touches made before a frame
    std::function<void()> fadeAgain;  // starts the next cross-fade once the last has ended

    Rig(int w, int h) {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tessra-frame-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        UserDefault::setDirectory(dir);
        FileUtils* fu = FileUtils::getInstance();
        fu->setResourceRoot(TESSRA_RESOURCES);
        fu->setSearchPaths(AppDelegate::searchPaths());
        fu->setWritablePath(dir + "/writable");
        Director* d = Director::getInstance();
        // The frame size has to be set before the visible size is read, because the game lays its
        // screens out from Common::WinSize.
        d->getView()->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
        Common::WinSize = d->getVisibleSize();
        // Chosen before the sound manager is used, so the benchmark needs no audio device.
        AudioEngine::useNullBackend();
        SoundManager::getInstance()->fileReset();
        for (const std::string& pack : AppDelegate::animationPacks()) AnimationPackManager::getInstance()->registerPack(pack);
        StageManager::getInstance()->loadStageCSV();
        // Fresh game data keeps the state left by an earlier case out of this one.
        GameManager::getInstance()->gameData = Structs::gameDataStructure{};
        renderer = createOffscreenRenderer(w, h);
        d->setRenderBackend(renderer.get());
    }
    ~Rig() {
        SplashScene::setConfigurationURLSource({});
        // Comes first because the renderer is a member and is destroyed after this body; the
        // director must not keep a pointer to it. The base scene is likewise released while the
        // director still exists.
        Director::getInstance()->setRenderBackend(nullptr);
        base.reset();
        Director::destroyInstance();
        AudioEngine::destroyInstance();
        UserDefault::destroyInstance();
        AnimationPackManager::destroyInstance();
        FileUtils::getInstance()->purgeCachedEntries();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Looks at direct children only and returns the first of the type, or null if there is none or
    // no scene is running.
    template <class T>
    static T* childOf(Scene* s) {
        if (!s) return nullptr;
        for (const auto& c : s->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    static T* top() {
        return childOf<T>(Director::getInstance()->getRunningScene());
    }

    // A board of 7 columns with a finger going over its cells, one every 0.25 s.
    bool openBoard() {
        GameManager* gm = GameManager::getInstance();
        gm->difficultyMode = Enums::Special;
        if (!MainGameScene::runStageDirectly(Enums::Special, 180)) return false;
        // One frame has to pass before the game scene is looked up as the running scene.
        driver.step();
        MainGameScene* game = top<MainGameScene>();
        if (!game) return false;
        std::vector<Vec2> points;
        for (const auto& tile : StageManager::getInstance()->allTiles) {
            // A block's position is relative to its parent, so it is converted to world space for
            // the tap. Tiles without blocks are left out.
            auto blocks = game->mainGameLayer->stage->getBlocks(tile.point);
            if (!blocks.empty()) points.push_back(blocks[0]->getParent()->convertToWorldSpace(blocks[0]->getPosition()));
        }
        // An empty list would make the modulo in the play callback divide by zero.
        if (points.empty()) return false;
        // The points are copied into the callback because it outlives this function. It also holds
        // the rig's address, so the rig must stay where it is.
        play = [this, points](int frame) {
            // Frame 0 taps point 0, frame 15 point 1 and frame 285 point 19; with fewer points the
            // index wraps round to the first.
            if (frame % 15 == 0) driver.tap(points[static_cast<size_t>(frame / 15) % points.size()]);
        };
        return true;
    }

    // During a cross-fade the running scene is the transition itself, so its type tells whether a
    // fade is under way.
    static bool fading() { return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()); }

    // Returns false if the screen can't be brought up. The trial type is read only for the trial
    // screen.
    bool open(Screen s, int trialType) {
        Director* d = Director::getInstance();
        switch (s) {
            case Screen::FadeToTitle:
                // The splash reads the shipped configuration and fades into the title.
                SplashScene::setConfigurationURL(
                    "file://" + FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName));
                // No scene is started here; the first splash appears when screenFrames calls this.
                // It does nothing while a fade runs or a splash is still waiting, so a loading
                // splash is never replaced by another one. Once the title stands alone, a new
                // splash takes its place.
                fadeAgain = [] {
                    Director* dir = Director::getInstance();
                    if (fading() || childOf<SplashScene>(dir->getRunningScene())) return;
                    if (auto splash = SplashScene::createScene()) dir->replaceScene(splash.get());
                };
                break;
            case Screen::FadeToDifficulty:
                base = TitleScene::createScene();
                if (!base) return false;
                d->runWithScene(base.get());
                // Works in two calls. With the difficulty select on top of the title, the first
                // call only pops it. The next call, a frame later, finds a single scene and pushes
                // a new 0.5 s fade.
                fadeAgain = [] {
                    Director* dir = Director::getInstance();
                    if (fading()) return;
                    if (dir->getSceneCount() > 1) {
                        dir->popScene();
                        return;
                    }
                    auto select = SelectDifficultScene::createScene();
                    if (select) dir->pushScene(TransitionScene::create(0.5f, select.get()).get());
                };
                break;
            case Screen::Title:
                base = TitleScene::createScene();
                if (!base) return false;
                d->runWithScene(base.get());
                break;
            case Screen::Select:
                GameManager::getInstance()->difficultyMode = Enums::Easy;
                base = StageSelectScene::createScene();
                if (!base) return false;
                d->runWithScene(base.get());
                break;
            case Screen::Board:
                return openBoard();
            case Screen::Clear: {
                if (!MainGameScene::runStageDirectly(Enums::Easy, 1)) return false;
                driver.step();
                MainGameScene* game = top<MainGameScene>();
                if (!game) return false;
                // Shows the result straight away, without playing the stage to its end.
                game->showResultLayer();
                // Waits for the result layer to accept touches, since a tap sent earlier would
                // find it not listening. The limit of 600 frames keeps the wait finite; after it
                // the tap is sent anyway.
                for (int i = 0; i < 600; ++i) {
                    driver.step();
                    bool listening = false;
                    for (const auto& c : game->getChildren())
                        if (auto* rl = dynamic_cast<ResultLayer*>(c.get())) listening = rl->isTouchListening();
                    if (listening) break;
                }
                driver.tap({320, 700});
                break;
            }
            case Screen::Trial: {
                // Set before the hub is created, so that the hub finds the chosen game when it
                // starts.
                GameManager::getInstance()->gameData.trialGameType = trialType;
                TrialManager::getInstance()->nextStageCount = 0;
                // An empty scene goes underneath, so the hub is pushed on top of another scene and
                // doesn't form the bottom of the stack.
                base = Scene::create();
                d->runWithScene(base.get());
                auto hub = TrialScene::createScene();
                if (!hub) return false;
                d->pushScene(hub.get());
                break;
            }
        }
        driver.step();
        return true;
    }
};

// Takes a copy because it sorts. With an even count the two middle values are averaged: 3, 1, 2,
// 10 sorts to 1, 2, 3, 10 and gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void screenFrames(benchmark::State& state, Screen screen, int trialType) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // Being a local, the rig is torn down on every way out, including the early returns after an
    // error.
    Rig rig(w, h);
    if (!rig.open(screen, trialType)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    // Pictures and glyphs are loaded outside the timing. The title's logo pictures are
    // decoded in the background in the time a player waits for the logo; frames here run
    // faster than that, so they wait for them.
    if (screen == Screen::Title) {
        // A single deadline shared by all the logo pictures. When it passes, the benchmark goes on
        // without those still missing.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (const std::string& p : TitleScene::logoPictures())
            while (!rig.renderer->hasPicture(p) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Untimed warm-up frames, run for every screen.
    for (int i = 0; i < 30; ++i) rig.driver.step();
    Director* d = Director::getInstance();
    std::vector<double> all, drew, still;
    int frame = 0;
    for (auto _ : state) {
        if (rig.fadeAgain) {
            // Frames between fades are not timed; a splash waits for its document.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Calling fadeAgain before each frame is harmless, as it returns at once when there is
            // nothing to start. The short sleep gives real time to the splash's loading, which
            // would otherwise be outrun by the frames.
            while (!Rig::fading() && std::chrono::steady_clock::now() < giveUp) {
                rig.fadeAgain();
                rig.driver.step();
                if (!Rig::fading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!Rig::fading()) {
                state.SkipWithError("no cross-fade started");
                return;
            }
        }
        // Touches go in before the step so that the frame about to be measured handles them.
        if (rig.play) rig.play(frame);
        ++frame;
        rig.driver.step();
        const double ms = d->getLastDrawMilliseconds();
        // The library expects seconds: 16 ms is passed as 0.016. Only this value counts as the
        // iteration's time, so game logic and the waiting between fades stay out of it.
        state.SetIterationTime(ms / 1000.0);
        all.push_back(ms);
        (rig.renderer->lastDrawnArea() > 0 ? drew : still).push_back(ms);
    }
    state.counters["median_ms"] = median(all);
    state.counters["moving_ms"] = median(drew);
    // Reads 0 when every frame drew something, so look at it together with still_frames.
    state.counters["still_ms"] = median(still);
    state.counters["still_frames"] = static_cast<double>(still.size());
}

void registerAll() {
    struct Entry {
        const char* name;
        Screen screen;
        int trial;
    };
    // Eleven screens at two output sizes make 22 cases. The last number is the trial type, 0 where
    // it has no use.
    const Entry entries[] = {{"Title", Screen::Title, 0},   {"StageSelect", Screen::Select, 0},
                             {"Board7", Screen::Board, 0},  {"Clear", Screen::Clear, 0},
                             {"Trial1", Screen::Trial, 1},  {"Trial2", Screen::Trial, 2},
                             {"Trial3", Screen::Trial, 3},  {"Trial4", Screen::Trial, 4},
                             {"Trial5", Screen::Trial, 5},  {"FadeToTitle", Screen::FadeToTitle, 0},
                             {"FadeToDifficulty", Screen::FadeToDifficulty, 0}};
    for (const Entry& e : entries) {
        // The entry is captured by value because the table is gone by the time the benchmarks run.
        benchmark::RegisterBenchmark((std::string("BM_ScreenFrame/") + e.name).c_str(),
                                     [e](benchmark::State& s) { screenFrames(s, e.screen, e.trial); })
            ->Args({450, 800})
            ->Args({1080, 1920})
            ->Iterations(300)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// The comma expression calls the function while statics are initialised, so the cases exist before
// main looks for them.
const bool registered = (registerAll(), true);

}  // namespace
