/*
 * Checks the rules of play one at a time on tiny stages: bounces, damage, items, the sinking
 * field, warnings, the launcher and the end of a game. A test writes a stage, starts it, then
 * either taps or places balls by hand, steps the virtual clock and reads the public state of the
 * nodes and of the shared manager. Waits are chosen to fall just before and just after an expected
 * moment. A change to a speed, delay or grid pitch in the game therefore means working out the
 * numbers here again.
 */
#include <cmath>

#include "KurvoFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"

using namespace kurvo_test;

using KurvoPlay = KurvoFixture;

namespace {

// Tile (3, 2) sits at (320, 660); (0, 0) at (47, 842).
const engine::Vec2 kMiddle(320, 660);

// Steps first and tests afterwards, so the result is the number of frames taken, counted from 1. A
// condition that never holds gives limit + 1, which callers can tell from success on the last
// frame.
int frameUntil(engine::HeadlessDriver& driver, const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
        driver.step();
        if (done()) return i;
    }
    return limit + 1;
}

}  // namespace

// The ball leaves the tile on the side it came from, by the contact normal's main axis.
TEST_F(KurvoPlay, BallBouncesByTheSideItHits) {
    // With 50 hits the tile outlives all six cases, so its count can be followed from one ball to
    // the next and the game does not end.
    writeStage(2, {{3, 2, 50, 0}});
    TrialKurvoLayer* layer = startGame(2);
    KurvoTileBlock* tile = tilesOf(layer).at(0);
    ASSERT_EQ(tile->getPosition(), kMiddle);
    struct Case {
        const char* name;
        engine::Vec2 start, velocity, after;
    };
    // The start points lie 100 points from the tile's centre along the main axis, which takes 10
    // frames at 10 points a frame. In the slanting cases the sideways offset stays small, so only
    // the main component may change sign: (3, 10) becomes (3, -10).
    const Case cases[] = {
        {"from below", {320, 560}, {0, 10}, {0, -10}},
        {"from above", {320, 760}, {0, -10}, {0, 10}},
        {"from the left", {220, 660}, {10, 0}, {-10, 0}},
        {"from the right", {420, 660}, {-10, 0}, {10, 0}},
        {"from below, slanting", {290, 560}, {3, 10}, {3, -10}},
        {"from the left, rising", {220, 640}, {10, 2}, {-10, 2}},
    };
    int count = 50;
    for (const Case& c : cases) {
        KurvoBall* ball = addBall(layer, c.start, c.velocity);
        const int frames = frameUntil(driver, [&] { return ball->velocity != c.velocity; }, 20);
        ASSERT_LE(frames, 20) << c.name;
        EXPECT_EQ(ball->velocity, c.after) << c.name;
        EXPECT_EQ(tile->tileStructure.count, --count) << c.name;
        // Reported while touching, not from afar.
        const engine::Vec2 d = ball->getPosition() - kMiddle;
        // The larger of the two axis distances must be under 70 points, so a bounce triggered by a
        // ball still well away from the tile fails here.
        EXPECT_LT(std::max(std::fabs(d.x), std::fabs(d.y)), 54.f + 15.f + 1.f) << c.name;
        // The old ball is taken out and a frame is run without it, so it cannot take a hit that
        // the next case would count.
        ball->removeFromParent();
        driver.step();
    }
    EXPECT_EQ(finishedCalls, 0);
}

// Each kind of ball gets a fresh tile of 10: a normal hit takes 1, a giant one 2, a diffuse one 4,
// and fire takes all that is left and flies straight on.
TEST_F(KurvoPlay, DamageByBallKindAndFireBurnsThrough) {
    struct Case {
        const char* name;
        int type;
        bool big, fire;
        int left;  // of 10
        bool deflected;
    };
    const Case cases[] = {
        {"normal", TrialKurvoBallNormal, false, false, 9, true},
        {"giant", TrialKurvoBallNormal, true, false, 8, true},
        {"diffuse", TrialKurvoBallDiffuse, false, false, 6, true},
        {"fire", TrialKurvoBallNormal, false, true, 0, false},
    };
    // The tile order must match the order of the cases, because the loop pairs them by index.
    writeStage(2, {{1, 2, 10, 0}, {3, 2, 10, 0}, {5, 2, 10, 0}, {3, 0, 10, 0}});
    TrialKurvoLayer* layer = startGame(2);
    const auto tiles = tilesOf(layer);
    const engine::Vec2 hit[] = {tiles[0]->getPosition(), tiles[1]->getPosition(), tiles[2]->getPosition(),
                                tiles[3]->getPosition()};
    for (size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        KurvoBall* ball = addBall(layer, hit[i] - engine::Vec2(0, 120), {0, 10}, c.type);
        if (c.big) ball->updateBigBall();
        if (c.fire) ball->updateFireBall();
        EXPECT_EQ(ball->isBig, c.big);
        EXPECT_EQ(ball->isFire, c.fire);
        // The frame count can be ignored: a ball that misses leaves the count at 10, which no case
        // expects.
        frameUntil(driver, [&] { return tiles[i]->tileStructure.count != 10; }, 20);
        EXPECT_EQ(tiles[i]->tileStructure.count, c.left) << c.name;
        EXPECT_EQ(ball->velocity.y < 0, c.deflected) << c.name;
        ball->removeFromParent();
    }
    // The burnt tile reaches 0 at once but stays in the layer while it shrinks, so the clock has
    // to run before tiles are counted.
    driver.advance(1.0);
    // The burnt tile is gone; the others stay.
    EXPECT_EQ(tilesOf(layer).size(), 3u);
    // Diffuse balls neither burn nor grow.
    KurvoBall* spray = addBall(layer, {320, 400}, {0, 1}, TrialKurvoBallDiffuse);
    spray->updateFireBall();
    spray->updateBigBall();
    EXPECT_FALSE(spray->isFire);
    EXPECT_FALSE(spray->isBig);
    EXPECT_EQ(spray->sizeRate, 1);
}

// Calls the hit method directly, so counts, colours and removal are checked without depending on a
// ball's flight.
TEST_F(KurvoPlay, ATileLosesOnePerHitShowsItsColourAndGoesAtZero) {
    writeStage(2, {{3, 2, 6, 0}, {0, 0, 5, 0}});
    TrialKurvoLayer* layer = startGame(2);
    KurvoTileBlock* tile = tilesOf(layer).at(0);
    EXPECT_EQ(tile->tileStructure.colorType, TrialKurvoYellow);
    EXPECT_EQ(tile->colorSprite->getImageFile(), "GlimConnect_tile_yellow.png");
    // The flash starts while the tile is yellow and the hit turns it aqua. The picture check after
    // the flash therefore fails if the flash puts back the picture it began with.
    tile->startGlimGlimAnimation();
    tile->contactedBall(1);
    EXPECT_EQ(tile->numberLabel->getString(), "5");
    driver.advance(0.6);  // the flash has run and the picture is restored
    EXPECT_EQ(tile->tileStructure.colorType, TrialKurvoAqua);
    EXPECT_EQ(tile->colorSprite->getImageFile(), "GlimConnect_tile_aqua.png");
    // The total is the sum of hits left and not the number of tiles: 5 here plus 5 on the other
    // tile.
    EXPECT_EQ(layer->tileLayer->getAllBlockCount(), 10);
    for (int i = 0; i < 4; ++i) tile->contactedBall(1);
    EXPECT_EQ(tile->numberLabel->getString(), "1");
    // The body stays on down to the last hit. At 0 it is switched off at once, so balls pass
    // through the tile while it is still shrinking.
    EXPECT_TRUE(tile->getPhysicsBody()->isEnabled());
    tile->contactedBall(1);
    EXPECT_EQ(tile->tileStructure.count, 0);
    EXPECT_EQ(tile->numberLabel->getString(), "0");
    EXPECT_FALSE(tile->getPhysicsBody()->isEnabled());
    EXPECT_EQ(layer->tileLayer->getAllBlockCount(), 5);
    driver.advance(0.3);
    EXPECT_EQ(tilesOf(layer).size(), 2u);  // shrinking away
    driver.advance(0.5);
    EXPECT_EQ(tilesOf(layer).size(), 1u);
}

// Each item, touched by a ball, does its own thing and is collected.
TEST_F(KurvoPlay, ItemsTakeEffectWhenABallTouchesThem) {
    // Item at (3, 2); a tile far up-left keeps the game going.
    for (int type : {TrialKurvoPlus, TrialKurvoFreeze, TrialKurvoDiffuse, TrialKurvoFire, TrialKurvoBig}) {
        // All five games reuse stage 2, so the trace names the item type when a check fails.
        SCOPED_TRACE(type);
        writeStage(2, {{0, 0, 40, 0}, {3, 2, 0, type}});
        TrialKurvoLayer* layer = startGame(2);
        ASSERT_EQ(itemsOf(layer).size(), 1u);
        // Held: a "+1" item leaves its parent at once.
        engine::RefPtr<KurvoItem> item(itemsOf(layer)[0]);
        EXPECT_EQ(item->getPosition(), kMiddle);
        // This slow ball stays clear of the item. Fire and giant must change it too, which shows
        // that they act on all balls in flight and not just on the one that touched.
        KurvoBall* other = addBall(layer, {600, 400}, {0, 1});
        KurvoBall* ball = addBall(layer, kMiddle - engine::Vec2(0, 100), {0, 10});
        TrialKurvoManager* m = TrialKurvoManager::getInstance();
        // Read before the touch, because only the plus item may change the number of balls in
        // hand.
        const int before = m->ballCount;
        frameUntil(driver, [&] { return item->isGot; }, 20);
        ASSERT_TRUE(item->isGot);
        EXPECT_EQ(ball->velocity, engine::Vec2(0, 10));  // items never deflect
        EXPECT_FALSE(item->getPhysicsBody()->isEnabled());
        switch (type) {
        case TrialKurvoPlus: {
            EXPECT_EQ(m->ballCount, before + 1);
            EXPECT_EQ(layer->ballCountLabel->getString(), "×" + std::to_string(before + 1));
            bool plusShown = false;
            for (const auto& c : layer->getChildren())
                if (auto* l = dynamic_cast<engine::Label*>(c.get())) plusShown |= l->getString() == "+1";
            EXPECT_TRUE(plusShown);
            EXPECT_TRUE(itemsOf(layer).empty());  // removed at once
            break;
        }
        case TrialKurvoFreeze:
            EXPECT_FALSE(layer->tileLayer->isMoveEnable);
            EXPECT_EQ(layer->effectPlayer->getAnimationName(), "effect_freeze/anime_1");
            EXPECT_FLOAT_EQ(layer->effectPlayer->getSpeed(), 1.5f);
            driver.advance(3.0);  // 150 frames at 30 fps, 1.5 times as fast: 3.33 s
            EXPECT_FALSE(layer->tileLayer->isMoveEnable);
            driver.advance(0.5);
            EXPECT_TRUE(layer->tileLayer->isMoveEnable);
            break;
        case TrialKurvoDiffuse: {
            // Diffuse balls come one at a time about 0.2 s apart, the first with the touch itself:
            // 1 at once, 2 after 0.21 s, 3 after 0.41 s. They are extras, so the balls in hand
            // stay as they were.
            auto sprays = [&] {
                int n = 0;
                for (KurvoBall* b : ballsOf(layer)) n += b->ballType == TrialKurvoBallDiffuse;
                return n;
            };
            EXPECT_EQ(sprays(), 1);
            driver.advance(0.21);
            EXPECT_EQ(sprays(), 2);
            driver.advance(0.2);
            EXPECT_EQ(sprays(), 3);
            EXPECT_EQ(m->ballCount, before);
            break;
        }
        case TrialKurvoFire:
            EXPECT_TRUE(ball->isFire);
            EXPECT_TRUE(other->isFire);
            ASSERT_NE(ball->fireEffect, nullptr);
            EXPECT_EQ(ball->fireEffect->getAnimationName(), "effect_fire/anime_1");
            break;
        case TrialKurvoBig:
            EXPECT_TRUE(ball->isBig);
            EXPECT_TRUE(other->isBig);
            // Three times as wide, drawn from its own picture at that size (not a small one scaled up).
            EXPECT_NEAR(other->getBoundingBox().size.width, 3 * TrialKurvoCommon::SetBallSize.width, 0.5f);
            EXPECT_NE(other->getImageFile().find("Kurvo_ball_giant.png"), std::string::npos);
            EXPECT_LT(other->getScale(), 1.1f);
            EXPECT_EQ(other->sizeRate, 3);
            break;
        }
        // Collected icons play and go.
        driver.advance(1.5);
        EXPECT_TRUE(itemsOf(layer).empty());
        EXPECT_EQ(finishedCalls, 0);
    }
}

// A freeze lasts 3.33 s. The second item is touched between 2.0 and 2.33 s, and the last check
// comes between 3.5 and 3.83 s. A restarted freeze would run past 5.3 s and fail there.
TEST_F(KurvoPlay, ASecondFreezeDuringAFreezeIsCollectedWithoutEffect) {
    writeStage(2, {{0, 0, 40, 0}, {1, 2, 0, TrialKurvoFreeze}, {5, 2, 0, TrialKurvoFreeze}});
    TrialKurvoLayer* layer = startGame(2);
    auto items = itemsOf(layer);
    addBall(layer, items[0]->getPosition() - engine::Vec2(0, 100), {0, 10});
    frameUntil(driver, [&] { return items[0]->isGot; }, 20);
    driver.advance(2.0);
    EXPECT_FALSE(layer->tileLayer->isMoveEnable);
    addBall(layer, items[1]->getPosition() - engine::Vec2(0, 100), {0, 10});
    frameUntil(driver, [&] { return items[1]->isGot; }, 20);
    ASSERT_TRUE(items[1]->isGot);
    // The first freeze still ends on its own time.
    driver.advance(1.5);
    EXPECT_TRUE(layer->tileLayer->isMoveEnable);
}

// The field sinks 0.3 points a frame: 10 frames give -3, the frozen frames add nothing, and one
// more gives -3.3. The lost time is not made up after a freeze.
TEST_F(KurvoPlay, TheFieldSinksPerFrameFromTheFirstShotExceptDuringAFreeze) {
    writeStage(2, {{3, 0, 99, 0}});
    TrialKurvoLayer* layer = startGame(2);
    driver.advance(1.0);
    EXPECT_FLOAT_EQ(layer->tileLayer->getPositionY(), 0.f);
    // The handler is called directly with no touch object, since a shot does not depend on where
    // the tap lands.
    layer->touchBegan(nullptr);
    EXPECT_EQ(layer->shotCount, 1);
    for (int i = 0; i < 10; ++i) driver.step();
    EXPECT_NEAR(layer->tileLayer->getPositionY(), -3.f, 1e-3f);
    layer->tileLayer->isMoveEnable = false;
    for (int i = 0; i < 10; ++i) driver.step();
    EXPECT_NEAR(layer->tileLayer->getPositionY(), -3.f, 1e-3f);
    layer->tileLayer->isMoveEnable = true;
    driver.step();
    EXPECT_NEAR(layer->tileLayer->getPositionY(), -3.3f, 1e-3f);
}

// A tile at row 5 starts at 387: 68 above the line; warned at once, over when it is 20 below.
TEST_F(KurvoPlay, WarningThenGameOverAtTheLineAndOneFinishedCall) {
    writeStage(2, {{3, 5, 99, 0}});
    TrialKurvoLayer* layer = startGame(2);
    std::vector<bool> warnings;
    // This assignment replaces the callback already in place, so the recorder has to pass the
    // value on or the warning sprite would never start its action.
    layer->tileLayer->warningCallback = [&](bool on) {
        warnings.push_back(on);
        layer->setWarningSprite(on);
    };
    KurvoTileBlock* tile = tilesOf(layer).at(0);
    EXPECT_FLOAT_EQ(tile->getPositionY(), 387.f);
    layer->touchBegan(nullptr);
    driver.step();
    // A single entry is expected here and still at the end, so the callback reports changes and
    // not every frame, and game over does not send an "off".
    EXPECT_EQ(warnings, std::vector<bool>{true});
    EXPECT_NE(layer->warningSprite->getActionByTag(TrialKurvoLayer::warningActionTag), nullptr);
    // At 0.01 points a frame this ball is still in the air at game over, so it can show that balls
    // stop.
    KurvoBall* slow = addBall(layer, {600, 600}, {0, 0.01f});
    // (387 - 299) / 0.3 = 293.3 frames of descent.
    const int frames = frameUntil(driver, [] { return TrialKurvoManager::getInstance()->isGameOver; }, 400);
    EXPECT_NEAR(frames, 293, 3);
    // The tile keeps its own position inside the sinking layer, so the height has to be read in
    // world space.
    EXPECT_LE(tile->convertToWorldSpaceAR(engine::Vec2::ZERO).y, 299.5f);
    // Balls stop, the field stops, taps do nothing.
    const engine::Vec2 at = slow->getPosition();
    const float y = layer->tileLayer->getPositionY();
    driver.advance(0.3);
    EXPECT_EQ(slow->getPosition(), at);
    EXPECT_FLOAT_EQ(layer->tileLayer->getPositionY(), y);
    EXPECT_EQ(finishedCalls, 0);
    driver.advance(1.2);  // 0.4 s to the end, then 1.0 s
    EXPECT_EQ(finishedCalls, 1);
    driver.tap({320, 500});
    driver.advance(3.0);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(warnings, std::vector<bool>{true});
}

TEST_F(KurvoPlay, WarningTurnsOffWhenTheLowestTileIsGone) {
    // The tile in row 4 starts at 842 - 4 * 91 = 478, low enough to warn, while the one in row 0
    // is not. Removing the lower one must therefore end the warning.
    writeStage(2, {{0, 0, 99, 0}, {3, 4, 1, 0}});
    TrialKurvoLayer* layer = startGame(2);
    std::vector<bool> warnings;
    layer->tileLayer->warningCallback = [&](bool on) { warnings.push_back(on); };
    // The field is set moving without a shot, so no launched ball can hit a tile and change the
    // result.
    layer->tileLayer->moveStart();
    driver.step();
    EXPECT_EQ(warnings, std::vector<bool>{true});
    tilesOf(layer)[1]->contactedBall(1);
    driver.advance(1.0);
    EXPECT_EQ(warnings, (std::vector<bool>{true, false}));
}

TEST_F(KurvoPlay, ATapFiresEveryBallInHandAlongTheLauncher) {
    writeStage(2, {{0, 0, 99, 0}});
    TrialKurvoLayer* layer = startGame(2);
    EXPECT_EQ(layer->ballCountLabel->getString(), "×3");
    layer->lunchPad->setRotation(30.f);
    layer->isReady = true;
    driver.step();  // the launcher moves on by 3 degrees
    // Read before the tap, because the launcher stands still during a launch and the balls must
    // follow this angle.
    const float rotation = layer->lunchPad->getRotation();
    layer->touchBegan(nullptr);
    EXPECT_FALSE(layer->isReady);
    EXPECT_EQ(layer->ballCountLabel->getString(), "×0");
    ASSERT_EQ(ballsOf(layer).size(), 1u);
    // Rotation is measured clockwise from straight up, while cosine and sine need an angle counted
    // from the right. A rotation of 33 gives 57 degrees and a velocity of about (10.9, 16.8).
    const float angle = (90.f - rotation) * static_cast<float>(M_PI) / 180.f;
    EXPECT_NEAR(ballsOf(layer)[0]->velocity.x, 20.f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(ballsOf(layer)[0]->velocity.y, 20.f * std::sin(angle), 1e-3f);
    EXPECT_GT(ballsOf(layer)[0]->velocity.x, 0.f);  // to the right for a positive rotation
    // The launcher stays still while balls leave.
    driver.advance(0.16);
    EXPECT_EQ(ballsOf(layer).size(), 2u);
    EXPECT_FLOAT_EQ(layer->lunchPad->getRotation(), rotation);
    layer->touchBegan(nullptr);  // during a launch: nothing
    EXPECT_EQ(layer->shotCount, 1);
    EXPECT_EQ(layer->ballCountLabel->getString(), "×0");
    driver.advance(0.15);
    EXPECT_EQ(ballsOf(layer).size(), 3u);
    EXPECT_TRUE(layer->isReady);
    EXPECT_EQ(TrialKurvoManager::getInstance()->ballCount, 0);
    EXPECT_FALSE(layer->nextBallSprite->isVisible());
    // The launcher is ready again by now, so what stops this tap is the empty hand, unlike the
    // earlier one, which was ignored because a launch was running.
    layer->touchBegan(nullptr);  // no balls in hand: nothing
    EXPECT_EQ(layer->shotCount, 1);
    // They come back: each one counts.
    driver.advance(8.0);
    EXPECT_EQ(TrialKurvoManager::getInstance()->ballCount, 3);
    EXPECT_EQ(layer->ballCountLabel->getString(), "×3");
    EXPECT_TRUE(ballsOf(layer).empty());
}

TEST_F(KurvoPlay, TheLauncherSweepsThreeDegreesAFrameBetweenTheEnds) {
    writeStage(2, {{0, 0, 99, 0}});
    TrialKurvoLayer* layer = startGame(2);
    float lo = 1000, hi = -1000;
    // One way across is about 160 degrees or 54 frames, so 200 frames reach both ends. The ends
    // may be off by one step because the turn is never shortened: even there the change is exactly
    // 3 degrees.
    for (int i = 0; i < 200; ++i) {
        const float before = layer->lunchPad->getRotation();
        driver.step();
        const float r = layer->lunchPad->getRotation();
        EXPECT_FLOAT_EQ(std::fabs(r - before), 3.f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        // The next ball rides on the tip.
        EXPECT_EQ(layer->nextBallSprite->getPosition(), layer->getLaunchPoint());
    }
    EXPECT_NEAR(lo, -80.f, 3.01f);
    EXPECT_NEAR(hi, 80.f, 3.01f);
    layer->lunchPad->setRotation(0.f);
    // The step is per call and not per second, so a time of 0 still moves the launcher by 3
    // degrees. The cosine is the same for 3 and -3, so the direction of the sweep does not matter.
    // The expected height is about 180 + 59.9 = 239.9.
    layer->update(0.f);
    // Straight up at rotation 3: the tip is above the pivot, 60 points up.
    EXPECT_NEAR(layer->getLaunchPoint().y, 180.f + 92 * (1 - 0.3478261f) * std::cos(3 * M_PI / 180), 0.05f);
}

TEST_F(KurvoPlay, WallsAndTopReflectAndOnlyNormalBallsComeBack) {
    writeStage(2, {{0, 0, 99, 0}});
    TrialKurvoLayer* layer = startGame(2);
    TrialKurvoManager* m = TrialKurvoManager::getInstance();
    // Each ball would pass its limit in one frame and must be put back on it with its velocity
    // turned: 40 - 20 = 20 becomes 25, 620 becomes 615 and 890 becomes 881.
    KurvoBall* left = addBall(layer, {40, 500}, {-20, 0});
    KurvoBall* right = addBall(layer, {600, 500}, {20, 0});
    KurvoBall* top = addBall(layer, {600, 870}, {0, 20});
    driver.step();
    EXPECT_EQ(left->getPositionX(), 25.f);
    EXPECT_EQ(left->velocity.x, 20.f);
    EXPECT_EQ(right->getPositionX(), 615.f);
    EXPECT_EQ(right->velocity.x, -20.f);
    EXPECT_EQ(top->getPositionY(), 881.f);
    EXPECT_EQ(top->velocity.y, -20.f);
    // These are removed so that none of them can come back later and raise the count checked
    // below.
    left->removeFromParent();
    right->removeFromParent();
    top->removeFromParent();
    int returned = 0;
    const int before = m->ballCount;
    KurvoBall* normal = addBall(layer, {300, 190}, {0, -20});
    // The callback only counts its calls here. The balls in hand still rise by one, so that does
    // not depend on what the callback does.
    normal->returnCallback = [&] { ++returned; };
    KurvoBall* spray = addBall(layer, {340, 190}, {0, -20}, TrialKurvoBallDiffuse);
    driver.step();
    EXPECT_TRUE(normal->isOut);
    EXPECT_TRUE(spray->isOut);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(m->ballCount, before + 1);
    driver.advance(0.3);
    EXPECT_TRUE(ballsOf(layer).empty());
}

// All hits taken: the end comes one second later, even with balls still flying.
TEST_F(KurvoPlay, ClearingTheLastTileEndsTheGameOneSecondLater) {
    writeStage(2, {{3, 2, 1, 0}});
    TrialKurvoLayer* layer = startGame(2);
    // The shot sets the field moving. Without it, the later check that the field has stopped would
    // pass for a field that never moved.
    layer->touchBegan(nullptr);
    // Held: the ball may fly off and leave the screen before the end.
    engine::RefPtr<KurvoBall> ball(addBall(layer, kMiddle - engine::Vec2(0, 100), {0, 10}));
    frameUntil(driver, [] { return TrialKurvoManager::getInstance()->isFinished; }, 20);
    EXPECT_TRUE(TrialKurvoManager::getInstance()->isFinished);
    const float y = layer->tileLayer->getPositionY();
    const engine::Vec2 at = ball->getPosition();
    driver.advance(0.9);
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_FLOAT_EQ(layer->tileLayer->getPositionY(), y);  // the field stops
    EXPECT_NE(ball->getPosition(), at);                      // balls fly on
    driver.advance(0.2);
    EXPECT_EQ(finishedCalls, 1);
    driver.advance(3.0);
    EXPECT_EQ(finishedCalls, 1);
}

// A giant ball shot at two tiles side by side hits both and never sinks into either.
TEST_F(KurvoPlay, AGiantBallAtTwoAdjacentTilesHitsBothAndPassesThroughNeither) {
    // All four speeds are about 20 points a frame, from straight up to a clear slant.
    const engine::Vec2 velocities[] = {{0, 20}, {4, 19.6f}, {-4, 19.6f}, {9, 17.9f}};
    for (const engine::Vec2& v : velocities) {
        SCOPED_TRACE("velocity " + std::to_string(v.x) + "," + std::to_string(v.y));
        writeStage(2, {{2, 2, 5, 0}, {3, 2, 5, 0}});
        TrialKurvoLayer* layer = startGame(2);
        const auto tiles = tilesOf(layer);
        ASSERT_EQ(tiles.size(), 2u);
        const engine::Vec2 a = tiles[0]->getPosition(), b = tiles[1]->getPosition();
        ASSERT_FLOAT_EQ(a.y, b.y);
        // Starting 12 frames of sideways travel off the joint brings the ball back to it at about
        // the time it reaches the tiles. With 9 sideways it starts 108 points to the left.
        KurvoBall* ball = addBall(layer, (a + b) * 0.5f - engine::Vec2(v.x * 12, 300), v);
        ball->updateBigBall();
        float deepest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            driver.step();
            const engine::Vec2 p = ball->getPosition();
            for (KurvoTileBlock* t : tilesOf(layer)) {
                const engine::Vec2 c = t->getPosition();
                const float half = TrialKurvoCommon::SetTileSize.width / 2;
                // Positive only when the ball's centre is inside the tile on both axes. Level with
                // a tile but beside it, one of the two terms is negative and the minimum is too.
                const float depth = std::min(half - std::fabs(p.x - c.x), half - std::fabs(p.y - c.y));
                deepest = std::max(deepest, depth);
            }
        }
        EXPECT_LE(deepest, 0.f) << "the giant ball's centre went into a tile";
        for (KurvoTileBlock* t : tiles) EXPECT_LT(t->tileStructure.count, 5) << "a tile was never hit";
        // Dropping the director ends this game completely, so the next velocity starts with
        // nothing left of it.
        engine::Director::destroyInstance();
    }

    // Grown over both tiles and turned back into them (as a bounce elsewhere would) while the
    // touch goes on: the ball hits again instead of drifting in.
    writeStage(2, {{2, 2, 9, 0}, {3, 2, 9, 0}});
    TrialKurvoLayer* layer = startGame(2);
    const auto tiles = tilesOf(layer);
    ASSERT_EQ(tiles.size(), 2u);
    const engine::Vec2 joint = (tiles[0]->getPosition() + tiles[1]->getPosition()) * 0.5f;
    // The start is 20 points nearer than 54 + 45 = 99, so the grown ball overlaps both tiles at
    // once. The first frame then takes 2 from each, 9 to 7.
    KurvoBall* ball = addBall(layer, joint - engine::Vec2(0, 54 + 45 - 20), {0, 20});
    ball->updateBigBall();
    driver.step();
    ASSERT_EQ(tiles[0]->tileStructure.count, 7);
    ASSERT_EQ(tiles[1]->tileStructure.count, 7);
    // The ball is sent upwards again without having left the tiles. A game that reacted only to
    // the start of a touch would let it drift in, so the ball must take another hit and end up
    // flying down.
    ball->velocity = {3, 19.8f};
    float deepest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        driver.step();
        const engine::Vec2 p = ball->getPosition();
        for (KurvoTileBlock* t : tiles) {
            const engine::Vec2 c = t->getPosition();
            const float half = TrialKurvoCommon::SetTileSize.width / 2;
            deepest = std::max(deepest, std::min(half - std::fabs(p.x - c.x), half - std::fabs(p.y - c.y)));
        }
    }
    EXPECT_LE(deepest, 0.f) << "the ball drifted into a tile it was touching";
    EXPECT_LT(tiles[0]->tileStructure.count + tiles[1]->tileStructure.count, 14) << "no second hit";
    EXPECT_LT(ball->velocity.y, 0.f);
}
