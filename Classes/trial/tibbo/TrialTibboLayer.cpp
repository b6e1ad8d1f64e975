/*
 * Runs the game's turns by connecting the touch panel, balls, tiles and physics contacts. A drag
 * sets the aim, and its release launches the shot. Contacts during flight bounce balls, hit tiles
 * and turn rings into extra balls. The turn closes when the shot is back and the extra balls are
 * gathered; then the tiles step down one row and aiming opens again. Progress is kept in this
 * layer's flags and in the shared manager's counters, and the different endings all go through
 * endPlay.
 */
#include "tibbo/TrialTibboLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "SoundManager.h"
#include "TrialEndWord.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "tibbo/TibboEnums.h"
#include "tibbo/TrialTibboBall.h"
#include "tibbo/TrialTibboBallLayer.h"
#include "tibbo/TrialTibboItem.h"
#include "tibbo/TrialTibboManager.h"
#include "tibbo/TrialTibboTileBlock.h"
#include "tibbo/TrialTibboTileLayer.h"
#include "tibbo/TrialTibboTouchPanel.h"

namespace {
// Lets fireAtLocation find the tutorial hand again without a stored pointer.
constexpr int kTutorialTag = 102;
constexpr float kPi = 3.14159265358979f;
}  // namespace

engine::RefPtr<TrialTibboLayer> TrialTibboLayer::create() { return engine::makeRef<TrialTibboLayer>(); }

bool TrialTibboLayer::init() {
    if (!engine::Layer::init()) return false;
    createObject();
    resetContactListner();
    showTutorial();
    return true;
}

// A layer that is not yet in a scene has no physics world, so the attempt in init may install
// nothing. Entering the scene tries again, and contactInstalled_ avoids a second installation.
void TrialTibboLayer::onEnter() {
    engine::Layer::onEnter();
    if (!contactInstalled_) resetContactListner();
}

void TrialTibboLayer::createObject() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // The point (-1000, -1000) means that no drag is in progress; drawTargetLine and
    // fireAtLocation depend on this exact pair.
    aimStartPoint = engine::Vec2(-1000, -1000);
    // Must come before the child layers are created, as they read sizes, the start point and the
    // ball count from the manager.
    m->initializeData();
    const engine::Size win = m->visibleSize();

    auto balls = TrialTibboBallLayer::create();
    balls->setPosition(0, 0);
    // Aiming is locked from launch until the tile layer reports through movedDownCallback that its
    // row step is done.
    balls->launchStartedCallback = [this] { isAimEnable = false; };
    balls->allBackCallback = [this] { onAllBallBack(); };
    balls->itemBallLandedCallback = [this] { onItemBallLanded(); };
    balls->itemBallCollectedCallback = [this] { onItemBallCollected(); };
    addChild(balls.get(), 7);
    ballLayer = balls.get();

    auto tiles = TrialTibboTileLayer::create();
    tiles->setPosition(0, 0);
    tiles->movedDownCallback = [this] { isAimEnable = true; };
    tiles->finishedCallback = [this] { endPlay(); };
    addChild(tiles.get(), 5);
    tileLayer = tiles.get();

    auto touch = TrialTibboTouchPanel::create();
    touch->setPosition(0, 0);
    touch->aimCallback = [this](const engine::Vec2& p) { aimAtLocation(p); };
    touch->fireCallback = [this](const engine::Vec2& p) { fireAtLocation(p); };
    addChild(touch.get(), 8);
    touchLayer = touch.get();

    targetDots.clear();
    // The dots are made once and then just shown, moved and hidden, so aiming creates no sprites.
    for (int i = 0; i < 16; ++i) {
        auto dot = engine::Sprite::create("Tibbo_maru.png");
        dot->setVisible(false);
        addChild(dot.get(), 6);
        targetDots.push_back(dot.get());
    }
    auto arrow = engine::Sprite::create("Tibbo_yajirushi.png");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    arrow->setVisible(false);
    addChild(arrow.get(), 6);
    targetArrow = arrow.get();

    auto floor = engine::DrawNode::create();
    // floorPointY is the height of a resting ball's centre, so the line lies half a ball lower:
    // 100 with a ball height of 20 gives 90.
    const float y = m->floorPointY - m->ballSize.height / 2;
    floor->drawSegment(engine::Vec2(0, y), engine::Vec2(win.width, y), 1.f,
                       engine::Color4F(56 / 255.f, 56 / 255.f, 56 / 255.f, 1.f));
    addChild(floor.get(), 6);

    // A stage without blocks ends at once. This check has to stay last, because endPlay uses the
    // touch and tile layers made above.
    if (tileLayer->getAllBlockCount() < 1 && !m->isFinished) endPlay();
}

void TrialTibboLayer::resetContactListner() {
    contactListener = [this](engine::PhysicsContact& contact) { return onContactBegin(contact); };
    engine::Scene* scene = getScene();
    engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // Remembers whether a world was there, which is what onEnter checks.
    contactInstalled_ = world != nullptr;
    if (world) world->setContactBeginCallback(contactListener, this);
}

bool TrialTibboLayer::onContactBegin(engine::PhysicsContact& contact) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    engine::Node* nodeA = contact.getNodeA();
    engine::Node* nodeB = contact.getNodeB();
    engine::PhysicsBody* bodyA = contact.getBodyA();
    engine::PhysicsBody* bodyB = contact.getBodyB();
    if (!nodeA || !nodeB || !bodyA || !bodyB) return true;
    engine::Vec2 normal = contact.getNormal();
    // Box2D picks which body is A; the rule wants the ball first, with the normal from it.
    if (bodyA->getCategoryBitmask() > bodyB->getCategoryBitmask()) {
        std::swap(nodeA, nodeB);
        std::swap(bodyA, bodyB);
        normal = engine::Vec2(-normal.x, -normal.y);
    }
    if (!(bodyA->getCategoryBitmask() & static_cast<uint32_t>(m->ballCategory))) return true;
    auto* ball = dynamic_cast<TrialTibboBall*>(nodeA);
    if (!ball) return true;

    if (bodyB->getCategoryBitmask() & static_cast<uint32_t>(m->tileCategory)) {
        auto* tile = dynamic_cast<TrialTibboTileBlock*>(nodeB);
        // A tile with no hits left may still report a contact, and it must not bounce the ball or
        // be hit again.
        if (!tile || tile->tileStructure.count <= 0) return true;
        // The larger part of the normal decides which side was hit, and a tie counts as vertical.
        // The normal points from ball to tile: (0, 1) means the tile is above, so the ball goes
        // down; (-0.9, 0.3) means it is to the left, so the ball goes right.
        int order;
        if (std::fabs(normal.x) > std::fabs(normal.y))
            order = normal.x < 0 ? TibboContactRight : TibboContactLeft;
        else
            order = normal.y < 0 ? TibboContactUp : TibboContactDown;
        ball->bound(order);
        tile->startGlimGlimAnimation();
        tile->contactedBall();
        // Checked after the hit is handled, and the tile is not used afterwards, since endPlay
        // empties the tile layer.
        if (tileLayer->getAllBlockCount() < 1 && !m->isFinished) endPlay();
        SoundManager::getInstance()->PlaySE(SoundManager::HitSE);
    } else if (bodyB->getCategoryBitmask() & static_cast<uint32_t>(m->itemCategory)) {
        auto* ring = dynamic_cast<TrialTibboItem*>(nodeB);
        if (!ring || ring->isTaken()) return true;
        // The cell is read while the ring is still on the board. The new ball joins ballCount at
        // once, but the current shot keeps its size; itemBallCount tells the end of the turn how
        // many extra balls to wait for.
        ballLayer->createItemBall(ring->cell);
        ring->getItem();
        m->ballCount += 1;
        m->itemBallCount += 1;
    }
    return true;
}

// Shown on stage 1 only. The hand strokes 200 points downwards to teach the pull-back gesture,
// then fades out and jumps back to the top while it is invisible. One cycle takes 2.1 s.
void TrialTibboLayer::showTutorial() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (m->stageNumber != 1) return;
    const engine::Size win = m->visibleSize();
    const engine::Vec2 from(win.width / 2, win.height / 2 + 100);
    const engine::Vec2 to(win.width / 2, win.height / 2 - 100);
    auto hand = engine::Sprite::create("Tibbohand.png");
    hand->setScale(0.5f);
    hand->setPosition(from);
    addChild(hand.get(), 9, kTutorialTag);
    auto stroke = engine::Spawn::create(engine::EaseOut::create(engine::MoveTo::create(1.f, to).get(), 0.5f),
                                        engine::FadeTo::create(1.f, 100), nullptr);
    auto cycle = engine::Sequence::create(stroke, engine::FadeOut::create(0.3f), engine::DelayTime::create(0.5f),
                                          engine::Place::create(from), engine::FadeIn::create(0.3f), nullptr);
    hand->runAction(engine::RepeatForever::create(cycle.get()).get());
}

void TrialTibboLayer::aimAtLocation(const engine::Vec2& location) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (m->isGameOver || m->isFinished || !isAimEnable) return;
    // Each accepted aim event clears the last turn's counters and flags. That is possible here
    // because isAimEnable is false while a shot is running, so a touch in mid-turn cannot wipe its
    // progress.
    m->itemBallCount = 0;
    m->landedItemBallCount = 0;
    m->collectedItemBallCount = 0;
    isItemBallLanded = false;
    isBallBack = false;
    isItemBallCollected = false;
    drawTargetLine(location);
}

void TrialTibboLayer::hideTargetLine() {
    for (engine::Sprite* dot : targetDots) dot->setVisible(false);
    targetArrow->setVisible(false);
}

void TrialTibboLayer::drawTargetLine(const engine::Vec2& location) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    // The first point of a drag becomes its anchor. It shows no line, as there is no direction
    // yet.
    if (aimStartPoint.x == -1000 && aimStartPoint.y == -1000) {
        aimStartPoint = location;
        hideTargetLine();
        isAimValid = true;
        return;
    }
    // Aiming works like a slingshot: the finger pulls down and the balls fly the opposite way. A
    // finger above the anchor, or exactly on it, cancels the aim until it moves to a valid place.
    if (location.y > aimStartPoint.y || (location.x == aimStartPoint.x && location.y == aimStartPoint.y)) {
        hideTargetLine();
        isAimValid = false;
        return;
    }
    const float dx = aimStartPoint.x - location.x;
    const float dy = aimStartPoint.y - location.y;
    aimAngle = std::atan2(dy, dx);
    // Refuses shots within 0.1 radian, about 6 degrees, of level. At that angle a ball climbs
    // roughly 2 of its 20 points per frame and would spend very long between the walls.
    if (aimAngle > kPi - 0.1f || aimAngle < 0.1f) {
        hideTargetLine();
        isAimValid = false;
        return;
    }
    isAimValid = true;
    // A longer pull spreads and enlarges the dots but does not change the speed. Anchor (200, 300)
    // and finger (140, 220) give dx 60, dy 80, d 100 and about 53 degrees; the spacing is 30 and
    // the dot size 7, so the dots start 110 points from the ball and follow every 30.
    const float d = std::hypot(dx, dy);
    const float spacing = std::clamp(0.3f * d, 20.f, 45.f);
    const float dotSize = std::clamp(0.07f * d, 5.f, 10.f);
    const engine::Vec2 dir(std::cos(aimAngle), std::sin(aimAngle));
    for (size_t i = 0; i < targetDots.size(); ++i) {
        engine::Sprite* dot = targetDots[i];
        dot->setScale(dotSize / 75.f * 1.5f);
        dot->setPosition(m->ballStartPoint + dir * (spacing * static_cast<float>(i + 1) + 80.f));
        dot->setVisible(true);
    }
    targetArrow->setPosition(m->ballStartPoint + dir * 20.f);
    // Node rotation runs clockwise in degrees while aimAngle runs counter-clockwise from the
    // right, so 53 degrees becomes 37 and straight up becomes 0.
    targetArrow->setRotation(90.f - aimAngle * 180.f / kPi);
    targetArrow->setVisible(true);
}

void TrialTibboLayer::fireAtLocation(const engine::Vec2& location) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (m->isGameOver) return;
    const bool moved = !(location.x == aimStartPoint.x && location.y == aimStartPoint.y);
    // A plain tap sets isAimValid too, so the movement test is what keeps it from firing. During a
    // turn no aim is accepted and isAimValid stays false from the last release, which blocks a
    // second shot.
    if (moved && isAimValid) {
        // Allows the new turn its single row step; this must happen before any ball can come back.
        rowStepped_ = false;
        ballLayer->startMoveBall(aimAngle);
    }
    hideTargetLine();
    aimStartPoint = engine::Vec2(-1000, -1000);
    isAimValid = false;
    // The first release ends the tutorial, even if it fired nothing.
    if (engine::Node* hand = getChildByTag(kTutorialTag)) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
}

void TrialTibboLayer::rowStep() {
    // One row step per turn, and none once the game has ended.
    if (rowStepped_ || TrialTibboManager::getInstance()->isFinished) return;
    // Set before the call, so that anything downAllBlock triggers cannot step the row twice.
    rowStepped_ = true;
    tileLayer->downAllBlock();
}

void TrialTibboLayer::endCheck() {
    if (tileLayer->getAllBlockCount() < 1 && !TrialTibboManager::getInstance()->isFinished) endPlay();
}

// One of three events that can close a turn, together with the extra balls landing and being
// collected. Without rings the turn closes here. With two rings, and one extra ball still falling,
// nothing happens until onItemBallLanded sees 2 of 2 and starts the roll; onItemBallCollected then
// sees 2 of 2 and steps the row.
void TrialTibboLayer::onAllBallBack() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    isBallBack = true;
    if (m->itemBallCount < 1) {
        rowStep();
        ballLayer->reCalculateBallCount();
        endCheck();
        return;
    }
    if (isItemBallLanded) {
        ballLayer->recoverItemBall();
        if (isItemBallCollected) {
            rowStep();
            endCheck();
        }
    }
}

void TrialTibboLayer::onItemBallLanded() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (m->landedItemBallCount != m->itemBallCount) return;
    isItemBallLanded = true;
    // Extra balls that land early wait on the floor, because the next start point is unknown until
    // a ball of the shot is back.
    if (isBallBack) {
        ballLayer->recoverItemBall();
        if (isItemBallCollected) {
            rowStep();
            endCheck();
        }
    }
}

void TrialTibboLayer::onItemBallCollected() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (m->collectedItemBallCount != m->itemBallCount) return;
    // ballCount has included the new balls since the rings were hit; the label shows them once
    // they have all rolled in.
    ballLayer->reCalculateBallCount();
    isItemBallCollected = true;
    if (isItemBallLanded && isBallBack) {
        ballLayer->recoverItemBall();
        rowStep();
        endCheck();
    }
}

void TrialTibboLayer::endPlay() {
    if (ended_) return;  // a clear and a game over never signal twice
    ended_ = true;
    TrialTibboManager::getInstance()->isFinished = true;
    // The end word depends on isGameOver, so a lost game must set that flag before calling
    // endPlay; otherwise it is shown as cleared.
    TrialEndWord::show(this, !TrialTibboManager::getInstance()->isGameOver);
    touchLayer->denayTouch();
    tileLayer->removeAllChildren();
    // Leaves the end word on screen for 1.5 s before the owner is told.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::CallFunc::create([this] {
                                           if (finishedCallback) finishedCallback();
                                       }),
                                       nullptr)
                  .get());
}
