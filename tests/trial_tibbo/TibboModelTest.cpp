// Model of the turn-based ball game: stage loading, cells, colours, tiles, rings and
// the board's row step, hosted in a physics screen without the aiming layer.
#include <cmath>

#include "TibboFixture.h"
#include "engine/base/Log.h"
#include "tibbo/TibboEnums.h"
#include "tibbo/TrialTibboBall.h"
#include "tibbo/TrialTibboBallLayer.h"
#include "tibbo/TrialTibboItem.h"
#include "tibbo/TrialTibboTileBlock.h"
#include "tibbo/TrialTibboTileLayer.h"

namespace {

// Shorthand for one stage entry. Type 0 is a tile carrying count hits and type 1 a ring; x is the
// column and y the row. The colour field is not set here, so tests that need a colour must read it
// from a created tile.
TibboTileStructure cell(int type, int count, int x, int y) {
    TibboTileStructure s;
    s.tileType = type;
    s.count = count;
    s.point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return s;
}

// Filters the layer's children by dynamic type, keeping child order, so tests can index tiles in
// the order they were added. The pointers do not own anything: one dangles as soon as the layer
// drops that tile, so fetch the list again after a removal.
std::vector<TrialTibboTileBlock*> tilesOf(engine::Node* layer) {
    std::vector<TrialTibboTileBlock*> out;
    for (const auto& c : layer->getChildren())
        if (auto* t = dynamic_cast<TrialTibboTileBlock*>(c.get())) out.push_back(t);
    return out;
}

// The same filter as tilesOf for rings, with the same limit on how long the pointers stay valid.
std::vector<TrialTibboItem*> ringsOf(engine::Node* layer) {
    std::vector<TrialTibboItem*> out;
    for (const auto& c : layer->getChildren())
        if (auto* t = dynamic_cast<TrialTibboItem*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace

using TibboModel = TibboFixture;

// Row numbers grow downwards, so a stage begins at row 1, and rows 0, -1, -2 and so on wait above
// the board. The test therefore wants the highest row to be exactly 1 and the lowest below zero,
// or nothing would be left to reveal.
TEST_F(TibboModel, ShippedStageLoadsRevealRowsFromOneDownwards) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    EXPECT_EQ(m->stageNumber, 1);
    const auto stage = m->loadStagetData();
    ASSERT_FALSE(stage.empty());
    // The starting extremes lie outside the expected rows, so the first entry replaces both.
    int highest = -1000, lowest = 1000, rings = 0, tiles = 0;
    for (const auto& e : stage) {
        highest = std::max(highest, static_cast<int>(e.point.y));
        lowest = std::min(lowest, static_cast<int>(e.point.y));
        EXPECT_GE(e.point.x, 0);
        EXPECT_LE(e.point.x, 6);
        EXPECT_EQ(e.colorType, TibboColorAqua);
        if (e.tileType == TibboTileTypeRing) ++rings;
        if (e.tileType == TibboTileTypeTile) {
            ++tiles;
            EXPECT_GT(e.count, 0);
        }
    }
    EXPECT_EQ(highest, 1);
    EXPECT_LT(lowest, 0);
    EXPECT_GT(rings, 0);
    EXPECT_GT(tiles, 0);
}

TEST_F(TibboModel, MalformedStageFilesGiveOneLogLineAndNoCrash) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    const std::string data = TESSRA_TEST_DATA;
    // One damaged file: the number of entries that must still come back and a piece of the text
    // that must be logged.
    struct Case {
        const char* file;
        size_t entries;
        const char* logged;
    } cases[] = {
        {"/bad/no_count.plist", 0, "no \"allBlockCount\""},
        {"/bad/broken.plist", 0, "not a readable property list"},
        {"/bad/missing.plist", 0, "file not found"},
        {"/bad/holes.plist", 2, "does not fit"},
    };
    for (const Case& c : cases) {
        // Without clearing, a message logged for an earlier file could satisfy the search for this
        // one.
        engine::Log::clearCaptured();
        const auto stage = m->loadStageFile(data + c.file);
        EXPECT_EQ(stage.size(), c.entries) << c.file;
        EXPECT_NE(engine::Log::captured().find(c.logged), std::string::npos) << c.file << ": " << engine::Log::captured();
    }
    // The readable entry of the damaged file survives; the broken one reads as zeros.
    const auto stage = m->loadStageFile(data + "/bad/holes.plist");
    // An ASSERT and not an EXPECT, since the lines below index both entries and must not run on a
    // shorter list.
    ASSERT_EQ(stage.size(), 2u);
    EXPECT_EQ(stage[0].count, 4);
    EXPECT_EQ(stage[0].point, engine::Vec2(2, 1));
    EXPECT_EQ(stage[1].count, 0);
    // The log has not been cleared since the loop's last pass, which read the same file, so this
    // text may come from either load. It shows that the message names the broken entry.
    EXPECT_NE(engine::Log::captured().find("block_2"), std::string::npos);
}

TEST_F(TibboModel, StageWithoutCountEndsTheGameAtOnce) {
    // The folder has to be switched before hostGame, because the game reads its stage while it is
    // being set up.
    useStageFolder("bad/asstage");
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    // The flag is set straight away, while the callback comes later: not yet at 1.4 s, but by 1.6
    // s. The further 3 s prove that it does not fire a second time.
    EXPECT_TRUE(TrialTibboManager::getInstance()->isFinished);
    drv.advance(1.4);
    EXPECT_EQ(finishedCalls, 0);
    drv.advance(0.2);
    EXPECT_EQ(finishedCalls, 1);
    drv.advance(3);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(TibboModel, CellsColoursAndStartState) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Cells are 91 apart: x = 47 + 91 * column and y = 842 - 91 * row. Cell (3, 1) gives 47 + 273
    // = 320 and 842 - 91 = 751. The row is subtracted because screen y points up while rows count
    // downwards.
    EXPECT_EQ(m->getTilePoint({0, 0}), engine::Vec2(47, 842));
    EXPECT_EQ(m->getTilePoint({3, 1}), engine::Vec2(320, 751));
    EXPECT_EQ(m->getTilePoint({6, 8}), engine::Vec2(593, 114));
    // Remaining hits and the colour flag expected for them. The bands start at 1, 6, 11, 16, 21
    // and then every ten hits, so 5 and 6 sit on either side of a change and catch an off-by-one
    // at the border.
    struct Row {
        int count, color;
    } rows[] = {{1, 4}, {5, 4}, {6, 32}, {10, 32}, {11, 8}, {16, 64}, {21, 16}, {31, 128}, {41, 256}, {51, 512}, {61, 1024}};
    for (const Row& r : rows) EXPECT_EQ(m->getBlockColorType(r.count), r.color) << r.count;
    EXPECT_EQ(m->getBlockImageName(32), "GlimConnect_tile_yellow.png");
    // 3 is not one of the single colour flags in the table above, so it falls back to the base
    // picture.
    EXPECT_EQ(m->getBlockImageName(3), "GlimConnect_tile_base.png");
    EXPECT_EQ(m->getColor3B(8), engine::Color3B(255, 45, 210));
    EXPECT_EQ(m->getTopPanelColorAnimationVector(16)->getFrames().front(), "GlimConnect_tile_anime_purple_anime_10001.png");
    const auto ring = m->getItemAnimationVector();
    ASSERT_EQ(ring->getFrames().size(), 20u);
    EXPECT_EQ(ring->getFrames().back(), "hall_blue_anime_10020.png");
    EXPECT_FLOAT_EQ(ring->getDelayPerUnit(), 0.05f);

    // Spoils the shared manager first, so that the checks after initializeData prove a real reset
    // and not values left from a fresh start.
    m->ballCount = 7;
    m->isGameOver = m->isFinished = true;
    m->initializeData();
    EXPECT_EQ(m->ballCount, 1);
    EXPECT_FALSE(m->isGameOver || m->isFinished);
    EXPECT_EQ(m->ballStartPoint, engine::Vec2(320, 208));
}

TEST_F(TibboModel, TileHitsChangeColourAndTheLastHitRemovesIt) {
    // Two tiles in the visible row 1 and one in row 0, which is not on the board yet. That is why
    // tilesOf finds two while the hit total is 6 + 1 + 3 = 10.
    auto layer = TrialTibboTileLayer::createWithStage({cell(0, 6, 2, 1), cell(0, 1, 4, 1), cell(0, 3, 1, 0)});
    scene->addChild(layer.get());
    auto tiles = tilesOf(layer.get());
    ASSERT_EQ(tiles.size(), 2u);
    // Shown tiles plus the row still to come.
    EXPECT_EQ(layer->getAllBlockCount(), 10);

    TrialTibboTileBlock* six = tiles[0];
    EXPECT_EQ(six->colorSprite->getImageFile(), "GlimConnect_tile_yellow.png");
    // The hit takes the count from 6 to 5, across a colour band border, so the picture must change
    // along with the number.
    six->contactedBall();
    EXPECT_EQ(six->tileStructure.count, 5);
    EXPECT_EQ(six->numberLabel->getString(), "5");
    EXPECT_EQ(six->colorSprite->getImageFile(), "GlimConnect_tile_aqua.png");

    TrialTibboTileBlock* one = tiles[1];
    // Lets the layer run a frame so that the body is in the physics world. Otherwise the later
    // check for a null world would pass without the hit having removed anything.
    drv.step();
    ASSERT_TRUE(one->getPhysicsBody()->getWorld());
    one->contactedBall();
    EXPECT_EQ(one->tileStructure.count, 0);
    EXPECT_EQ(one->numberLabel->getString(), "0");
    one->contactedBall();  // a late second contact takes nothing more
    EXPECT_EQ(one->tileStructure.count, 0);
    // The body leaves the world within a frame, so balls no longer collide, while the tile itself
    // stays a child until its removal finishes within the next 0.7 s.
    drv.step();
    EXPECT_EQ(one->getPhysicsBody()->getWorld(), nullptr);
    // Not cleared while the unrevealed row still holds hits.
    EXPECT_EQ(layer->getAllBlockCount(), 8);
    drv.advance(0.7);
    EXPECT_EQ(tilesOf(layer.get()).size(), 1u);
}

TEST_F(TibboModel, RowStepRevealsTheNextRowAndMovesEverythingDown) {
    auto layer = TrialTibboTileLayer::createWithStage(
        {cell(0, 2, 1, 1), cell(1, 0, 5, 1), cell(0, 4, 2, 0), cell(0, 9, 6, -1)});
    int movedDown = 0;
    layer->movedDownCallback = [&] { ++movedDown; };
    scene->addChild(layer.get());
    EXPECT_EQ(layer->rowCursor, 0);
    // 2 + 4 + 9 hits over three rows; the ring has count 0 and adds nothing.
    EXPECT_EQ(layer->getAllBlockCount(), 15);

    layer->downAllBlock();
    // The cursor names the next row to reveal. Row 0 has just been used, so the cursor goes to -1,
    // where the tile with 9 hits waits.
    EXPECT_EQ(layer->rowCursor, -1);
    auto tiles = tilesOf(layer.get());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1]->tileStructure.point, engine::Vec2(2, 0));  // shown in the top row first
    drv.advance(0.25);
    EXPECT_EQ(tiles[0]->tileStructure.point.y, 2);
    EXPECT_EQ(tiles[1]->tileStructure.point.y, 1);
    EXPECT_EQ(ringsOf(layer.get())[0]->cell, engine::Vec2(5, 2));
    drv.advance(0.3);
    const TrialTibboManager* m = TrialTibboManager::getInstance();
    EXPECT_EQ(tiles[0]->getPosition(), TrialTibboManager::getInstance()->getTilePoint({1, 2}));
    // The tiles are in place, but the step is not reported yet. A listener may rely on the
    // movement being over when it is called.
    EXPECT_EQ(movedDown, 0);
    drv.advance(0.15);
    EXPECT_EQ(movedDown, 1);
    EXPECT_FALSE(m->isGameOver);
}

TEST_F(TibboModel, TileEnteringTheBottomRowEndsTheGameAndRingsThereFadeOut) {
    // An empty stage, so the only objects on the board are the two added by hand below, at the
    // rows the test needs.
    auto layer = TrialTibboTileLayer::createWithStage({});
    int finished = 0;
    layer->finishedCallback = [&] { ++finished; };
    scene->addChild(layer.get());
    auto tile = TrialTibboTileBlock::create(cell(0, 3, 2, 7));
    // Connected by hand because this tile is added directly to the layer. The raw pointer is
    // deliberate: the layer holds the tile, so an owning capture would make a cycle in which
    // neither is freed.
    tile->gameOverCallback = [l = layer.get()] { l->gameOverFunction(); };
    layer->addChild(tile.get());
    auto ring = TrialTibboItem::create({4, 8});
    layer->addChild(ring.get());
    drv.step();

    // The tile goes from row 7 to row 8, which ends the game. The ring already in row 8 does not
    // move to row 9 but loses its body and fades.
    layer->downAllBlock();
    drv.advance(0.2);
    TrialTibboManager* m = TrialTibboManager::getInstance();
    EXPECT_TRUE(m->isGameOver);
    EXPECT_EQ(tile->tileStructure.point.y, 8);
    EXPECT_EQ(ring->cell.y, 8);  // stays, fading
    EXPECT_EQ(ring->getPhysicsBody()->getWorld(), nullptr);
    drv.advance(0.35);
    EXPECT_EQ(finished, 0);
    // This brings the time since the row step to 0.65 s. The callback has come once and the ring
    // is fully transparent, yet it is still a child; it is only detached during the following
    // second.
    drv.advance(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_TRUE(ring->getParent());
    drv.advance(1.0);
    EXPECT_FALSE(ring->getParent());
    // A second tile reaching the line changes nothing.
    layer->gameOverFunction();
    drv.advance(1.0);
    EXPECT_EQ(finished, 1);
}

// Steps balls frame by frame and checks their own handling of floor, walls and top line, then
// calls bound directly for the bounces that a contact would order.
TEST_F(TibboModel, BallFliesBouncesAndReturnsAfterItsFirstTenFrames) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto balls = TrialTibboBallLayer::create();
    scene->addChild(balls.get());
    // Launched along the floor: not taken as returned during the first 10 frames.
    auto flat = TrialTibboBall::create(0.f);
    flat->setPosition(m->ballStartPoint);
    std::vector<float> landed;
    flat->floorCallback = [&](float x) { landed.push_back(x); };
    balls->addChild(flat.get());
    // Angle 0 keeps the ball at floor height, so it would count as landed from the start if the
    // first 10 frames were not exempt.
    for (int i = 0; i < 10; ++i) drv.step();
    EXPECT_TRUE(landed.empty());
    drv.step();
    ASSERT_EQ(landed.size(), 1u);
    // Frame 11 is the first that may report a landing. At 20 per frame the ball is then at 320 +
    // 220 = 540, still short of the wall limit of 615, so no reflection disturbs the number.
    EXPECT_FLOAT_EQ(landed[0], 320 + 11 * 20);

    // Side wall and top line reflect.
    auto up = TrialTibboBall::create(1.2f);
    // Only 3 away from the limit 640 - 25 = 615, while 20 * cos(1.2) is about 7.2, so a single
    // frame crosses it. The ball is put exactly on the limit and its x speed is turned round.
    up->setPosition(612, 300);
    balls->addChild(up.get());
    drv.step();
    EXPECT_FLOAT_EQ(up->getPositionX(), 640 - 25);
    EXPECT_LT(up->velocity.x, 0);
    // Same idea at the top: the limit is 1136 - 240 - 15 = 881, and a rise of about 18.6 from 870
    // passes it.
    up->setPosition(300, 870);
    drv.step();
    EXPECT_FLOAT_EQ(up->getPositionY(), 1136 - 240 - 15);
    EXPECT_LT(up->velocity.y, 0);

    // Table of bounce orders.
    struct Bounce {
        // A contact order, the velocity before it and the one expected after. An order sets the
        // sign of one component and leaves the other alone. The rows in which Up and Right change
        // nothing show that it is not a plain flip, so repeating such an order cannot send the
        // ball back into the tile.
        int order;
        engine::Vec2 before, after;
    } table[] = {
        {TibboContactUp, {3, -4}, {3, 4}},   {TibboContactUp, {3, 4}, {3, 4}},
        {TibboContactDown, {3, 4}, {3, -4}}, {TibboContactLeft, {3, 4}, {-3, 4}},
        {TibboContactRight, {-3, 4}, {3, 4}}, {TibboContactRight, {3, 4}, {3, 4}},
    };
    for (const Bounce& b : table) {
        up->velocity = b.before;
        up->bound(b.order);
        EXPECT_EQ(up->velocity, b.after) << b.order;
    }
}

TEST_F(TibboModel, FirstBallBackFixesTheNextStartPoint) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto balls = TrialTibboBallLayer::create();
    int allBack = 0;
    balls->allBackCallback = [&] { ++allBack; };
    scene->addChild(balls.get());
    m->ballCount = 2;
    // Set by hand in place of a real shot; the layer compares the number of returned balls with
    // this to know when the turn is over.
    balls->shotBallCount = 2;
    // 5 is too close to the wall, so the start point is held at 25. The second ball at 400 must
    // not move it, and only that last return fires the callback and copies 25 into ballStartPoint.
    balls->reachedBottomPoint(5);
    EXPECT_FLOAT_EQ(m->nextStartX, 25);
    EXPECT_EQ(allBack, 0);
    balls->reachedBottomPoint(400);
    EXPECT_FLOAT_EQ(m->nextStartX, 25);
    EXPECT_EQ(allBack, 1);
    EXPECT_FLOAT_EQ(m->ballStartPoint.x, 25);
    EXPECT_EQ(balls->nextBallSprite->getPosition(), engine::Vec2(25, 208));

    // The count label: 20 left of x, 30 above the floor, pulled in near the edges, hidden at 0.
    struct Place {
        // Ball count and ball x passed in, then the label position and visibility expected. For x
        // = 320 the label goes to 320 - 20 = 300 and 208 + 30 = 238; for x = 25 the plain result 5
        // is raised to 40.
        int n;
        float x;
        engine::Vec2 at;
        bool shown;
    } places[] = {{3, 320, {300, 238}, true}, {1, 25, {40, 238}, true}, {2, 615, {600, 238}, true}, {0, 320, {300, 238}, false}};
    for (const Place& p : places) {
        balls->updateBallCount(p.n, p.x);
        EXPECT_EQ(balls->ballCountLabel->getPosition(), p.at) << p.x;
        EXPECT_EQ(balls->ballCountLabel->isVisible(), p.shown) << p.n;
    }
    EXPECT_EQ(balls->ballCountLabel->getString(), "\u2716\uFE0F0");
}
