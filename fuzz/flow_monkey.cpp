// Random taps and drags through the whole game, headless, for the sanitized build: from the
// splash through the title, the difficulty and stage selects to a board that it scribbles
// on and then solves, the result and the clear screen, and on; or, with --trial TYPE, the
// trial hub of that game over the title; now and then the app goes to the background and
// comes back. Any sanitizer report ends the process; the run
// also fails when it never reached the screens it is meant to pass through.
//
//   flow_monkey --resources DIR [--trial TYPE] [--seed N] [--seconds S]
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "Block.h"
#include "Common.h"
#include "DesktopHost.h"
#include "GameManager.h"
#include "HintPopupLayer.h"
#include "MainGameLayer.h"
#include "MainGameScene.h"
#include "ResultLayer.h"
#include "SelectDifficultScene.h"
#include "SplashScene.h"
#include "Stage.h"
#include "StageManager.h"
#include "StageSelectScene.h"
#include "Success.h"
#include "TitleScene.h"
#include "TrialScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Downloader.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Cell = std::pair<int, int>;

// One path per start panel covering the board, by depth-first search with a dead-cell cut,
// on a flat grid (the search runs under the sanitizers).
class PathCover {
public:
    PathCover(const std::set<Cell>& cells, std::vector<Cell> starts) : starts_(std::move(starts)) {
        for (const Cell& c : cells) {
            minX_ = std::min(minX_, c.first);
            minY_ = std::min(minY_, c.second);
            maxX_ = std::max(maxX_, c.first);
            maxY_ = std::max(maxY_, c.second);
        }
        if (cells.empty()) return;
        w_ = maxX_ - minX_ + 3;  // a frame of non-cells all round
        h_ = maxY_ - minY_ + 3;
        cell_.assign(static_cast<size_t>(w_ * h_), 0);
        used_.assign(cell_.size(), 0);
        for (const Cell& c : cells) cell_[static_cast<size_t>(index(c))] = 1;
        count_ = static_cast<int>(cells.size());
    }
    bool solve() {
        if (count_ == 0) return false;
        for (const Cell& s : starts_) {
            const int i = index(s);
            if (i < 0 || !cell_[static_cast<size_t>(i)]) return false;
            paths_.push_back({i});
            used_[static_cast<size_t>(i)] = 1;
            ++usedCount_;
        }
        return extend(0);
    }
    std::vector<std::vector<Cell>> paths() const {
        std::vector<std::vector<Cell>> out;
        for (const auto& path : paths_) {
            out.emplace_back();
            for (int i : path) out.back().push_back({i % w_ - 1 + minX_, i / w_ - 1 + minY_});
        }
        return out;
    }

private:
    int index(const Cell& c) const {
        const int x = c.first - minX_ + 1, y = c.second - minY_ + 1;
        if (x < 1 || y < 1 || x >= w_ - 1 || y >= h_ - 1) return -1;
        return x + y * w_;
    }
    bool free(int i) const { return cell_[static_cast<size_t>(i)] && !used_[static_cast<size_t>(i)]; }
    bool hasDeadCell(size_t colour) const {
        const int around[4] = {-1, 1, -w_, w_};
        for (int i = 0; i < w_ * h_; ++i) {
            if (!free(i)) continue;
            bool reachable = false;
            for (int d : around) {
                const int n = i + d;
                if (free(n)) reachable = true;
                for (size_t k = colour; k < paths_.size() && !reachable; ++k)
                    if (paths_[k].back() == n) reachable = true;
                if (reachable) break;
            }
            if (!reachable) return true;
        }
        return false;
    }
    bool extend(size_t colour) {
        if (++steps_ > 200000) return false;  // a board this search cannot cover quickly
        if (usedCount_ == count_) return true;
        if (colour >= paths_.size() || hasDeadCell(colour)) return false;
        const int around[4] = {-1, 1, -w_, w_};
        for (int d : around) {
            const int n = paths_[colour].back() + d;
            if (!free(n)) continue;
            paths_[colour].push_back(n);
            used_[static_cast<size_t>(n)] = 1;
            ++usedCount_;
            if (extend(colour)) return true;
            --usedCount_;
            used_[static_cast<size_t>(n)] = 0;
            paths_[colour].pop_back();
        }
        return extend(colour + 1);
    }
    std::vector<Cell> starts_;
    int minX_ = 1 << 20, minY_ = 1 << 20, maxX_ = -(1 << 20), maxY_ = -(1 << 20);
    int w_ = 0, h_ = 0, count_ = 0, usedCount_ = 0;
    std::vector<char> cell_, used_;
    std::vector<std::vector<int>> paths_;
    long steps_ = 0;
};

std::string fileURL(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

template <class T>
T* childOf(Node* parent) {
    if (!parent) return nullptr;
    for (const auto& child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}

Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

bool shownAll(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Buttons a player could press now: shown, enabled, on the screen.
void collectButtons(Node* n, std::vector<Button*>& out) {
    if (!n->isVisible()) return;
    if (auto* b = dynamic_cast<Button*>(n)) {
        const Vec2 c = centreOf(b);
        if (b->isEnabled() && b->isTouchEnabled() && c.x >= 0 && c.x <= 640 && c.y >= 0 && c.y <= 1136 && shownAll(b))
            out.push_back(b);
    }
    for (const auto& child : n->getChildren()) collectButtons(child.get(), out);
}

class Monkey {
public:
    Monkey(unsigned seed, bool trial) : rng_(seed), trial_(trial) {}

    // One action on the running screen; returns the seconds to wait before the next.
    double act(HeadlessDriver& driver) {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return 0.1;
        auto* game = childOf<MainGameScene>(scene);
        if (game && !trial_ && !game->isClearing() && !childOf<ResultLayer>(game) && !childOf<Success>(game) &&
            game->mainGameLayer && game->mainGameLayer->stage && popupFree(game)) {
            if (playBoard(driver, game)) return 0.05;
        }
        std::vector<Button*> found, buttons;
        collectButtons(scene, found);
        // Going back undoes the way forward: seldom chosen, and never in a trial run, which
        // stays in its game.
        std::vector<double> weights;
        for (Button* b : found) {
            const bool back = b->getName().find("back") != std::string::npos ||
                              b->getCurrentImage().find("back") != std::string::npos;
            if (back && trial_) continue;
            buttons.push_back(b);
            weights.push_back(back ? 0.3 : 3.0);
        }
        if (!buttons.empty() && chance(0.7)) {
            std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
            driver.tap(centreOf(buttons[pick(rng_)]));
        } else {
            scribble(driver);
        }
        return uniform(0.05, 0.6);
    }

    const std::set<std::string>& reached() const { return reached_; }
    int trialStages() const { return trialStages_; }

    // Records which screens the run has been through.
    void note(Scene* scene) {
        if (!scene) return;
        if (childOf<SplashScene>(scene)) reached_.insert("splash");
        if (childOf<TitleScene>(scene)) reached_.insert("title");
        if (childOf<SelectDifficultScene>(scene)) reached_.insert("difficulty select");
        if (childOf<StageSelectScene>(scene)) reached_.insert("stage select");
        if (auto* game = childOf<MainGameScene>(scene)) {
            reached_.insert("board");
            if (childOf<ResultLayer>(game)) reached_.insert("result");
            if (childOf<Success>(game)) reached_.insert("clear screen");
        }
        if (auto* hub = childOf<TrialScene>(scene)) {
            reached_.insert("trial hub");
            if (hub->gameLayer) reached_.insert("trial game");
            if (hubs_.insert(hub).second) ++trialStages_;
        }
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    Vec2 anywhere() { return Vec2(static_cast<float>(uniform(0, 640)), static_cast<float>(uniform(0, 1136))); }

    // A tap, or a drag of a few points, anywhere on the screen.
    void scribble(HeadlessDriver& driver) {
        if (chance(0.5)) {
            driver.tap(anywhere());
            return;
        }
        Vec2 p = anywhere();
        driver.touchBegan(p);
        const int points = std::uniform_int_distribution<int>(2, 12)(rng_);
        for (int i = 0; i < points; ++i) {
            driver.step();
            p = Vec2(p.x + static_cast<float>(uniform(-80, 80)), p.y + static_cast<float>(uniform(-80, 80)));
            driver.touchMoved(p);
        }
        driver.step();
        driver.touchEnded(p);
    }

    static bool popupFree(MainGameScene* game) { return childOf<HintPopupLayer>(game) == nullptr; }

    // Start panels first (cutting every path back), then a cover of the board cell by cell.
    // A stored stage carries its solution; a hand-made map is solved here.
    static std::vector<Cell> planFor() {
        StageManager* model = StageManager::getInstance();
        std::vector<std::vector<Cell>> paths;
        for (const auto& answer : model->answerPaths) {
            if (answer.empty()) continue;
            paths.emplace_back();
            for (const auto& cell : answer)
                paths.back().push_back({static_cast<int>(cell.point.x), static_cast<int>(cell.point.y)});
        }
        if (paths.empty()) {
            std::set<Cell> cells;
            std::vector<Cell> starts;
            for (const auto& tile : model->allTiles) {
                const Cell c{static_cast<int>(tile.point.x), static_cast<int>(tile.point.y)};
                cells.insert(c);
                if (tile.color != Enums::Empty) starts.push_back(c);
            }
            PathCover cover(cells, starts);
            if (!cover.solve()) return {};
            paths = cover.paths();
        }
        std::vector<Cell> plan;
        for (const auto& path : paths) plan.push_back(path.front());
        for (const auto& path : paths)
            for (const Cell& cell : path) plan.push_back(cell);
        return plan;
    }

    // On a board: a few random touches first, then every start panel (cutting each path
    // back) and a cover of the board cell by cell, so each board ends at its result.
    bool playBoard(HeadlessDriver& driver, MainGameScene* game) {
        if (game != board_) {
            board_ = game;
            plan_.clear();
            step_ = 0;
            scribbles_ = std::uniform_int_distribution<int>(0, 8)(rng_);
            // Each stage is planned once (a retry or a return brings the same board).
            const std::pair<int, int> stage{GameManager::getInstance()->difficultyMode,
                                            GameManager::getInstance()->stageNumber};
            if (auto known = plans_.find(stage); known != plans_.end()) {
                plan_ = known->second;
            } else {
                plan_ = planFor();
                plans_[stage] = plan_;
            }
        }
        if (plan_.empty()) return false;
        if (scribbles_ > 0 && chance(0.3)) {
            --scribbles_;
            scribble(driver);
            step_ = 0;  // the board is in any state now: start the plan again
            return true;
        }
        if (step_ >= plan_.size()) return false;
        const Cell cell = plan_[step_++];
        auto blocks = game->mainGameLayer->stage->getBlocks(Vec2(static_cast<float>(cell.first), static_cast<float>(cell.second)));
        if (blocks.empty()) return false;
        driver.tap(blocks[0]->getParent()->convertToWorldSpace(blocks[0]->getPosition()));
        return true;
    }

    std::mt19937 rng_;
    bool trial_;
    std::set<std::string> reached_;
    std::set<const TrialScene*> hubs_;  // may hold addresses of gone hubs: only counted
    int trialStages_ = 0;
    MainGameScene* board_ = nullptr;
    std::vector<Cell> plan_;
    std::map<std::pair<int, int>, std::vector<Cell>> plans_;
    size_t step_ = 0;
    int scribbles_ = 0;
};

bool holdsTitle(Scene* scene) { return childOf<TitleScene>(scene) != nullptr; }

int usage() {
    std::fprintf(stderr, "usage: flow_monkey --resources DIR [--trial TYPE] [--seed N] [--seconds S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources;
    int trialType = 0;
    unsigned seed = 1;
    double seconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--resources") resources = v;
        else if (a == "--trial") trialType = std::atoi(v.c_str());
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else return usage();
    }
    if (resources.empty() || trialType < 0 || trialType > 5) return usage();

    char pattern[] = "/tmp/tessra-monkey-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    Log::setQuiet(std::getenv("TESSRA_MONKEY_LOG") == nullptr);
    Random::seed(seed);
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(resources);
    fu->setWritablePath(dir + "/writable");
    UserDefault::setDirectory(dir);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Downloader::setDefaultPoster([scheduler](std::function<void()> fn) { scheduler->performFunctionInMainThread(std::move(fn)); });
    AudioEngine::useNullBackend();

    int rc = 0;
    {
        DesktopHost host(DesktopHost::Options{});
        SplashScene::setConfigurationURLSource(
            [] { return fileURL(FileUtils::getInstance()->fullPathForFilename(Common::JsonFileName)); });
        AppDelegate app;
        Director* d = Director::getInstance();
        d->getView()->setFrameSize(Size(640, 1136));
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "flow_monkey: the game did not start\n");
            return 1;
        }
        HeadlessDriver driver(1.0 / 60.0);
        Monkey monkey(seed, trialType != 0);
        double hubPushedAt = -10;
        int hubPushes = 0;
        std::mt19937 rng(seed + 1000);
        std::bernoulli_distribution lifecycle(0.01);
        bool titleSeen = false;
        double nextAction = 0.5;
        while (driver.now() < seconds && !d->isEnding()) {
            // Downloads take no virtual time: wait for the splash's answer.
            for (int waited = 0; SplashScene::downloadsInFlight() > 0 && waited < 30000; ++waited) usleep(1000);
            // The hub goes over the title once the game is set up, and again over whatever
            // runs should the touches have left it.
            Scene* running = d->getRunningScene();
            if (running && holdsTitle(running)) titleSeen = true;
            if (trialType && titleSeen && running && !childOf<TrialScene>(running) && driver.now() > hubPushedAt + 2) {
                hubPushedAt = driver.now();
                ++hubPushes;
                GameManager::getInstance()->gameData.trialGameType = trialType;
                if (auto hub = TrialScene::createScene()) d->pushScene(hub.get());
            }
            monkey.note(d->getRunningScene());
            if (driver.now() >= nextAction) {
                nextAction = driver.now() + monkey.act(driver);
                // Now and then the player leaves the app for a moment.
                if (lifecycle(rng)) {
                    app.applicationDidEnterBackground();
                    driver.advance(0.5);
                    app.applicationWillEnterForeground();
                }
            }
            driver.step();
        }
        std::string seen;
        for (const std::string& s : monkey.reached()) seen += (seen.empty() ? "" : ", ") + s;
        std::printf("flow_monkey: seed %u, %.0f s of game time; reached: %s", seed, driver.now(), seen.c_str());
        if (trialType) std::printf("; %d hub screens, %d opened by the runner", monkey.trialStages(), hubPushes);
        std::printf("\n");
        const std::vector<std::string> wanted =
            trialType ? std::vector<std::string>{"splash", "title", "trial hub", "trial game"}
                      : std::vector<std::string>{"splash", "title", "difficulty select", "stage select", "board", "result",
                                               "clear screen"};
        for (const std::string& w : wanted)
            if (!monkey.reached().count(w)) {
                std::fprintf(stderr, "flow_monkey: never reached the %s\n", w.c_str());
                rc = 1;
            }
        SplashScene::setConfigurationURLSource({});
        Downloader::setDefaultPoster({});
        Director::destroyInstance();
        UserDefault::destroyInstance();
    }
    AudioEngine::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
