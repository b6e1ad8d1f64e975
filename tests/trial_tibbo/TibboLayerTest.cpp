// The playable screen of the turn-based ball game: aiming, the contact rule, the
// turn cycle with rings, and whole games driven by drag touches on the virtual clock.
#include <cmath>

#include "TibboFixture.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "GameManager.h"
#include "TrialGameLayers.h"
#include "TrialScene.h"
#include "tibbo/TibboEnums.h"
#include "tibbo/TrialTibboBall.h"
#include "tibbo/TrialTibboBallLayer.h"
#include "tibbo/TrialTibboItem.h"
#include "tibbo/TrialTibboItemBall.h"
#include "tibbo/TrialTibboTileBlock.h"
#include "tibbo/TrialTibboTileLayer.h"
#include "tibbo/TrialTibboTouchPanel.h"

namespace {

// These tests drive the turn-based ball game both from outside, with drag touches on a virtual
// clock, and from inside, by calling the aim and contact methods directly. A drag sets the aim,
// its release fires the balls, and aiming stays closed until the turn is over and the rows have
// moved. Ball count, landing state and the finished flag live in the shared TrialTibboManager,
// while the layer holds the aim. Loops that wait for the game have a step limit, so a stuck turn
// fails instead of hanging.
constexpr float kPi = 3.14159265f;

// Looks at direct children only. Since dynamic_cast also accepts subclasses, asking for a base
// type such as Sprite counts balls and other sprites together.
template <class T>
int countOf(engine::Node* parent) {
    int n = 0;
    for (const auto& c : parent->getChildren())
        if (dynamic_cast<T*>(c.get())) ++n;
    return n;
}

// One drag: press, move through the points, release at the last.
void drag(engine::HeadlessDriver& drv, engine::Vec2 from, engine::Vec2 to, int steps = 4) {
    drv.touchBegan(from);
    drv.step();
    for (int i = 1; i <= steps; ++i) {
        // Even fractions of the way: with 4 steps, a drag from y 700 to 600 passes 675, 650, 625
        // and ends on 600. The last move is already at the release point, so releasing does not
        // change the aim.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        drv.touchMoved(from + (to - from) * t);
        drv.step();
    }
    drv.touchEnded(to);
    drv.step();
}

}  // namespace

using TibboLayer = TibboFixture;

TEST_F(TibboLayer, ScreenIsBuiltInItsDrawingOrder) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    // The levels stack the tiles (5) under the balls (7), then the touch layer (8), with the node
    // tagged 102 on top (9).
    EXPECT_EQ(layer->ballLayer->getLocalZOrder(), 7);
    EXPECT_EQ(layer->tileLayer->getLocalZOrder(), 5);
    EXPECT_EQ(layer->touchLayer->getLocalZOrder(), 8);
    ASSERT_EQ(layer->targetDots.size(), 16u);
    EXPECT_FALSE(layer->targetDots[0]->isVisible());
    EXPECT_FALSE(layer->targetArrow->isVisible());
    EXPECT_EQ(layer->getChildByTag(102)->getLocalZOrder(), 9);
    EXPECT_GT(countOf<TrialTibboTileBlock>(layer->tileLayer), 0);
    // The label is a multiplication sign followed by the ball count, here 1 at the start of a
    // game.
    EXPECT_EQ(layer->ballLayer->ballCountLabel->getString(), "\u2716\uFE0F1");
    EXPECT_TRUE(layer->isAimEnable);
    EXPECT_FALSE(TrialTibboManager::getInstance()->isFinished);
}

TEST_F(TibboLayer, AimingGuideFollowsTheDragWithinItsLimits) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    const engine::Vec2 start(320, 600);
    const engine::Vec2 ballAt = TrialTibboManager::getInstance()->ballStartPoint;
    // The aim points opposite to the drag. The expected spacing is 0.3 of the drag length held
    // between 20 and 45, and the dot size 0.07 of it held between 5 and 10. A drag of 100 gives 30
    // and 7, a drag of 300 would give 90 and 21 and is cut to 45 and 10, and a drag of 20 is
    // raised to 20 and 5.
    struct Case {
        engine::Vec2 offset;  // drag point minus first point
        bool valid;
        float angle;
        float spacing, dotSize;
    } cases[] = {
        {{0, -100}, true, kPi / 2, 30, 7},          // straight down aims straight up
        {{-100, -100}, true, kPi / 4, 42.43f, 9.9f},  // down-left aims up-right
        {{0, -300}, true, kPi / 2, 45, 10},          // clamped spacing and size
        {{0, -20}, true, kPi / 2, 20, 5},            // clamped from below
        {{0, 50}, false, 0, 0, 0},                   // upwards
        {{0, 0}, false, 0, 0, 0},                    // no movement
        {{200, -15}, false, 0, 0, 0},                // within 0.1 rad of the horizontal, left
        {{-200, -15}, false, 0, 0, 0},               // and right
        {{-200, -25}, true, 0.1244f, 45, 10},        // just steep enough
    };
    for (const Case& c : cases) {
        // The first call after a reset only records the start point; the second one measures the
        // drag from it.
        layer->aimAtLocation(start);
        layer->aimAtLocation(start + c.offset);
        EXPECT_EQ(layer->isAimValid, c.valid) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(layer->targetArrow->isVisible(), c.valid);
        // The last of the 16 dots stands for the whole guide.
        EXPECT_EQ(layer->targetDots[15]->isVisible(), c.valid);
        if (c.valid) {
            EXPECT_NEAR(layer->aimAngle, c.angle, 1e-3);
            const engine::Vec2 dir(std::cos(c.angle), std::sin(c.angle));
            for (int i : {0, 15}) {
                // Dots start 80 beyond the ball and then follow at equal spacing, so dot i is i +
                // 1 spacings further along the aim.
                const engine::Vec2 want = ballAt + dir * (c.spacing * static_cast<float>(i + 1) + 80);
                EXPECT_NEAR(layer->targetDots[i]->getPositionX(), want.x, 0.05f);
                EXPECT_NEAR(layer->targetDots[i]->getPositionY(), want.y, 0.05f);
            }
            // A dot size of 7 gives a scale of 7 / 75 * 1.5 = 0.14.
            EXPECT_NEAR(layer->targetDots[3]->getScale(), c.dotSize / 75 * 1.5f, 1e-3);
            // The aim angle runs anticlockwise from the right, while the arrow's rotation runs
            // clockwise from straight up. An aim of 45 degrees gives 45, and straight up gives 0.
            EXPECT_NEAR(layer->targetArrow->getRotation(), 90 - c.angle * 180 / kPi, 1e-2);
            EXPECT_NEAR(layer->targetArrow->getPositionY(), ballAt.y + 20 * dir.y, 1e-3);
        }
        // Releasing where the drag is now: fires only for a valid aim; reset either way.
        layer->isAimEnable = true;
        layer->isAimValid = false;  // keep the table free of shots
        layer->fireAtLocation(start + c.offset);
        // The point (-1000, -1000) means that no drag is in progress. The reset lets the next case
        // record a start point of its own.
        EXPECT_EQ(layer->aimStartPoint, engine::Vec2(-1000, -1000));
        EXPECT_FALSE(layer->targetArrow->isVisible());
    }
    // Straight down by 100: dots from 110 to 560 above the start point.
    layer->aimAtLocation(start);
    layer->aimAtLocation(start + engine::Vec2(0, -100));
    // At a spacing of 30 the first dot is at 30 + 80 = 110 and the sixteenth at 16 * 30 + 80 =
    // 560.
    EXPECT_NEAR(layer->targetDots[0]->getPositionY() - ballAt.y, 110, 1e-3);
    EXPECT_NEAR(layer->targetDots[15]->getPositionY() - ballAt.y, 560, 1e-3);
    EXPECT_NEAR(layer->targetArrow->getRotation(), 0, 1e-3);
}

TEST_F(TibboLayer, TapWithoutMovementFiresNothingAndTouchesDuringATurnAreIgnored) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    drv.tap({300, 500});
    // Leaves time for a ball to appear, so the zero count below is not just a matter of looking
    // too early.
    drv.advance(0.5);
    EXPECT_EQ(countOf<TrialTibboBall>(layer->ballLayer), 0);
    EXPECT_TRUE(layer->isAimEnable);
    EXPECT_TRUE(layer->getChildByTag(102)->isVisible() == false);  // the first release hides the hand

    // The next drag starts its own aim from its own first point.
    drag(drv, {100, 700}, {100, 600});
    EXPECT_FALSE(layer->isAimEnable);
    // Firing is not instant: the first ball appears a little after the release, within this time.
    drv.advance(0.13);
    ASSERT_EQ(countOf<TrialTibboBall>(layer->ballLayer), 1);
    // A drag while the turn runs does nothing.
    drag(drv, {400, 700}, {300, 600});
    // The start point still has its reset value, so the second drag was not recorded at all.
    EXPECT_EQ(layer->aimStartPoint, engine::Vec2(-1000, -1000));
    drv.advance(0.3);
    // At most one, since the ball may have landed by now; a second ball would mean that the
    // ignored drag had fired.
    EXPECT_LE(countOf<TrialTibboBall>(layer->ballLayer), 1);
}

TEST_F(TibboLayer, ContactRuleBouncesByTheSideHitWhicheverBodyComesFirst) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    TrialTibboManager* m = TrialTibboManager::getInstance();
    TibboTileStructure s;
    // Far more than the seven hits in the table, so the tile survives them all and ends at 43.
    s.count = 50;
    s.point = engine::Vec2(3, 4);
    auto tile = TrialTibboTileBlock::create(s);
    layer->tileLayer->addChild(tile.get());
    auto ball = TrialTibboBall::create(kPi / 2);
    ball->setPosition(100, 400);
    layer->ballLayer->addChild(ball.get());
    drv.step();
    // Contacts are built by hand from these shapes, which makes it possible to choose both the
    // order of the bodies and the normal.
    engine::PhysicsShape* ballShape = ball->getPhysicsBody()->getFirstShape();
    engine::PhysicsShape* tileShape = tile->getPhysicsBody()->getFirstShape();

    // The normal points from A to B, so when the tile is A it has to be turned round to point from
    // ball to tile. In the fifth row the tile is A and the normal (1,0) leads to the ball; turned
    // round, the tile is on the left and the ball must leave to the right. The larger part of the
    // normal decides which velocity part changes, and the other one is kept.
    struct Case {
        bool ballFirst;
        engine::Vec2 normal;     // as the world reports it, from A to B
        engine::Vec2 velocity;   // after the bounce, from (5, 5) / (5, -5)
        engine::Vec2 before;
    } cases[] = {
        {true, {0, 1}, {5, -5}, {5, 5}},      // tile above: down
        {false, {0, -1}, {5, -5}, {5, 5}},    // same pair reported the other way round
        {true, {0, -1}, {5, 5}, {5, -5}},     // tile below: up
        {true, {1, 0}, {-5, 5}, {5, 5}},      // tile to the right: left
        {false, {1, 0}, {5, 5}, {-5, 5}},     // tile (A) left of the ball: right
        {true, {0.7071f, 0.7071f}, {5, -5}, {5, 5}},  // a tie goes to the vertical axis
        {true, {0.8f, -0.6f}, {-5, -5}, {5, -5}},     // mostly sideways
    };
    int expected = 50;
    for (const Case& c : cases) {
        ball->velocity = c.before;
        // Handed straight to the layer with no physics step in between, so the ball does not move
        // and no contacts other than these can change the count.
        engine::PhysicsContact contact(c.ballFirst ? ballShape : tileShape, c.ballFirst ? tileShape : ballShape,
                                       c.normal, {});
        EXPECT_TRUE(layer->onContactBegin(contact));
        EXPECT_EQ(ball->velocity, c.velocity) << c.normal.x << "," << c.normal.y << " first " << c.ballFirst;
        // The count goes down by one for every contact, whichever body comes first.
        EXPECT_EQ(tile->tileStructure.count, --expected);
    }
    EXPECT_EQ(tile->numberLabel->getString(), std::to_string(expected));
    EXPECT_FALSE(m->isFinished);
}

TEST_F(TibboLayer, RingContactGivesOneBallOnceAndAnExtraBallThatFalls) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto ring = TrialTibboItem::create({2, 3});
    layer->tileLayer->addChild(ring.get());
    auto ball = TrialTibboBall::create(kPi / 2);
    ball->setPosition(100, 400);
    layer->ballLayer->addChild(ball.get());
    drv.step();
    const engine::Vec2 before = ball->velocity;
    // Reports the same ring twice, as can happen while a ball passes through it. The second report
    // must add nothing, which the counts of 2 and 1 below confirm.
    for (int i = 0; i < 2; ++i) {
        engine::PhysicsContact contact(ring->getPhysicsBody()->getFirstShape(), ball->getPhysicsBody()->getFirstShape(),
                                       {0, -1}, {});
        layer->onContactBegin(contact);
    }
    EXPECT_EQ(m->ballCount, 2);
    EXPECT_EQ(m->itemBallCount, 1);
    EXPECT_EQ(ball->velocity, before);  // rings do not deflect
    engine::Node* extra = layer->ballLayer->getChildByName(m->itemBallName);
    ASSERT_TRUE(extra);
    EXPECT_EQ(countOf<TrialTibboItemBall>(layer->ballLayer), 1);
    drv.advance(0.2);
    // The extra ball first hops up: 0.2 seconds after the contact it is about 50 above the ring's
    // cell, and only then does it fall.
    EXPECT_NEAR(extra->getPositionY(), m->getTilePoint({2, 3}).y + 50, 2);
    drv.advance(1.0);
    // It comes to rest exactly on the floor line and is then counted as landed.
    EXPECT_FLOAT_EQ(extra->getPositionY(), m->floorPointY);
    EXPECT_EQ(m->landedItemBallCount, 1);
    // The local reference keeps the ring alive after it leaves the tile layer, so its missing
    // parent can still be checked.
    EXPECT_FALSE(ring->getParent());  // shrunk and gone
}

TEST_F(TibboLayer, RealFlightHitsATileFromBelowAndComesBack) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    // Clears the shipped tiles and the stage data as well, so the one tile added below is all
    // there is to hit.
    layer->tileLayer->removeAllChildren();
    layer->tileLayer->stageData.clear();
    TibboTileStructure s;
    s.count = 5;
    s.point = engine::Vec2(3, 3);
    auto tile = TrialTibboTileBlock::create(s);
    layer->tileLayer->addChild(tile.get());
    drv.step();
    // Fires without a touch, which leaves the physics world to find the contact by itself.
    layer->ballLayer->startMoveBall(kPi / 2);
    bool wentDown = false;
    for (int i = 0; i < 120 && !wentDown; ++i) {
        drv.step();
        for (const auto& c : layer->ballLayer->getChildren())
            if (auto* b = dynamic_cast<TrialTibboBall*>(c.get()); b && b->velocity.y < 0) wentDown = true;
    }
    EXPECT_TRUE(wentDown);
    // Exactly one hit for one bounce: 5 becomes 4.
    EXPECT_EQ(tile->tileStructure.count, 4);
    drv.advance(2);
    EXPECT_EQ(countOf<TrialTibboBall>(layer->ballLayer), 0);
    // A vertical flight comes down where it started, so the next turn's start stays at 320.
    EXPECT_FLOAT_EQ(TrialTibboManager::getInstance()->nextStartX, 320);
}

TEST_F(TibboLayer, RingsGiveBallsThatRollHomeBeforeTheRowsMove) {
    // Must come before hostGame, because the layer reads its stage while it is being created.
    useStageFolder("rings");
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    TrialTibboManager* m = TrialTibboManager::getInstance();
    EXPECT_EQ(m->ballCount, 1);
    ASSERT_EQ(countOf<TrialTibboItem>(layer->tileLayer), 1);

    // Turn 1: straight up through the ring in column 3.
    drag(drv, {320, 700}, {320, 600});
    // The second flag starts out true and is cleared by any frame that breaks the order, so the
    // rule is watched for the whole turn.
    bool sawExtra = false, extraHomeBeforeMove = true;
    TrialTibboTileBlock* tile = nullptr;
    for (const auto& c : layer->tileLayer->getChildren())
        if (auto* t = dynamic_cast<TrialTibboTileBlock*>(c.get())) tile = t;
    ASSERT_TRUE(tile);
    const float rowOneY = m->getTilePoint({0, 1}).y;
    for (int i = 0; i < 600 && !layer->isAimEnable; ++i) {
        drv.step();
        const int extras = countOf<engine::Sprite>(layer->ballLayer);  // includes the next-ball sprite
        if (m->itemBallCount > 0) sawExtra = true;
        // The tile sitting more than 1 below row 1 means that the rows have begun to move. No
        // extra ball may be left on the floor at that time; one sprite is always allowed for,
        // which is why the count has to exceed 1.
        if (tile->getPositionY() < rowOneY - 1 && extras > 1 &&
            layer->ballLayer->getChildByName(m->itemBallName))
            extraHomeBeforeMove = false;
    }
    // The loop also ends when its steps run out, so an open aim has to be confirmed before the
    // turn's results are read.
    ASSERT_TRUE(layer->isAimEnable);
    EXPECT_TRUE(sawExtra);
    EXPECT_TRUE(extraHomeBeforeMove);
    EXPECT_EQ(m->ballCount, 2);
    // Rows are numbered downwards, so a tile that moves down one row goes from 1 to 2.
    EXPECT_EQ(tile->tileStructure.point.y, 2);
    EXPECT_EQ(layer->ballLayer->ballCountLabel->getString(), "\u2716\uFE0F2");

    // Turn 2: the second ring came in at the top and moved into row 1; two balls fire.
    const float x = m->ballStartPoint.x;
    // The second ring is reached only by a vertical shot from 320. If the start point had drifted,
    // the checks below would fail for the wrong reason.
    ASSERT_FLOAT_EQ(x, 320);
    drag(drv, {320, 700}, {320, 600});
    for (int i = 0; i < 900 && !layer->isAimEnable; ++i) drv.step();
    ASSERT_TRUE(layer->isAimEnable);
    // One ring per turn adds one ball, so two turns take the count from 1 to 3.
    EXPECT_EQ(m->ballCount, 3);
    EXPECT_EQ(tile->tileStructure.point.y, 3);
    // Extra balls must not be left over once the next turn can start.
    EXPECT_EQ(layer->ballLayer->getChildByName(m->itemBallName), nullptr);
    EXPECT_EQ(layer->ballLayer->ballCountLabel->getString(), "\u2716\uFE0F3");
    EXPECT_EQ(finishedCalls, 0);
}

TEST_F(TibboLayer, ClearingTheLastHitEndsTheGameAndSignalsOnce) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    layer->tileLayer->removeAllChildren();
    layer->tileLayer->stageData.clear();
    TibboTileStructure s;
    // A single hit both removes the tile and empties the field, which is what ends the game.
    s.count = 1;
    s.point = engine::Vec2(3, 3);
    auto tile = TrialTibboTileBlock::create(s);
    layer->tileLayer->addChild(tile.get());
    drv.step();
    drag(drv, {320, 700}, {320, 600});
    for (int i = 0; i < 120 && !TrialTibboManager::getInstance()->isFinished; ++i) drv.step();
    EXPECT_TRUE(TrialTibboManager::getInstance()->isFinished);
    // Touch input stops together with the finish, before the finished call comes.
    EXPECT_FALSE(layer->touchLayer->isTouchListening());
    EXPECT_TRUE(layer->tileLayer->getChildren().empty());
    // The call is bracketed: none after 1.4 seconds, one after 1.6, and still one after 5 more.
    drv.advance(1.4);
    EXPECT_EQ(finishedCalls, 0);
    drv.advance(0.2);
    EXPECT_EQ(finishedCalls, 1);
    drv.advance(5);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(layer->tileLayer->getChildren().empty());  // no row comes in after the end
}

// A whole game on the shipped stage, aimed by drag touches, until it ends.
TEST_F(TibboLayer, FullGameByDragsEndsAndCallsFinishedOnce) {
    TrialTibboLayer* layer = hostGame();
    ASSERT_TRUE(layer);
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // Sweep the aim across the field, turn by turn.
    const float offsets[] = {-60, 80, -140, 30, 160, -20, 110, -90, 50, -170, 0, 130};
    int turns = 0;
    // At most 36,000 passes. Each pass plays either one drag or one idle step, so the game must
    // end within that limit or the check on finishedCalls fails.
    for (int guard = 0; guard < 60 * 600 && finishedCalls == 0; ++guard) {
        if (layer->isAimEnable && !m->isFinished && !m->isGameOver) {
            const float dx = offsets[turns % 12];
            drag(drv, {320, 700}, {320 + dx, 560});
            ++turns;
        } else {
            drv.step();
        }
    }
    EXPECT_EQ(finishedCalls, 1);
    // The finished flag is expected in both outcomes, cleared or game over; the line printed at
    // the end tells which one it was.
    EXPECT_TRUE(m->isFinished);
    EXPECT_GT(turns, 1);
    EXPECT_TRUE(layer->tileLayer->getChildren().empty());
    drv.advance(5);
    EXPECT_EQ(finishedCalls, 1);
    std::printf("ended after %d turns, %s, %d balls\n", turns, m->isGameOver ? "game over" : "cleared", m->ballCount);
}

// The game as the hub hosts it (trial type 4, physics screen), pictured with balls in flight.
TEST_F(TibboLayer, HostedByTheHubMidPlayScreenshot) {
    // Type 4 selects the ball game and must be set before the hub scene is created.
    GameManager::getInstance()->gameData.trialGameType = 4;
    auto hub = TrialScene::createScene();
    ASSERT_TRUE(hub);
    // Contacts need a physics world, so the hub has to create a physics scene for this game.
    ASSERT_TRUE(hub->getPhysicsWorld());
    engine::Director::getInstance()->replaceScene(hub.get());
    drv.step();
    drv.step();
    TrialTibboLayer* layer = nullptr;
    TrialScene* trial = nullptr;
    // Held in a named std::function because a lambda cannot call itself by name. It walks the
    // whole tree and keeps the last match of each type.
    std::function<void(engine::Node*)> find = [&](engine::Node* n) {
        for (const auto& c : n->getChildren()) {
            if (auto* l = dynamic_cast<TrialTibboLayer*>(c.get())) layer = l;
            if (auto* t = dynamic_cast<TrialScene*>(c.get())) trial = t;
            find(c.get());
        }
    };
    find(hub.get());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(trial);
    drag(drv, {320, 700}, {250, 600});
    // Plays the first turn to its end, so that the picture shows a later turn.
    for (int i = 0; i < 600 && !layer->isAimEnable; ++i) drv.step();
    ASSERT_TRUE(layer->isAimEnable);
    drag(drv, {320, 700}, {420, 590});
    drv.advance(0.5);
    EXPECT_GE(countOf<TrialTibboBall>(layer->ballLayer), 1);
    testsupport::GameTestEnvironment::shoot("trial_tibbo_midplay.png");

    // Aim the next turn and leave the guide up while the picture is taken.
    for (int i = 0; i < 900 && !layer->isAimEnable; ++i) drv.step();
    ASSERT_TRUE(layer->isAimEnable);
    drv.touchBegan({320, 700});
    drv.step();
    // With no release yet, the aim stays open and the guide remains on the screen for the picture.
    drv.touchMoved({380, 600});
    drv.step();
    EXPECT_TRUE(layer->targetArrow->isVisible());
    testsupport::GameTestEnvironment::shoot("trial_tibbo_aim.png");
    drv.touchEnded({380, 600});
    drv.step();
    // The release fires the shot shown by the guide, which closes aiming for the turn.
    EXPECT_FALSE(layer->isAimEnable);

    // Played on to its end, the hub offers the next stage.
    TrialTibboManager* m = TrialTibboManager::getInstance();
    int turns = 0;
    for (int guard = 0; guard < 60 * 600 && !m->isFinished; ++guard) {
        if (layer->isAimEnable && !m->isGameOver) {
            // Spreads the shots without a table: turns 0 to 5 give -150, -77, -4, 69, 142 and -85.
            // The result stays between -150 and 149, which is steep enough with 140 downwards.
            drag(drv, {320, 700}, {320 + static_cast<float>((turns * 73) % 300 - 150), 560});
            ++turns;
        } else {
            drv.step();
        }
    }
    ASSERT_TRUE(m->isFinished);
    // The game is finished, but the hub adds its button only after the layer's delayed call, which
    // the 1.6 seconds below cover.
    EXPECT_EQ(trial->nextButton, nullptr);
    drv.advance(1.6);
    EXPECT_NE(trial->nextButton, nullptr);
}

TEST_F(TibboLayer, HubFactoryMakesTheGameForTypeFour) {
    int calls = 0;
    engine::Node* node = TrialGameLayers::create(4, [&] { ++calls; });
    auto* layer = dynamic_cast<TrialTibboLayer*>(node);
    ASSERT_TRUE(layer);
    // Checked before the call, because an empty std::function throws when called.
    ASSERT_TRUE(layer->finishedCallback);
    layer->finishedCallback();
    EXPECT_EQ(calls, 1);
}
