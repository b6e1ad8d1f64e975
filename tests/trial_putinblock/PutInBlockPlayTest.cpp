// The block-fit screen driven by touches: the drop rule on the shipped board, pieces
// dragged from the tray to their stored solution, taps and refused drops sending pieces
// home, and the clear sequence ending in one finished call.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "putinblock/PutInBlocLayer.h"
#include "putinblock/PutInBlockBlock.h"
#include "putinblock/PutInBlockBlockLayer.h"
#include "putinblock/PutInBlockManager.h"
#include "putinblock/PutInBlockStage.h"
#include "putinblock/PutInBlockStageTile.h"
#include "putinblock/PutInBlockTouchPanel.h"
#include "support/GameTestEnvironment.h"
#include "GameManager.h"
#include "TrialGameLayers.h"
#include "TrialManager.h"
#include "TrialScene.h"

using engine::Vec2;

namespace {

// These tests play the block-fit game through simulated touches and then read the shared
// PutInBlockManager to see what changed. The fixture starts a stage either alone or in the hub,
// and its helpers turn a board cell into the finger position that drops a piece there. From there
// control runs from touch to held piece to the stage's drop check, which marks cells in the
// manager and reports a landing. Pieces are matched to the stage's patterns by index, so child
// order in the block layer matters. Time moves only when the headless driver is stepped.
PutInBlockManager* model() { return PutInBlockManager::getInstance(); }

// Piece cells count y upwards while board rows count downwards, so the y offset is subtracted.
// With the anchor tile (0,0) on board cell (0,5), a piece tile (1,1) comes out as board cell
// (1,4). The result keeps the order of blockTiles.
std::vector<Vec2> boardCellsOf(const PutInBlockBlock* b, const Vec2& anchorCell) {
    std::vector<Vec2> out;
    const Vec2 a = b->blockTiles.front();
    for (const Vec2& c : b->blockTiles) out.emplace_back(anchorCell.x + c.x - a.x, anchorCell.y - (c.y - a.y));
    return out;
}

// Picks children by name, because the layer may hold other nodes besides the player's pieces.
// Child order is kept, and callers depend on it to pair piece i with pattern i.
std::vector<PutInBlockBlock*> playerPieces(PutInBlockBlockLayer* layer) {
    std::vector<PutInBlockBlock*> out;
    for (const auto& child : layer->getChildren())
        if (child->getName() == model()->blockName) out.push_back(dynamic_cast<PutInBlockBlock*>(child.get()));
    return out;
}

// Tests tile by tile instead of using one bounding box, so the empty notch of an L-shaped piece
// does not count as a hit.
bool onPiece(const PutInBlockBlock* b, const Vec2& p) {
    for (const Vec2& c : b->blockTiles)
        if (b->getTileRect(c).containsPoint(p)) return true;
    return false;
}

// Where a finger must let go for the held piece's anchor cell to sit on the centre of
// board cell `cell` (the inverse of the drag offset and the drop probe).
Vec2 releasePointFor(const PutInBlockBlock* b, const Vec2& cell) {
    const engine::Size s = model()->stageTileSize;
    const int type = b->massStructure.blockType, ratio = b->massStructure.ratio;
    const Vec2 a = b->blockTiles.front();
    // A held piece is drawn 130 above the finger, plus an offset for its type and rotation. Both
    // are taken away here, along with the distance from the piece's origin to the centre of its
    // anchor tile, which for tile (0,0) is half a tile each way. The piece's present position
    // plays no part, so the result is the same before and during a drag.
    return model()->getPanelPoint(cell) - model()->stageBlockSetDiffPoint(ratio) -
           Vec2((a.x + 0.5f) * s.width, (a.y + 0.5f) * s.height) - model()->diffBlockTouchPoint(type, ratio) -
           Vec2(0, 130);
}

class PutInBlockPlayTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::GameTestEnvironment::setUp("putinblock-play"); }
    void TearDown() override { testsupport::GameTestEnvironment::tearDown(dir_); }

    // The game on stage n, running alone in a scene.
    void startGame(int n) {
        // Creating the layer moves on to the following stage, so the number is set one back: 2 to
        // play stage 3, and 10 to wrap round to stage 1. The assertion at the end of this helper
        // confirms it.
        model()->stageNumber = n == 1 ? 10 : n - 1;
        auto scene = engine::Scene::create();
        // The hub's light background, so screenshots look as they do in the hub.
        auto bg = engine::Sprite::create("bg_lightgray.png");
        ASSERT_TRUE(bg);
        bg->setPosition(320, 568);
        bg->setScale(64, 113.6f);
        scene->addChild(bg.get());
        layer_ = PutInBlocLayer::create();
        ASSERT_TRUE(layer_);
        layer_->setFinishedCallback([this] { ++finished_; });
        scene->addChild(layer_.get());
        engine::Director::getInstance()->runWithScene(scene.get());
        drv_.step();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(model()->stageNumber, n);
    }

    // The game on stage n inside the trial hub, pushed over a plain screen.
    TrialScene* startInHub(int n) {
        // Same one-back rule as in startGame, and it must be set before the hub scene builds its
        // game layer.
        model()->stageNumber = n == 1 ? 10 : n - 1;
        // Type 2 makes the hub host the block-fit layer. It has to be chosen before createScene.
        GameManager::getInstance()->gameData.trialGameType = 2;
        TrialManager::getInstance()->nextStageCount = 0;
        base_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(base_.get());
        auto hub = TrialScene::createScene();
        if (!hub) return nullptr;
        engine::Director::getInstance()->pushScene(hub.get());
        drv_.step();
        // The scene made by createScene is a plain container, so the TrialScene is looked up among
        // its children.
        TrialScene* trial = nullptr;
        for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<TrialScene*>(child.get())) trial = t;
        if (!trial) return nullptr;
        layer_ = dynamic_cast<PutInBlocLayer*>(trial->gameLayer);
        // Null tells the caller that the hub came up without the expected game. The finished_
        // counter is not wired on this path; hub tests look at the hub's buttons instead.
        return layer_ ? trial : nullptr;
    }

    // A point on the piece that no piece before it in child order covers (the touch
    // picks the first piece hit); fails the test when the tray hides the piece.
    Vec2 grabPoint(PutInBlockBlock* piece) {
        const auto pieces = playerPieces(layer_->getBlockLayer());
        for (const Vec2& c : piece->blockTiles) {
            const engine::Rect r = piece->getTileRect(c);
            // Tries 25 points per tile, with the centre first and the points near the edges last,
            // so a partly covered tile can still give a usable grab point.
            for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
                for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
                    const Vec2 p(r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy);
                    bool hidden = false;
                    for (PutInBlockBlock* other : pieces) {
                        // Pieces later in child order lose the touch to this one, so only the
                        // earlier ones can hide it and the scan stops here.
                        if (other == piece) break;
                        hidden = hidden || onPiece(other, p);
                    }
                    if (!hidden) return p;
                }
            }
        }
        ADD_FAILURE() << "piece of type " << piece->massStructure.blockType << " cannot be grabbed in the tray";
        // ADD_FAILURE does not leave the function, so some point must still be returned.
        return piece->getPosition();
    }

    // Steps the driver after each touch event, so that the game gets a frame to react before the
    // next one. The halfway move makes it a slide instead of a single jump.
    void drag(const Vec2& from, const Vec2& to) {
        drv_.touchBegan(from);
        drv_.step();
        drv_.touchMoved((from + to) * 0.5f);
        drv_.step();
        drv_.touchMoved(to);
        drv_.step();
        drv_.touchEnded(to);
        drv_.step();
    }

    // Drags the piece of the i-th stage entry from the tray onto its stored anchor.
    void dropOnAnchor(PutInBlockBlock* piece, const Vec2& anchor) {
        const Vec2 from = grabPoint(piece);
        drv_.touchBegan(from);
        drv_.step();
        // Checks that the touch picked up the intended piece. Without this, a drop of the wrong
        // piece would show up later as a puzzling placement failure.
        ASSERT_EQ(layer_->getBlockLayer()->getSelectedBlock(), piece);
        drv_.touchMoved(releasePointFor(piece, anchor));
        drv_.step();
        drv_.touchEnded(releasePointFor(piece, anchor));
        drv_.step();
    }

    // Path handed out by the environment's setUp and given back to tearDown.
    std::string dir_;
    engine::HeadlessDriver drv_;
    // Holds the plain screen that lies under the pushed hub scene.
    engine::RefPtr<engine::Scene> base_;
    // Shared by both ways of starting a game. The reference keeps the layer available for checks
    // after the clear sequence has emptied its sublayers.
    engine::RefPtr<PutInBlocLayer> layer_;
    // Counts finished calls instead of setting a flag, so a second call would be noticed.
    int finished_ = 0;
};

}  // namespace

TEST_F(PutInBlockPlayTest, BoardIsTheShippedSixBySixWithFixedCellsFilled) {
    startGame(3);
    EXPECT_EQ(model()->stageWidthCount, 6);
    EXPECT_EQ(model()->stageHeightCount, 6);
    ASSERT_EQ(model()->tileStructures.size(), 36u);
    int tiles = 0;
    // The comma expression counts the tile and then returns false, which lets the enumeration go
    // on to the next child.
    layer_->getStage()->enumerateChildren(model()->stageTileName, [&](engine::Node*) { return ++tiles, false; });
    EXPECT_EQ(tiles, 36);
    // Despite the name, blankPoints lists the cells that start filled: a tile is expected to be
    // empty exactly when its point is not in this set.
    std::set<std::pair<float, float>> blanks;
    for (const Vec2& b : model()->blankPoints) blanks.emplace(b.x, b.y);
    for (const auto& t : model()->tileStructures)
        EXPECT_EQ(t.isEmpty, blanks.count({t.point.x, t.point.y}) == 0) << t.point.x << "," << t.point.y;
    EXPECT_EQ(playerPieces(layer_->getBlockLayer()).size(), model()->blockPatterns.size());
}

TEST_F(PutInBlockPlayTest, DropRuleFitsOverlapsOffBoardAndPrefilled) {
    startGame(1);
    PutInBlockStage* stage = layer_->getStage();
    PutInBlockBlockLayer* pieces = layer_->getBlockLayer();
    const engine::Size s = model()->stageTileSize;
    // Rows are column, row with row 0 at the top. The square on (0,5) also covers (1,4), which is
    // why filling that cell blocks it. On (5,5) it would need column 6, and the type 3 piece on
    // (2,0) would reach above row 0.
    struct Case {
        const char* what;
        int type, ratio;
        Vec2 anchor;             // board cell under the anchor's centre
        std::vector<Vec2> full;  // cells filled before the drop
        bool fits;
    } cases[] = {
        {"square fits", 5, 0, {0, 5}, {}, true},
        {"type 2 at 90", 2, 90, {2, 3}, {}, true},
        {"L at 180", 6, 180, {3, 2}, {}, true},
        {"T at 270", 7, 270, {3, 1}, {}, true},
        {"other cell on a filled cell", 5, 0, {0, 5}, {{1, 4}}, false},
        {"anchor on a filled cell", 5, 0, {0, 5}, {{0, 5}}, false},
        {"partly off the board", 5, 0, {5, 5}, {}, false},
        {"over the top edge", 3, 0, {2, 0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the stage's own fixed cells too, so each case sees only the cells it fills
        // itself.
        for (auto& t : model()->tileStructures) t.isEmpty = true;
        for (const Vec2& f : c.full) model()->postTile(f);
        PutInBlockBlockMassStructure mass{0, c.type, Vec2(20, 20), c.ratio};
        auto piece = PutInBlockBlock::create(mass);
        ASSERT_TRUE(piece);
        pieces->addChild(piece.get());
        // The piece is put in its selected state before it is placed, because the position below
        // is worked out with the stage tile size and not the tray scale.
        piece->setBlockSelectedStaus(true);
        const Vec2 a = piece->blockTiles.front();
        // Puts the anchor's centre 9 right of and 9 below the cell's centre. That is well inside
        // the cell, so the drop must still resolve to the same cell.
        piece->setPosition(model()->getPanelPoint(c.anchor) - model()->stageBlockSetDiffPoint(c.ratio) -
                           Vec2((a.x + 0.5f) * s.width, (a.y + 0.5f) * s.height) + Vec2(9, -9));  // a little off centre
        std::vector<PutInBlockSetBlockStructure> landings;
        // Collects landings in a list so that both a missing and a repeated report are caught. It
        // is set anew in each case because it refers to that case's local list.
        stage->landingCallback = [&](const PutInBlockSetBlockStructure& l) { landings.push_back(l); };
        // This call does more than answer: when the piece fits, it also marks the cells as filled
        // and reports the landing. The checks that follow cover all three effects.
        EXPECT_EQ(stage->checkAblePutBlock(piece.get()), c.fits);
        int filled = 0;
        for (const auto& t : model()->tileStructures) filled += !t.isEmpty;
        if (!c.fits) {
            EXPECT_TRUE(landings.empty());
            // With (1,4) filled beforehand, the square's anchor cell (0,5) is free, yet the count
            // must stay at 1. The whole piece has to be checked before any cell is marked.
            EXPECT_EQ(filled, static_cast<int>(c.full.size())) << "a refused drop marks nothing";
            piece->removeFromParent();
            continue;
        }
        ASSERT_EQ(landings.size(), 1u);
        const auto cells = boardCellsOf(piece.get(), c.anchor);
        // The fitting cases start from an empty board, so the filled count must equal the piece's
        // own cell count, with no extra cell marked.
        EXPECT_EQ(filled, static_cast<int>(cells.size()));
        for (const Vec2& cell : cells) EXPECT_FALSE(model()->isAblePutBlock(cell)) << cell.x << "," << cell.y;
        EXPECT_EQ(landings[0].stagePoint, c.anchor);
        // Landed, every cell of the picture sits on its board cell (the picture turns
        // clockwise about its lower-left corner), off by the small alignment only.
        piece->setBlockStageStatus(landings[0]);
        // Unrotated cells of the type. Index i must mean the same tile here, in blockTiles and in
        // cells, or the comparison below would mix up tiles.
        const auto& base = PutInBlockManager::getBlockTileRatio0(c.type);
        for (size_t i = 0; i < base.size(); ++i) {
            // Centre of a tile in the unrotated picture: (0,0) gives (60,60) and (1,0) gives
            // (120,60). The conversion to world space then applies the piece's own rotation, scale
            // and position.
            const Vec2 inPicture(60 + 60 * base[i].x, 60 + 60 * base[i].y);
            const Vec2 drawn = piece->convertToWorldSpace(inPicture);
            const Vec2 want = model()->getPanelPoint(cells[i]);
            EXPECT_LT(std::abs(drawn.x - want.x), 4.f) << i;
            EXPECT_LT(std::abs(drawn.y - want.y), 4.f) << i;
            // ... and the hit squares agree with the picture.
            EXPECT_TRUE(piece->getTileRect(piece->blockTiles[i]).containsPoint(want)) << i;
        }
        piece->removeFromParent();
    }
}

TEST_F(PutInBlockPlayTest, LastPieceFillsTheBoardBeforeItLands) {
    startGame(2);
    PutInBlockStage* stage = layer_->getStage();
    std::vector<std::string> calls;
    // Both callbacks write to one list, so the test sees their order and not just that they ran.
    stage->fullBoardCallback = [&] { calls.push_back("full"); };
    stage->landingCallback = [&](const PutInBlockSetBlockStructure&) { calls.push_back("landing"); };
    // Everything but one single cell filled; drop a one-cell piece there.
    for (auto& t : model()->tileStructures) t.isEmpty = t.point == Vec2(4, 2);
    // Type 1 with rotation 0 has a single tile, so half a tile is the whole distance from its
    // origin to its anchor's centre.
    auto piece = PutInBlockBlock::create(PutInBlockBlockMassStructure{0, 1, Vec2(), 0});
    piece->setBlockSelectedStaus(true);
    const engine::Size s = model()->stageTileSize;
    piece->setPosition(model()->getPanelPoint(Vec2(4, 2)) - model()->stageBlockSetDiffPoint(0) -
                       Vec2(s.width / 2, s.height / 2));
    EXPECT_TRUE(stage->checkAblePutBlock(piece.get()));
    // The full-board signal comes from inside the drop check, ahead of the landing. Code handling
    // it must not assume that the last piece has already been set on the stage.
    EXPECT_EQ(calls, (std::vector<std::string>{"full", "landing"}));
    EXPECT_TRUE(model()->checkClear());
}

TEST_F(PutInBlockPlayTest, TapsAndRefusedDropsSendPiecesHomeAndFreeTheirCells) {
    startGame(4);
    PutInBlockBlockLayer* pieces = layer_->getBlockLayer();
    PutInBlockBlock* piece = playerPieces(pieces).front();
    // Front piece and front pattern belong together by index, so pattern.point is the stored
    // anchor for this piece.
    const PutInBlockBlockPattern pattern = model()->blockPatterns.front();
    // Taken before any touch, as the tray position that later returns are compared with exactly.
    const Vec2 home = piece->getPosition();
    EXPECT_FLOAT_EQ(piece->getScale(), model()->baseTileScale);

    dropOnAnchor(piece, pattern.point);
    ASSERT_TRUE(piece->isSetStage);
    const auto cells = boardCellsOf(piece, pattern.point);
    for (const Vec2& c : cells) EXPECT_FALSE(model()->isAblePutBlock(c));
    EXPECT_FLOAT_EQ(piece->getScale(), model()->stageTileScale);
    // The held marker must drop back to 0 on release, whether or not the piece was placed.
    EXPECT_EQ(model()->isTouchBlock, 0);

    // A tap on the placed piece: home at tray scale, its cells free again.
    const Vec2 onBoard = piece->getTileRect(piece->blockTiles.front()).origin + Vec2(20, 20);
    drv_.tap(onBoard);
    drv_.step();
    EXPECT_FALSE(piece->isSetStage);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_FLOAT_EQ(piece->getScale(), model()->baseTileScale);
    // The manager's cells must be released along with the picture; otherwise the piece could not
    // be put back in the same place later in this test.
    for (const Vec2& c : cells) EXPECT_TRUE(model()->isAblePutBlock(c));

    // A drop with the piece far below the board: refused, back home.
    drag(grabPoint(piece), Vec2(320, 40));
    EXPECT_FALSE(piece->isSetStage);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_EQ(layer_->getBlockLayer()->getSelectedBlock(), nullptr);

    // A touch that starts on empty space picks the piece up when it slides onto it.
    const Vec2 grab = grabPoint(piece);
    // A spot near the top right corner, away from the tray. The marker staying 0 proves that
    // nothing was picked up by the press itself.
    drv_.touchBegan(Vec2(620, 1100));
    drv_.step();
    EXPECT_EQ(model()->isTouchBlock, 0);
    drv_.touchMoved(grab);
    drv_.step();
    EXPECT_EQ(pieces->getSelectedBlock(), piece);
    EXPECT_EQ(model()->isTouchBlock, 1);
    drv_.touchMoved(releasePointFor(piece, pattern.point));
    // Sent without a step after the move, so the drop has to use the position set by the touch
    // events, not wait for a frame.
    drv_.touchEnded(releasePointFor(piece, pattern.point));
    drv_.step();
    EXPECT_TRUE(piece->isSetStage);
    for (const Vec2& c : cells) EXPECT_FALSE(model()->isAblePutBlock(c));
}

// Adds a stage number parameter to the same fixture, so each stage is reported as a test of its
// own.
class PutInBlockStagePlayTest : public PutInBlockPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(PutInBlockStagePlayTest, EveryPieceDraggedToItsAnchorClearsTheStageOnce) {
    const int n = GetParam();
    startGame(n);
    const auto patterns = model()->blockPatterns;
    // These are plain pointers that own nothing. The clear sequence ends with the block layer
    // empty, so the pieces may be used only until the clock is advanced past it.
    const auto pieces = playerPieces(layer_->getBlockLayer());
    ASSERT_EQ(pieces.size(), patterns.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // Asked before every drop, so a stage that counts as clear too early fails at the piece
        // where it happens.
        EXPECT_FALSE(model()->checkClear());
        dropOnAnchor(pieces[i], patterns[i].point);
        ASSERT_TRUE(pieces[i]->isSetStage);
        EXPECT_EQ(pieces[i]->setBlockStructure.stagePoint, patterns[i].point);
        // One picture is enough, so only stage 1 stops here. The stage needs at least three pieces
        // for this: with three, i is 1 and the next piece is 2.
        if (n == 1 && i == pieces.size() / 2) {
            // Mid-play: half the pieces on the board, the next one held above it.
            PutInBlockBlock* next = pieces[i + 1];
            drv_.touchBegan(grabPoint(next));
            drv_.step();
            drv_.touchMoved(Vec2(320, 380));
            drv_.advance(0.5);  // let the flips finish
            testsupport::GameTestEnvironment::shoot("putinblock_midplay.png");
            drv_.touchEnded(Vec2(320, 40));  // refused: back to the tray
            drv_.step();
            // The held piece must be back in the tray, because the next pass of the loop drags it
            // again.
            ASSERT_FALSE(next->isSetStage);
        }
    }
    EXPECT_TRUE(model()->checkClear());
    // Input is shut off as soon as the board is full, before the ending animation has run.
    EXPECT_FALSE(layer_->getTouchPanel()->isTouchListening());

    // Touches after the clear change nothing.
    const Vec2 placed = pieces[0]->getTileRect(pieces[0]->blockTiles.front()).origin + Vec2(10, 10);
    drv_.tap(placed);
    EXPECT_TRUE(pieces[0]->isSetStage);
    EXPECT_EQ(model()->isTouchBlock, 0);

    // The two advances bracket the finished call: not yet after 2.4 seconds, done after 2.6.
    drv_.advance(2.4);
    EXPECT_EQ(finished_, 0);
    drv_.advance(0.2);
    EXPECT_EQ(finished_, 1);
    // Pieces, fixed cells and board cells are gone.
    EXPECT_EQ(layer_->getBlockLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(layer_->getStage()->getChildrenCount(), 0u);
    // Runs on well past the ending to show that the call does not repeat.
    drv_.advance(3.0);
    EXPECT_EQ(finished_, 1);
}

// Every shipped stage's tray, as the player first sees it (with the modes that move the tray
// up and those that do not): each piece wholly on the screen, no two pieces overlapping.
TEST_F(PutInBlockPlayTest, EveryShippedTrayFitsTheScreenWithoutOverlaps) {
    for (int mode : {0, static_cast<int>(Enums::Easy)}) {
        // Set before startGame, since the tray is laid out while the layer is being created.
        GameManager::getInstance()->difficultyMode = static_cast<Enums::DifficultyMode>(mode);
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " stage " + std::to_string(n));
            startGame(n);
            const auto pieces = playerPieces(layer_->getBlockLayer());
            ASSERT_FALSE(pieces.empty());
            std::vector<std::vector<engine::Rect>> cells;
            for (PutInBlockBlock* p : pieces) {
                cells.emplace_back();
                for (const Vec2& c : p->blockTiles) {
                    const engine::Rect r = p->getTileRect(c);
                    EXPECT_GE(r.getMinX(), 0.f) << "type " << p->massStructure.blockType;
                    EXPECT_LE(r.getMaxX(), 640.f) << "type " << p->massStructure.blockType;
                    // Left, right and bottom edges are checked, against a screen 640 wide.
                    EXPECT_GE(r.getMinY(), 0.f) << "type " << p->massStructure.blockType;
                    cells.back().push_back(r);
                }
            }
            // Starting b at a + 1 compares each pair of pieces once and never a piece with itself.
            for (size_t a = 0; a < cells.size(); ++a)
                for (size_t b = a + 1; b < cells.size(); ++b)
                    for (const engine::Rect& ra : cells[a])
                        for (const engine::Rect& rb : cells[b]) {
                            // Shared width is the smaller right edge minus the larger left edge:
                            // spans 0 to 60 and 50 to 110 share 10, and a gap gives a negative
                            // number. Tiles overlap only if width and height are both positive,
                            // and the 0.5 margin forgives rounding where edges touch.
                            const float w = std::min(ra.getMaxX(), rb.getMaxX()) - std::max(ra.getMinX(), rb.getMinX());
                            const float h = std::min(ra.getMaxY(), rb.getMaxY()) - std::max(ra.getMinY(), rb.getMinY());
                            EXPECT_FALSE(w > 0.5f && h > 0.5f) << "tray pieces " << a << " and " << b << " overlap";
                        }
            if (mode == 0 && n == 4) testsupport::GameTestEnvironment::shoot("putinblock_tray.png");
            // Drops the director with its running scene, so that the next startGame can call
            // runWithScene on a fresh one. The screenshot has to be taken before this.
            engine::Director::destroyInstance();
        }
    }
}

// Range leaves out its upper end, so this covers stages 1 to 10.
INSTANTIATE_TEST_SUITE_P(Stages, PutInBlockStagePlayTest, ::testing::Range(1, 11));

TEST_F(PutInBlockPlayTest, PlayedInTheHubTheClearBringsTheResultOffer) {
    TrialScene* hub = startInHub(5);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getChildByTag(100002), layer_.get());
    EXPECT_EQ(layer_->getPosition(), Vec2(0, 0));
    const auto patterns = model()->blockPatterns;
    const auto pieces = playerPieces(layer_->getBlockLayer());
    ASSERT_EQ(pieces.size(), patterns.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        dropOnAnchor(pieces[i], patterns[i].point);
        ASSERT_TRUE(pieces[i]->isSetStage) << i;
        // Taken with the third piece just placed, after half a second for its animation.
        if (i == 2) {
            drv_.advance(0.5);
            testsupport::GameTestEnvironment::shoot("putinblock_hub_midplay.png");
        }
    }
    // Filling the board alone must not bring up the offer; the hub waits for the layer's finished
    // call.
    EXPECT_EQ(hub->nextButton, nullptr);
    // Just beyond the 2.4 to 2.6 second window in which the layer finishes.
    drv_.advance(2.6);
    EXPECT_NE(hub->nextButton, nullptr);
    EXPECT_NE(hub->storeButton, nullptr);
}

// Uses no fixture, so the environment is set up and torn down by hand around the node.
TEST(PutInBlockHostingTest, HubFactoryMakesTheLayerWithItsFinishedCallback) {
    const std::string dir = testsupport::GameTestEnvironment::setUp("putinblock-host");
    int calls = 0;
    engine::RefPtr<engine::Node> node = TrialGameLayers::create(2, [&] { ++calls; });
    auto* layer = dynamic_cast<PutInBlocLayer*>(node.get());
    ASSERT_NE(layer, nullptr);
    // Calling an empty std::function would throw, so the callback is checked first.
    ASSERT_TRUE(layer->finishedCallback);
    layer->finishedCallback();
    EXPECT_EQ(calls, 1);
    // Releases the layer while the environment it was made in still exists.
    node.reset();
    testsupport::GameTestEnvironment::tearDown(dir);
}
