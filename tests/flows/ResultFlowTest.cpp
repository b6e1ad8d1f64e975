// Easy 1 end to end, headless: opened directly, solved from the shipped map and played to
// the clear by taps, the star result and the clear screen (screenshots of both), then
// next to stage 2.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "Block.h"
#include "HintPopupLayer.h"
#include "MainGameLayer.h"
#include "ResultLayer.h"
#include "Stage.h"
#include "Success.h"
#include "TouchPanel.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "result/ResultFixture.h"

using namespace resulttest;

namespace {

using Cell = std::pair<int, int>;

// A cover of the board by one path per start panel, each starting at its panel and going
// through orthogonal neighbours, found by depth-first search with a dead-cell cut.
class PathCover {
public:
    PathCover(std::set<Cell> cells, std::vector<Cell> starts) : cells_(std::move(cells)), starts_(std::move(starts)) {}

    bool solve() {
        paths_.clear();
        used_.clear();
        for (const Cell& s : starts_) {
            paths_.push_back({s});
            used_.insert(s);
        }
        return extend(0);
    }
    const std::vector<std::vector<Cell>>& paths() const { return paths_; }

private:
    static std::vector<Cell> around(const Cell& c) {
        return {{c.first - 1, c.second}, {c.first + 1, c.second}, {c.first, c.second - 1}, {c.first, c.second + 1}};
    }
    bool free(const Cell& c) const { return cells_.count(c) && !used_.count(c); }
    // A free cell that no path end can reach any more, with no free neighbour either.
    bool hasDeadCell(size_t colour) const {
        for (const Cell& c : cells_) {
            if (used_.count(c)) continue;
            bool reachable = false;
            for (const Cell& n : around(c)) {
                if (free(n)) reachable = true;
                for (size_t k = colour; k < paths_.size() && !reachable; ++k)
                    if (paths_[k].back() == n) reachable = true;
            }
            if (!reachable) return true;
        }
        return false;
    }
    bool extend(size_t colour) {
        if (used_.size() == cells_.size()) return true;
        if (colour >= paths_.size() || hasDeadCell(colour)) return false;
        for (const Cell& n : around(paths_[colour].back())) {
            if (!free(n)) continue;
            paths_[colour].push_back(n);
            used_.insert(n);
            if (extend(colour)) return true;
            used_.erase(n);
            paths_[colour].pop_back();
        }
        return extend(colour + 1);
    }

    std::set<Cell> cells_;
    std::vector<Cell> starts_;
    std::set<Cell> used_;
    std::vector<std::vector<Cell>> paths_;
};

class ResultFlow : public ResultTest {
protected:
    static Vec2 screenPosition(MainGameScene* s, const Cell& cell) {
        auto blocks = s->mainGameLayer->stage->getBlocks(Vec2(static_cast<float>(cell.first), static_cast<float>(cell.second)));
        EXPECT_EQ(blocks.size(), 1u) << cell.first << "," << cell.second;
        if (blocks.empty()) return {-1000, -1000};
        return blocks[0]->getParent()->convertToWorldSpace(blocks[0]->getPosition());
    }
    // The board as the model holds it after the map was read: cells and start panels.
    static PathCover coverOfModel() {
        std::set<Cell> cells;
        std::vector<Cell> starts;
        for (const auto& tile : stages()->allTiles) {
            const Cell c{static_cast<int>(tile.point.x), static_cast<int>(tile.point.y)};
            cells.insert(c);
            if (tile.color != Enums::Empty) starts.push_back(c);
        }
        return PathCover(cells, starts);
    }
    static std::vector<std::string> starsShown(ResultLayer* r) {
        std::vector<std::string> out;
        for (const char* name : ResultLayer::starNames)
            if (auto* star = r->resultPanel->getChildByName<engine::Sprite>(name)) out.push_back(star->getImageFile());
        return out;
    }
};

TEST_F(ResultFlow, EasyOnePlayedByTouchesToTheClearScreenAndOnToStageTwo) {
    MainGameScene* screen = openGame(Enums::Easy, 1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(stages()->isOldStage());
    PathCover cover = coverOfModel();
    ASSERT_TRUE(cover.solve()) << "the shipped stage_1_1.tmx has no cover";
    ASSERT_FALSE(cover.paths().empty());

    // Every cell by a tap of its own: the start panel picks the colour, then the path.
    for (const auto& path : cover.paths())
        for (const Cell& cell : path) driver.tap(screenPosition(screen, cell));
    const std::string total = std::to_string(stages()->allTiles.size());
    EXPECT_EQ(screen->mainGameLayer->tileCountLabel->getString(), total + "/" + total);
    EXPECT_TRUE(screen->isClearing());
    EXPECT_FALSE(screen->mainGameLayer->touchPanel->isTouchListening());

    // The result one second after the clear, no hint used: three stars, stored and released.
    driver.advance(0.95);
    EXPECT_EQ(childOf<ResultLayer>(screen), nullptr);
    driver.advance(0.1);
    ResultLayer* result = childOf<ResultLayer>(screen);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(store()->getDataInt(store()->getStageClearKey(1, Enums::Easy), 1), Enums::Star3);
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_EQ(store()->getDataInt(store()->getStageReleaseKey(stage, Enums::Easy), 0), 1) << stage;
    while (!result->isTouchListening()) driver.step();
    EXPECT_EQ(starsShown(result), (std::vector<std::string>{"star_left.png", "star_center.png", "star_right.png"}));
    EXPECT_EQ(effectCount(SoundManager::StarSE), 3u);
    EXPECT_FALSE(result->logoPlayer->isPlaying());  // held on its last frame
    driver.advance(1.0);                            // the prompt at full strength
    shoot("result_stars.png");

    driver.tap({320, 600});
    driver.step();
    Success* clear = childOf<Success>(screen);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->titleLabel->getString(), "Stage 1");
    driver.advance(0.5);
    shoot("result_clear_screen.png");

    tap(clear->nextButton);
    driver.step();
    MainGameScene* next = runningScreen<MainGameScene>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, screen);
    EXPECT_EQ(game()->stageNumber, 2);
    EXPECT_EQ(game()->remainingHintCount, 2);
    EXPECT_FALSE(next->isClearing());
    EXPECT_EQ(next->mainGameLayer->tileCountLabel->getString(), stages()->getSelectedTileCount());
    EXPECT_EQ(screensTracked(), (std::vector<std::string>{"ゲーム画面", "結果画面", "クリア画面", "ゲーム画面"}));
}

TEST_F(ResultFlow, HintsTakenDuringThePlayCostStars) {
    host->fireIsloadedAdmobMovie(true);
    MainGameScene* screen = openGame(Enums::Easy, 1);
    ASSERT_NE(screen, nullptr);
    // One hint through the offer and the video.
    tap(screen->hintButton);
    auto* offer = screen->getChildByName<HintPopupLayer>(Common::moviLayerName);
    ASSERT_NE(offer, nullptr);
    driver.advance(0.5);
    tap(offer->watchButton);
    host->fireAddMovieReward();
    host->fireCloseAdmobMovie();
    driver.advance(0.7);
    ASSERT_EQ(game()->remainingHintCount, 1);

    PathCover cover = coverOfModel();
    ASSERT_TRUE(cover.solve());
    for (const auto& path : cover.paths())
        for (const Cell& cell : path) driver.tap(screenPosition(screen, cell));
    driver.advance(1.1);
    ResultLayer* result = childOf<ResultLayer>(screen);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->starStatus, Enums::Star2);
    driver.advance(1.0);
    EXPECT_EQ(starsShown(result), (std::vector<std::string>{"star_left.png", "star_center.png"}));
    EXPECT_EQ(store()->getDataInt(store()->getStageClearKey(1, Enums::Easy), 1), Enums::Star2);
}

}  // namespace
