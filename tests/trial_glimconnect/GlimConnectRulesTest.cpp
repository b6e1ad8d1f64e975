// The colour-connect touch rules on a small hand-made board, driven the way the screen
// drives them (colour chosen at touch began, every move through isAbleSetSelectedPanel).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Common.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "glimconnect/GlimConnectManager.h"

using engine::Vec2;

namespace {

// 3 x 3 board, A = colour 1, B = colour 2:
//   A . A
//   B . .
//   . . B
// One answer: A (0,0)(1,0)(2,0); B (0,1)(0,2)(1,2)(1,1)(2,1)(2,2).
class GlimConnectRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m = GlimConnectManager::getInstance();
        // The manager is a singleton, so boards, paths and flags from an earlier test must be
        // dropped first.
        m->initializeData();
        m->stageStartX = 0;
        m->stageStartY = 0;
        m->stageWidthCount = 3;
        m->stageHeightCount = 3;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) m->addAllTile(m->createBlockStructure(pt(x, y), GlimConnectColorNone));
        ball(1, pt(0, 0), pt(2, 0));
        ball(2, pt(0, 1), pt(2, 2));
        // Runs once tiles and balls are both in place: the tiles were made without a colour, yet a
        // touch on a ball has to find the ball's colour there.
        m->resetColor();
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->addCustomEventListener(m->changeTileColorKey, [this](engine::EventCustom*) { ++changes; });
        // The event carries a pointer to the colour, so the number is copied out while the event
        // is being handled.
        events->addCustomEventListener(m->reWrietConnectKey, [this](engine::EventCustom* e) {
            rewrites.push_back(*static_cast<int*>(e->getUserData()));
        });
        events->addCustomEventListener(m->stageClearKey, [this](engine::EventCustom*) { ++clears; });
    }
    // The listeners capture this fixture, so the dispatcher that holds them has to go before the
    // fixture does.
    void TearDown() override { engine::Director::destroyInstance(); }

    static Vec2 pt(int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); }
    // Adds one pair per colour, at index c of both tables. The board check relies on this when it
    // reads entry 0.
    void ball(int c, Vec2 s, Vec2 e) {
        m->startPoints[c].push_back({1, s, static_cast<GlimConnectColorType>(c)});
        m->endPoints[c].push_back({1, e, static_cast<GlimConnectColorType>(c)});
        m->colorList.push_back(c);
    }

    // "b x,y" touch began, "m x,y" moved, "e" ended.
    void play(const std::string& script) {
        // Words are split at spaces. For example "b0,1 m0,2 e" selects colour 2 from the ball,
        // hands over (0,1) and then (0,2), and finally sets the colour back to 0. A script without
        // an "e" leaves the drag open, so the next play call can carry it on.
        std::istringstream in(script);
        std::string op;
        while (in >> op) {
            if (op == "e") {
                m->setSelectPanelColor(0);
                continue;
            }
            int x = 0, y = 0;
            std::sscanf(op.c_str() + 1, "%d,%d", &x, &y);
            if (op[0] == 'b') {
                // The colour comes from the tile, not from a list of balls, so a touch can also
                // pick up a path at its head.
                m->setSelectPanelColor(m->getColorTile(pt(x, y)));
                // A touch on an empty cell selects nothing and skips the rest, but later moves in
                // the script are still handed over and must draw nothing.
                if (m->selectPanelColor == GlimConnectColorNone) continue;
                m->resetConnect();
            }
            // Reached by touches and moves alike: the first cell of a touch goes through the same
            // rules as every later one.
            m->isAbleSetSelectedPanel(pt(x, y));
        }
    }
    // Lists the cells in drawing order, such as "0,1 0,2", so a comparison checks direction as
    // well as membership. An empty path gives an empty string.
    std::string path(int c) const {
        std::string s;
        for (const auto& cell : m->connectPaths[c]) {
            if (!s.empty()) s += ' ';
            s += std::to_string(static_cast<int>(cell.blockPoint.x)) + "," +
                 std::to_string(static_cast<int>(cell.blockPoint.y));
        }
        return s;
    }
    // Every cell must show exactly what the paths and balls say.
    void expectBoardMatchesPaths() const {
        for (const auto& cell : m->boardTiles) {
            int want = 0;
            for (int c = 1; c <= 2; ++c) {
                // Paths are applied before balls, so a ball cell must show its own colour even
                // when its path is empty or another path claims the cell.
                for (const auto& p : m->connectPaths[c])
                    if (p.blockPoint == cell.blockPoint) want = c;
                if (m->startPoints[c][0].blockPoint == cell.blockPoint ||
                    m->endPoints[c][0].blockPoint == cell.blockPoint)
                    want = c;
            }
            EXPECT_EQ(cell.colorType, want) << "cell " << cell.blockPoint.x << "," << cell.blockPoint.y;
        }
    }

    GlimConnectManager* m = nullptr;
    int changes = 0;
    std::vector<int> rewrites;
    int clears = 0;
};

// A is colour 1 and B is colour 2; the expected paths are written the way path() prints them.
struct RuleCase {
    const char* name;
    const char* script;
    const char* pathA;
    const char* pathB;
    int connectedA;
    int connectedB;
};

TEST_F(GlimConnectRulesTest, TouchRulesTable) {
    // One crossing traced: A holds (0,0)(1,0) and B has come to (1,1). B's move to (1,0) cuts A
    // back to (0,0) but leaves B's head at (1,1). Only a second move to (1,0) adds the cell to B,
    // which is why the next case repeats it.
    const RuleCase cases[] = {
        {"connect from the start ball", "b0,0 m1,0 m2,0 e", "0,0 1,0 2,0", "", 1, 0},
        {"connect from the end ball", "b2,0 m1,0 m0,0 e", "2,0 1,0 0,0", "", 1, 0},
        {"far ball not next to the head restarts there", "b0,1 m1,1 m2,2", "", "2,2", 0, 0},
        {"diagonal move ignored", "b0,1 m1,2", "", "0,1", 0, 0},
        {"move that skips a cell ignored", "b0,1 m2,1", "", "0,1", 0, 0},
        {"moving back onto the path cuts it", "b0,1 m0,2 m1,2 m1,1 m0,2", "", "0,1 0,2", 0, 0},
        {"back onto the first ball resets the path", "b0,1 m0,2 m1,2 m0,1", "", "0,1", 0, 0},
        {"a new touch on the start ball resets the path", "b0,1 m0,2 m1,2 e b0,1", "", "0,1", 0, 0},
        {"touch on the head continues the path", "b0,1 m0,2 e b0,2 m1,2", "", "0,1 0,2 1,2", 0, 0},
        {"touch starting on an empty cell draws nothing", "b1,1 m1,0 m1,2 e", "", "", 0, 0},
        {"another colour's ball changes nothing", "b0,1 m0,0 m1,1", "", "0,1 1,1", 0, 0},
        {"crossing another path empties it from there", "b0,0 m1,0 e b0,1 m1,1 m1,0", "0,0", "0,1 1,1", 0, 0},
        {"the crossed cell is taken by the next move", "b0,0 m1,0 e b0,1 m1,1 m1,0 m1,0", "0,0", "0,1 1,1 1,0", 0,
         0},
        {"a connected colour ignores the rest of the drag", "b0,0 m1,0 m2,0 m2,1", "0,0 1,0 2,0", "", 1, 0},
        {"a touch on a connected ball un-connects it", "b0,0 m1,0 m2,0 e b2,0", "2,0", "", 0, 0},
        // A cut path no longer joins its balls, so it stops counting as connected.
        {"crossing a connected path un-connects it", "b0,0 m1,0 m2,0 e b0,1 m1,1 m1,0", "0,0", "0,1 1,1", 0, 0},
        {"both connected", "b0,0 m1,0 m2,0 e b0,1 m0,2 m1,2 m1,1 m2,1 m2,2 e", "0,0 1,0 2,0",
         "0,1 0,2 1,2 1,1 2,1 2,2", 1, 1},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh board, so the set-up is run again by hand. The event counters
        // are not reset by it, and this test does not look at them.
        SetUp();
        play(c.script);
        // Ends drags that the script left open, so every result is checked after the finger is up.
        play("e");
        EXPECT_EQ(path(1), c.pathA);
        EXPECT_EQ(path(2), c.pathB);
        EXPECT_EQ(m->connectedFlags[1], c.connectedA);
        EXPECT_EQ(m->connectedFlags[2], c.connectedB);
                expectBoardMatchesPaths();
        engine::Director::destroyInstance();
    }
}

TEST_F(GlimConnectRulesTest, DecidePanelTypeTable) {
    // B's path is now (0,1)(0,2)(1,2). For colour 2 the types are then: 0 for the ball the path
    // began at, 1 for its other ball, 2 for the head, 3 for an earlier path cell, 4 for an empty
    // cell or one off the board, and 5 for another colour's ball.
    play("b0,1 m0,2 m1,2");
    m->setSelectPanelColor(2);
    struct {
        Vec2 p;
        int type;
    } cases[] = {{pt(0, 1), 0}, {pt(2, 2), 1}, {pt(1, 2), 2}, {pt(0, 2), 3}, {pt(1, 1), 4},
                 {pt(9, 9), 4}, {pt(0, 0), 5}, {pt(2, 0), 5}};
    for (const auto& c : cases) EXPECT_EQ(m->decidePanelType(c.p), c.type) << c.p.x << "," << c.p.y;
}

TEST_F(GlimConnectRulesTest, EventsCarryTheChangedColourAndTheHeadPostsNothing) {
    play("b0,1 m0,2");
    // One event of each kind per cell added: the ball at (0,1) and then (0,2), both for colour 2.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(rewrites, (std::vector<int>{2, 2}));
    // No touch is begun here, so these moves continue the open drag, whose head is already (0,2).
    play("m0,2 m0,2");  // the head again
    EXPECT_EQ(changes, 2);
    play("e b0,0 m1,0 e b0,2 m1,2 m1,1 m1,0");  // B crosses A at (1,0)
    // Crossing posts A's redraw first, then the moving colour's.
    ASSERT_GE(rewrites.size(), 2u);
    // Only the last two entries are compared, because the cells drawn earlier have posted their
    // own.
    EXPECT_EQ(rewrites[rewrites.size() - 2], 1);
    EXPECT_EQ(rewrites.back(), 2);
}

TEST_F(GlimConnectRulesTest, ClearNeedsEveryCellAndEveryColourConnected) {
    play("b0,0 m1,0 m2,0 e");
    // B covers every cell but stops next to its end ball: the board is full, B is not connected.
    play("b0,1 m0,2 m1,2 m1,1 m2,1");
    // A fills the top row and B five of the other six cells; the sixth, (2,2), is coloured by its
    // ball. All nine cells have a colour, so a check for a full board alone would clear too early.
    for (const auto& cell : m->boardTiles) EXPECT_NE(cell.colorType, GlimConnectColorNone);
    EXPECT_EQ(clears, 0);
    // The drag is still open, so this move joins B to its ball. The clear is posted by the move
    // itself, before the touch ends, and just once.
    play("m2,2");
    EXPECT_EQ(clears, 1);
    play("e");
    // A new touch on a connected ball un-connects it: no clear on that touch.
    clears = 0;
    play("b2,2");
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(m->connectedFlags[2], 0);
    // Asking directly gives the same answer, since colour 2 is no longer connected.
    m->checkStageClear();
    EXPECT_EQ(clears, 0);
}

TEST_F(GlimConnectRulesTest, EmptyBoardNeverClears) {
    m->initializeData();
    // With no cells and no colours, a test for "every one is connected" would hold by default; an
    // empty board must be refused all the same.
    m->checkStageClear();
    EXPECT_EQ(clears, 0);
}

TEST(GlimConnectGeometryTest, BlockSizeByWidthAndCellPositions) {
    GlimConnectManager* m = GlimConnectManager::getInstance();
    // Widths 7 to 10 shrink the blocks. The other widths listed, both smaller and larger, get the
    // full 92.
    const struct {
        int width;
        float size;
    } sizes[] = {{5, 92}, {6, 92}, {7, 80}, {8, 70}, {9, 60}, {10, 55}, {11, 92}, {12, 92}, {4, 92}, {13, 92}};
    for (const auto& s : sizes) {
        m->stageWidthCount = s.width;
        m->resetBlockSize();
        EXPECT_FLOAT_EQ(m->blockSize.width, s.size) << s.width;
        // The scale is relative to the full block: width 8 gives 70 / 92, about 0.76.
        EXPECT_FLOAT_EQ(m->blockScale, s.size / 92.f);
    }
    m->stageStartX = 0;
    m->stageStartY = 0;
    m->stageWidthCount = 5;
    m->stageHeightCount = 5;
    // The loop above left the size for its last width, so it is worked out again for the 5 x 5
    // board.
    m->resetBlockSize();
    Common::WinSize = engine::Size(640, 1136);
    // Board 5 * 92 + 4 * 7.2 = 488.8 wide, centred on the screen.
    const Vec2 first = m->getPanelPoint(Vec2(0, 0), 1);
    // The point is the block's centre: a side margin of 75.6 plus half a block gives x 121.6.
    // Counted down from the top, y is 1136 - 46 - 323.6 = 766.4.
    EXPECT_NEAR(first.x, 46 + (640 - 488.8f) / 2, 1e-3);
    EXPECT_NEAR(first.y, 1136 - 46 - (1136 - 488.8f) / 2, 1e-3);
    const Vec2 last = m->getPanelPoint(Vec2(4, 4), 1);
    // One step is a block plus its gap, 92 + 7.2 = 99.2, so four steps make 396.8. Rows run
    // downwards, hence the swapped order for y.
    EXPECT_NEAR(last.x - first.x, 4 * 99.2f, 1e-3);
    EXPECT_NEAR(first.y - last.y, 4 * 99.2f, 1e-3);
}

TEST(GlimConnectGeometryTest, ColourTables) {
    const auto aqua = GlimConnectManager::getColor4F(1, 0.5f);
    EXPECT_FLOAT_EQ(aqua.r, 0.36862746f);
    EXPECT_FLOAT_EQ(aqua.a, 0.5f);
    const auto blue = GlimConnectManager::getColor4F(10, 1.f);
    EXPECT_FLOAT_EQ(blue.g, 0.53333336f);
    // Numbers just outside 1 to 10 must give black instead of reading past the colours.
    for (int c : {0, 11, -1}) {
        const auto none = GlimConnectManager::getColor4F(c, 1.f);
        EXPECT_EQ(none.r + none.g + none.b, 0.f);
    }
    // The two animations differ in their first frame: the fill has 16 frames starting at 10000,
    // the top panel 15 starting at 10001.
    const auto fill = GlimConnectManager::getColorAnimationVector(6);
    ASSERT_EQ(fill->getFrames().size(), 16u);
    EXPECT_EQ(fill->getFrames()[0], "Trial_tile_anime_red_purple_anime_10000.png");
    EXPECT_FLOAT_EQ(fill->getDelayPerUnit(), 0.03f);
    // 42 is no colour of the game, and the top panel falls back to the aqua frames for it.
    const auto top = GlimConnectManager::getTopPanelColorAnimationVector(42);
    ASSERT_EQ(top->getFrames().size(), 15u);
    EXPECT_EQ(top->getFrames()[0], "Trial_tile_anime_aqua_anime_10001.png");
    EXPECT_EQ(top->getFrames()[14], "Trial_tile_anime_aqua_anime_10015.png");
}

}  // namespace
