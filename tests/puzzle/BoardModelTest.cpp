// The board model: touch rule, selection order, cut-back, clear test, best progress,
// fill counter and the cell arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "PuzzleTestSupport.h"
#include "UDManager.h"

using namespace puzzletest;
using engine::Vec2;

namespace {

class BoardModelTest : public PuzzleTest {
protected:
    // A w x h rectangle of empty cells with start panels, as the board view builds a
    // hand-made stage (Easy 1, so start panels enter colorOrder in the order given).
    void buildBoard(int w, int h, const std::vector<std::pair<Vec2, Enums::ColorType>>& starts) {
        setStage(Enums::Easy, 1);
        StageManager* m = model();
        m->initializeData();
        m->boardOriginX = 0;
        m->boardOriginY = 0;
        m->boardWidthCount = w;
        m->boardHeightCount = h;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const Vec2 p(static_cast<float>(x), static_cast<float>(y));
                Enums::ColorType color = Enums::Empty;
                for (const auto& s : starts)
                    if (s.first == p) color = s.second;
                const Structs::BlockStructure cell = m->createBlockStructure(p, color);
                m->addAllTile(cell);
                if (color != Enums::Empty) m->addColorTile(cell);
            }
        }
    }
    std::vector<Vec2> pathPoints(Enums::ColorType c) {
        std::vector<Vec2> out;
        for (const auto& cell : model()->getPath(c)) out.push_back(cell.point);
        return out;
    }
    bool touch(float x, float y) { return model()->isAbleSetPanel(Vec2(x, y)); }
};

// A touch sequence on one aqua path starting at (0, 0) of a 5 x 5 board.
struct TouchStep {
    Vec2 cell;
    bool extended;
    std::vector<Vec2> pathAfter;
};

TEST_F(BoardModelTest, TouchRuleExtendsRefusesAndCutsBack) {
    buildBoard(5, 5, {{{0, 0}, Enums::Aqua}});
    const std::vector<TouchStep> steps = {
        {{1, 0}, true, {{0, 0}, {1, 0}}},                           // next to the head
        {{2, 1}, false, {{0, 0}, {1, 0}}},                          // diagonal to the head
        {{3, 0}, false, {{0, 0}, {1, 0}}},                          // two cells away
        {{1, 1}, true, {{0, 0}, {1, 0}, {1, 1}}},                   // below the head
        {{2, 1}, true, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},           // right of the new head
        {{1, 2}, false, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},          // next to a cell that is no head
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model()->isAbleSetPanel(steps[i].cell), steps[i].extended);
        EXPECT_EQ(pathPoints(Enums::Aqua), steps[i].pathAfter);
    }
    EXPECT_EQ(model()->getColorTile({2, 1}), Enums::Aqua);

    // Touching the start panel cuts the whole path back to it.
    EventRecorder events;
    EXPECT_FALSE(touch(0, 0));
    EXPECT_EQ(pathPoints(Enums::Aqua), std::vector<Vec2>({{0, 0}}));
    for (Vec2 p : {Vec2(1, 0), Vec2(1, 1), Vec2(2, 1)}) EXPECT_EQ(model()->getColorTile(p), Enums::Empty);
    EXPECT_EQ(events.seen, std::vector<std::string>({"changeTileColorKey", "reWrietConnectKey:4"}));
}

TEST_F(BoardModelTest, CutBackToAMiddleCellKeepsTheCellsBeforeIt) {
    buildBoard(5, 5, {{{0, 0}, Enums::Pink}});
    for (Vec2 p : {Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), Vec2(4, 0)}) ASSERT_TRUE(model()->isAbleSetPanel(p));
    EXPECT_FALSE(touch(2, 0));
    EXPECT_EQ(pathPoints(Enums::Pink), std::vector<Vec2>({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(model()->isTopPanel(model()->createBlockStructure({2, 0}, Enums::Pink)));
    EXPECT_EQ(model()->getColorTile({3, 0}), Enums::Empty);
    EXPECT_EQ(model()->getColorTile({4, 0}), Enums::Empty);
    EXPECT_EQ(model()->getSelectedTileCount(), "3/25");
    // The freed cells can be taken again.
    EXPECT_TRUE(touch(3, 0));
}

TEST_F(BoardModelTest, TouchingAHeadOnlySelectsItsColour) {
    buildBoard(5, 5, {{{0, 0}, Enums::Aqua}, {{4, 4}, Enums::Purple}});
    ASSERT_TRUE(touch(1, 0));
    EXPECT_EQ(model()->colorOrder, std::vector<Enums::ColorType>({Enums::Aqua, Enums::Purple}));
    EventRecorder events;
    EXPECT_FALSE(touch(4, 4));
    EXPECT_EQ(model()->colorOrder, std::vector<Enums::ColorType>({Enums::Purple, Enums::Aqua}));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(pathPoints(Enums::Aqua), std::vector<Vec2>({{0, 0}, {1, 0}}));
    EXPECT_EQ(model()->getSelectedTileCount(), "3/25");
}

TEST_F(BoardModelTest, TwoHeadsCompeteByColourOrder) {
    // (1, 0) touches both the pink head (0, 0) and the purple head (2, 0).
    struct Case {
        std::vector<Vec2> touchesFirst;  // heads touched before the contested cell
        Enums::ColorType winner;
    };
    const std::vector<Case> cases = {
        {{}, Enums::Pink},                        // load order: pink was added first
        {{{2, 0}}, Enums::Purple},                // purple touched last
        {{{2, 0}, {0, 0}}, Enums::Pink},          // then pink again
    };
    for (const auto& c : cases) {
        buildBoard(3, 3, {{{0, 0}, Enums::Pink}, {{2, 0}, Enums::Purple}});
        for (Vec2 p : c.touchesFirst) EXPECT_FALSE(model()->isAbleSetPanel(p));
        EXPECT_TRUE(touch(1, 0));
        EXPECT_EQ(model()->getColorTile({1, 0}), c.winner);
        EXPECT_EQ(model()->getPath(c.winner).back().point, Vec2(1, 0));
    }
}

TEST_F(BoardModelTest, SelectionPutsTheColourFirstAndTheOthersAscending) {
    buildBoard(5, 5, {{{0, 0}, Enums::Green}, {{4, 0}, Enums::Aqua}, {{0, 4}, Enums::Yellow}});
    // Load order is scan order: columns outer, rows inner.
    EXPECT_EQ(model()->colorOrder, std::vector<Enums::ColorType>({Enums::Green, Enums::Yellow, Enums::Aqua}));
    model()->changeSelectedColor(Enums::Yellow);
    EXPECT_EQ(model()->colorOrder, std::vector<Enums::ColorType>({Enums::Yellow, Enums::Aqua, Enums::Green}));
}

TEST_F(BoardModelTest, ExtensionPostsTheRedrawOfItsColour) {
    buildBoard(3, 1, {{{0, 0}, Enums::Yellow}});
    EventRecorder events;
    EXPECT_TRUE(touch(1, 0));
    EXPECT_FALSE(touch(0, 0));  // the start panel is no longer the head: cut back
    EXPECT_EQ(events.seen,
              std::vector<std::string>({"reWrietConnectKey:32", "changeTileColorKey", "reWrietConnectKey:32"}));
}

TEST_F(BoardModelTest, FillCounterAndClearTestWithBestProgress) {
    buildBoard(5, 5, {{{0, 0}, Enums::Aqua}, {{4, 4}, Enums::Pink}});
    EXPECT_EQ(model()->getSelectedTileCount(), "2/25");

    struct Case {
        int mode, stage, stored, expected;
    };
    EventRecorder events;
    for (const Case& c : {Case{Enums::Normal, 5, 0, 685}, Case{Enums::Normal, 5, 700, 700},
                          Case{Enums::Ultimate, 679, 10, 4759}}) {
        UDManager::shareUDManager()->setDataInt(UDManager::clearMaxStageKey, c.stored);
        buildBoard(2, 1, {{{0, 0}, Enums::Aqua}});
        setStage(c.mode, c.stage);
        events.seen.clear();
        model()->checkStageClear();  // (1, 0) still empty
        EXPECT_TRUE(events.seen.empty());
        EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::clearMaxStageKey, -1), c.stored);
        ASSERT_TRUE(touch(1, 0));
        events.seen.clear();
        model()->checkStageClear();
        EXPECT_EQ(events.seen, std::vector<std::string>({"stageClearKey"}));
        EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::clearMaxStageKey, -1), c.expected);
    }
}

TEST_F(BoardModelTest, HeadTest) {
    buildBoard(3, 1, {{{0, 0}, Enums::Aqua}});
    StageManager* m = model();
    EXPECT_TRUE(m->isTopPanel(m->createBlockStructure({0, 0}, Enums::Aqua)));
    ASSERT_TRUE(touch(1, 0));
    EXPECT_FALSE(m->isTopPanel(m->createBlockStructure({0, 0}, Enums::Aqua)));
    EXPECT_TRUE(m->isTopPanel(m->createBlockStructure({1, 0}, Enums::Aqua)));
    EXPECT_FALSE(m->isTopPanel(m->createBlockStructure({1, 0}, Enums::Empty)));
    EXPECT_FALSE(m->isTopPanel(m->createBlockStructure({1, 0}, Enums::Pink)));  // no pink path
}

TEST_F(BoardModelTest, TouchOutsideTheBoardChangesNothing) {
    buildBoard(2, 2, {{{0, 0}, Enums::Aqua}});
    EventRecorder events;
    EXPECT_FALSE(touch(-1, 0));  // next to the head, but no cell
    EXPECT_FALSE(touch(0, -1));
    EXPECT_FALSE(touch(5, 5));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(model()->getSelectedTileCount(), "1/4");
}

TEST_F(BoardModelTest, CellPositionsForFiveSixAndSevenColumns) {
    struct Case {
        int w, h, originX, originY;
        Vec2 point;
        Enums::StageType type;
        float x, y;
    };
    const std::vector<Case> cases = {
        // 5 x 5: cells 92 wide, 7.2 apart, the board centred 30 points below the middle.
        {5, 5, 0, 0, {0, 0}, Enums::GameBoard, 121.6f, 736.4f},
        {5, 5, 0, 0, {4, 4}, Enums::GameBoard, 518.4f, 339.6f},
        {5, 5, 0, 0, {2, 2}, Enums::GameBoard, 320.f, 538.f},
        // 6 x 8, with the board's top-left cell at (1, 3) of the map.
        {6, 8, 1, 3, {1, 3}, Enums::GameBoard, 72.f, 885.2f},
        {6, 8, 1, 3, {6, 10}, Enums::GameBoard, 568.f, 190.8f},
        // 7 x 9: cells 78.2 wide.
        {7, 9, 0, 0, {0, 0}, Enums::GameBoard, 63.8f, 879.6f},
        {7, 9, 0, 0, {6, 8}, Enums::GameBoard, 576.2f, 196.4f},
        {7, 9, 0, 0, {3, 4}, Enums::GameBoard, 320.f, 538.f},
        // One column: the middle of the screen.
        {1, 1, 2, 2, {2, 2}, Enums::GameBoard, 320.f, 538.f},
        // The title board: 92-point cells, 150 points above the middle.
        {5, 5, 0, 0, {2, 2}, Enums::TitleBoard, 320.f, 718.f},
    };
    StageManager* m = model();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " (" << c.point.x << "," << c.point.y << ")");
        if (c.type == Enums::GameBoard) {
            m->boardOriginX = c.originX;
            m->boardOriginY = c.originY;
            m->boardWidthCount = c.w;
            m->boardHeightCount = c.h;
        } else {
            m->titleBoardOriginX = c.originX;
            m->titleBoardOriginY = c.originY;
            m->titleBoardWidthCount = c.w;
            m->titleBoardHeightCount = c.h;
        }
        m->resetBlockSize(c.type);
        const Vec2 p = m->getPanelPoint(c.point, c.type);
        EXPECT_NEAR(p.x, c.x, 1e-3);
        EXPECT_NEAR(p.y, c.y, 1e-3);
    }
}

TEST_F(BoardModelTest, BlockSizeFollowsTheBoardWidth) {
    struct Case {
        int width;
        Enums::StageType type;
        float size, scale;
    };
    StageManager* m = model();
    for (const Case& c : {Case{7, Enums::GameBoard, 78.2f, 0.85f}, Case{6, Enums::GameBoard, 92.f, 1.f},
                          Case{5, Enums::GameBoard, 92.f, 1.f}, Case{7, Enums::TitleBoard, 92.f, 1.f}}) {
        m->boardWidthCount = c.width;
        m->resetBlockSize(c.type);
        EXPECT_FLOAT_EQ(m->getBlockSize().width, c.size);
        EXPECT_FLOAT_EQ(m->getBlockSize().height, c.size);
        EXPECT_NEAR(m->blockScale, c.scale, 1e-6);
        // The shared cell size follows wherever it is writable.
        if (!std::is_const_v<std::remove_reference_t<decltype(Common::blockSize)>>) {
            EXPECT_EQ(Common::blockSize, m->getBlockSize());
        }
    }
}

TEST_F(BoardModelTest, BandColours) {
    struct Case {
        int color;
        int r, g, b;
    };
    for (const Case& c : {Case{4, 11, 165, 255}, Case{8, 255, 45, 210}, Case{16, 121, 14, 255},
                          Case{32, 255, 150, 10}, Case{64, 23, 220, 10}, Case{2, 0, 0, 0}, Case{128, 0, 0, 0}}) {
        const engine::Color4F f = StageManager::getColor4F(c.color);
        EXPECT_NEAR(f.r * 255, c.r, 1e-3);
        EXPECT_NEAR(f.g * 255, c.g, 1e-3);
        EXPECT_NEAR(f.b * 255, c.b, 1e-3);
        EXPECT_FLOAT_EQ(f.a, 1.f);
    }
}

TEST_F(BoardModelTest, StartPanelColoursOfAHandMadeMapAreDistinct) {
    buildBoard(3, 3, {});
    StageManager* m = model();
    std::vector<Enums::ColorType> drawn;
    for (int i = 0; i < 5; ++i) {
        const Enums::ColorType c = m->getPanelColor();
        ASSERT_NE(c, Enums::Empty);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c), 0);
        drawn.push_back(c);
        m->addColorTile(m->createBlockStructure(Vec2(static_cast<float>(i % 3), static_cast<float>(i / 3)), c));
    }
    EXPECT_EQ(m->getPanelColor(), Enums::Empty);  // a sixth start panel has no colour left
}

}  // namespace
