/*
 * Runs one game: createObject() builds the ball layer, the tile field, the swinging pad and the
 * touch panel as children and ties them together with callbacks. A tap goes from the panel to
 * touchBegan(), which clears isReady and hands an angle and start point to the ball layer, whose
 * launch callback sets isReady again. Tile hits reach contactWithTile() by two roads, the physics
 * contact report and the per-frame overlap check in update(). Balls in hand and the end flags live
 * in the shared TrialKurvoManager, which is reset before the children are placed. A clear and a
 * game over both end in finished().
 */
#include "TrialKurvoLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "KurvoBall.h"
#include "KurvoBallLayer.h"
#include "KurvoItem.h"
#include "KurvoTileBlock.h"
#include "KurvoTileLayer.h"
#include "KurvoTouchPanel.h"
#include "TrialKurvoCommon.h"
#include "TrialEndWord.h"
#include "TrialKurvoManager.h"
#include "engine/action/EaseIn.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kCountFont = "HiraKakuProN-W6";
const char* const kFinishKey = "kurvoFinished";

std::string countText(int count) {
    // The sign takes two bytes in UTF-8 and an int at most eleven characters, so 32 bytes cannot
    // overflow.
    char text[32];
    std::snprintf(text, sizeof text, "×%d", count);
    return text;
}

}  // namespace

engine::RefPtr<TrialKurvoLayer> TrialKurvoLayer::create() { return engine::makeRef<TrialKurvoLayer>(); }

bool TrialKurvoLayer::init() {
    if (!engine::Layer::init()) return false;
    isReady = true;
    createObject();
    return true;
}

void TrialKurvoLayer::createObject() {
    const engine::Size win = TrialKurvoManager::getWinSize();
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // Must come first: ballStartPoint, used below for the count, the pad and the next ball, is
    // worked out here.
    manager->initializeData();
    resetContactListner();
    // The hub registers the pack too; registering twice keeps the first.
    engine::AnimationPackManager::getInstance()->registerPack("effect_anime.ssbp");

    auto balls = KurvoBallLayer::create();
    balls->setPosition(0, 0);
    // isReady stays false from the shot until this callback, which holds the pad still and blocks
    // a second shot meanwhile.
    balls->launchFinishedCallback = [this] { isReady = true; };
    // ballCountNode is still null at this point; the lambda reads the member when it is called,
    // after the label further down has been stored.
    balls->countChangedCallback = [this](int count) { TrialEndWord::setOutlinedString(ballCountNode, countText(count)); };
    addChild(balls.get(), 9);
    ballLayer = balls.get();

    // White with a dark rim: black text sank into the dark launch pad under it.
    auto count = TrialEndWord::outlinedText(countText(3), kCountFont, 20, engine::Color4B(255, 255, 255, 255), true);
    count->setPosition(manager->ballStartPoint);
    addChild(count.get(), 12);
    ballCountNode = count.get();
    ballCountLabel = TrialEndWord::faceOf(ballCountNode);

    auto tiles = KurvoTileLayer::create();
    tiles->setPosition(0, 0);
    tiles->warningCallback = [this](bool on) { setWarningSprite(on); };
    tiles->finishedCallback = [this] { finished(); };
    addChild(tiles.get(), 4);
    tileLayer = tiles.get();

    auto line = engine::Sprite::create("Kurvo_line.png");
    // An empty sprite stands in for a missing picture, so the calls below have an object to work
    // on.
    if (!line) line = engine::Sprite::create();
    // Height 180 + 100 = 280 points. The line starts invisible and is faded in and out by
    // setWarningSprite().
    line->setPosition(win.width / 2.f, TrialKurvoCommon::gameFooterPointY + TrialKurvoCommon::warningUpPointY);
    line->setOpacity(0);
    addChild(line.get(), 10);
    warningSprite = line.get();

    auto touch = KurvoTouchPanel::create();
    touch->setPosition(0, 0);
    touch->touchCallback = [this](engine::Touch* t) { touchBegan(t); };
    addChild(touch.get(), 13);
    touchPanel = touch.get();

    auto pad = engine::Sprite::create("Kurvo_lunch_pad.png");
    if (!pad) pad = engine::Sprite::create();
    pad->setPosition(manager->ballStartPoint);
    // The pad turns about a point roughly a third of the way up its picture, so its top edge
    // sweeps an arc.
    pad->setAnchorPoint(engine::Vec2(0.5f, 0.3478261f));
    // Starts at the low end of the swing, which fits the initial moveDirection of 0.
    pad->setRotation(-80.f);
    addChild(pad.get(), 11);
    lunchPad = pad.get();

    scheduleUpdate();

    auto rules = engine::DrawNode::create();
    const engine::Color4F grey(56.f / 255.f, 56.f / 255.f, 56.f / 255.f, 1.f);
    const float top = win.height - TrialKurvoCommon::gameJumpTopSpace;
    rules->drawSegment(engine::Vec2(0, top), engine::Vec2(win.width, top), 1.f, grey);
    rules->drawSegment(engine::Vec2(0, TrialKurvoCommon::gameFooterPointY),
                       engine::Vec2(win.width, TrialKurvoCommon::gameFooterPointY), 1.f, grey);
    addChild(rules.get(), 7);

    auto next = engine::Sprite::create(TrialKurvoManager::getUseBallFileName());
    if (!next) next = engine::Sprite::create();
    next->setPosition(manager->ballStartPoint);
    // 30 / 29 enlarges the picture by about 3 percent, to the set ball size.
    next->setScale(TrialKurvoCommon::SetBallSize.width / TrialKurvoCommon::BallSize.width);
    addChild(next.get(), 7);
    nextBallSprite = next.get();

    auto effect = engine::AnimationPlayer::create("effect_anime");
    // effectPlayer stays null when the animation cannot be made; the freeze item then has no
    // effect on the field.
    if (effect) {
        addChild(effect.get(), 8);
        effectPlayer = effect.get();
    }
    updateLaunchPoint();

    // A field that starts without tiles would never get the hit that ends the game, so it is ended
    // here, still inside init().
    if (tileLayer->getAllBlockCount() < 1 && !manager->isFinished) {
        manager->isFinished = true;
        finished();
    }
}

void TrialKurvoLayer::resetContactListner() {
    engine::Scene* scene = getScene();
    engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // Before the layer is in its screen there is no world yet; onEnter installs it then.
    if (!world) return;
    // The layer is passed as the owner, the same key onExit() uses to take the callback off again.
    world->setContactBeginCallback([this](engine::PhysicsContact& c) { return onContactBegin(c); }, this);
}

void TrialKurvoLayer::onEnter() {
    engine::Layer::onEnter();
    engine::Scene* scene = getScene();
    if (!scene || !scene->getPhysicsWorld())
        ENGINE_LOG("TrialKurvoLayer: the screen has no physics world; balls will not meet tiles or items");
    resetContactListner();
}

void TrialKurvoLayer::onExit() {
    engine::Scene* scene = getScene();
    // The callback captures this layer, so it is removed before the layer leaves the scene.
    if (scene && scene->getPhysicsWorld()) scene->getPhysicsWorld()->removeContactBeginCallback(this);
    engine::Layer::onExit();
}

// Order matters: overlaps are resolved even while isReady is false, because that is when balls are
// being fired; only the swing of the pad waits for isReady.
void TrialKurvoLayer::update(float) {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    if (nextBallSprite) nextBallSprite->setVisible(manager->ballCount > 0);
    if (!manager->isGameOver) resolveTileOverlaps();
    if (!isReady || manager->isGameOver) return;
    const float r = lunchPad->getRotation();
    // The turn is checked on the current angle, so the swing overshoots a little at the top: from
    // -80 in steps of 3 it passes 79, reaches 82, then goes back to 79. On the way down it lands
    // on -80 exactly and turns there.
    if (r >= 80.f && moveDirection == 0) moveDirection = 1;
    float step;
    if (r <= -80.f && moveDirection == 1) {
        moveDirection = 0;
        step = 3.f;
    } else {
        step = moveDirection == 1 ? -3.f : 3.f;
    }
    lunchPad->setRotation(r + step);
    updateLaunchPoint();
}

void TrialKurvoLayer::updateLaunchPoint() {
    if (!lunchPad) return;
    const engine::Size s = lunchPad->getContentSize();
    // The middle of the pad's top edge, taken through world space so that the pad's rotation and
    // anchor are included. It must be refreshed after each change of rotation, or the ball would
    // leave from an old position.
    launchPoint = convertToNodeSpace(lunchPad->convertToWorldSpace(engine::Vec2(s.width / 2.f, s.height)));
    if (nextBallSprite) nextBallSprite->setPosition(launchPoint);
}

void TrialKurvoLayer::touchBegan(engine::Touch*) {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // A tap is ignored after the end, with no ball in hand, or while the previous shot is still
    // being launched.
    if (manager->isGameOver || manager->isFinished || manager->ballCount < 1 || !isReady) return;
    // The field stands still until the first accepted shot.
    if (shotCount == 0) tileLayer->moveStart();
    ++shotCount;
    isReady = false;
    // Turns the pad's rotation into a firing angle in radians: upright (0) gives 90 degrees, -80
    // gives 170 and 80 gives 10.
    const float angle = (90.f - lunchPad->getRotation()) * static_cast<float>(M_PI) / 180.f;
    // launchPoint is in this layer's space, so it is carried over to the ball layer's space.
    ballLayer->startMoveBall(angle, ballLayer->convertToNodeSpace(convertToWorldSpace(launchPoint)));
}

// Sorts a physics contact into ball against tile or ball against item and passes it on. Pairs
// without a ball, or whose nodes are of another class, are left alone.
bool TrialKurvoLayer::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsBody* bodyA = contact.getBodyA();
    engine::PhysicsBody* bodyB = contact.getBodyB();
    engine::Node* nodeA = contact.getNodeA();
    engine::Node* nodeB = contact.getNodeB();
    if (!bodyA || !bodyB || !nodeA || !nodeB) return true;
    // The normal points from A to B; put the ball (the lower category) first.
    engine::Vec2 normal = contact.getNormal();
    // Categories are ball 1, tile 2, item 4, so the smaller one is the ball. When the bodies swap,
    // the normal must turn too: tile as A with normal (0, -1) becomes ball first with (0, 1),
    // which still points from ball to tile.
    if (bodyA->getCategoryBitmask() > bodyB->getCategoryBitmask()) {
        std::swap(bodyA, bodyB);
        std::swap(nodeA, nodeB);
        normal = engine::Vec2(-normal.x, -normal.y);
    }
    if (!(bodyA->getCategoryBitmask() & TrialKurvoCommon::BALL_BITMASK)) return true;
    auto* ball = dynamic_cast<KurvoBall*>(nodeA);
    if (!ball) return true;
    if (bodyB->getCategoryBitmask() & TrialKurvoCommon::TILE_BITMASK) {
        if (auto* tile = dynamic_cast<KurvoTileBlock*>(nodeB)) contactWithTile(ball, tile, normal);
    } else if (bodyB->getCategoryBitmask() & TrialKurvoCommon::ITEM_BITMASK) {
        if (auto* item = dynamic_cast<KurvoItem*>(nodeB)) contactWithItem(item);
    }
    return true;
}

// Applies one hit, for a new contact as well as for a lasting overlap. The normal must point from
// the ball to the tile; its length does not matter.
void TrialKurvoLayer::contactWithTile(KurvoBall* ball, KurvoTileBlock* tile, const engine::Vec2& normal) {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    // A burning ball is not turned away, so it carries on through the tile.
    if (ball->isFire) {
        tile->startGlimGlimAnimation();
        tile->contactedFireBall();
    } else {
        int point;
        // The larger component picks the side, and a tie counts as vertical. Normal (-1, 0) means
        // the tile is on the left, so the ball is sent right; (0, 1) means it is above, so the
        // ball is sent down.
        if (std::fabs(normal.x) > std::fabs(normal.y)) point = normal.x < 0 ? TrialKurvoBoundRight : TrialKurvoBoundLeft;
        else point = normal.y < 0 ? TrialKurvoBoundUp : TrialKurvoBoundDown;
        ball->bound(point);
        // Size is tested before kind, so a big ball takes 2 even if it is a diffuse one; otherwise
        // a diffuse ball takes 4 and a normal one 1.
        const int damage = ball->isBig ? 2 : (ball->ballType == TrialKurvoBallDiffuse ? 4 : 1);
        tile->startGlimGlimAnimation();
        tile->contactedBall(damage);
    }
    // Checked after each hit, as this one may have taken the last tile; isFinished keeps later
    // hits from ending the game again.
    if (tileLayer->getAllBlockCount() <= 0 && !manager->isFinished) {
        manager->isFinished = true;
        finished();
    }
}

void TrialKurvoLayer::resolveTileOverlaps() {
    if (!ballLayer || !tileLayer) return;
    // Tiles with no hits left are passed over, as are balls that are out or burning; a burning
    // ball needs no turning away.
    std::vector<KurvoTileBlock*> tiles;
    for (const auto& c : tileLayer->getChildren())
        if (auto* t = dynamic_cast<KurvoTileBlock*>(c.get()); t && t->tileStructure.count > 0) tiles.push_back(t);
    std::vector<KurvoBall*> balls;
    for (const auto& c : ballLayer->getChildren())
        if (auto* b = dynamic_cast<KurvoBall*>(c.get()); b && !b->isOut && !b->isFire) balls.push_back(b);
    std::set<std::pair<const KurvoBall*, const KurvoTileBlock*>> now;
    for (KurvoBall* ball : balls) {
        const engine::Vec2 centre = ballLayer->convertToWorldSpace(ball->getPosition());
        const float radius = ball->getBoundingBox().size.width / 2.f;
        for (KurvoTileBlock* tile : tiles) {
            const engine::Rect box = tile->getBoundingBox();
            const engine::Vec2 lo = tileLayer->convertToWorldSpace(box.origin);
            const engine::Vec2 hi = tileLayer->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
            // Clamping the centre to the box gives the tile point closest to the ball. With a box
            // from x 100 to 208 and a centre at x 215 level with the tile, that is x 208, so out
            // is (7, 0) and a radius of 14.5 overlaps.
            const engine::Vec2 nearest(std::clamp(centre.x, lo.x, hi.x), std::clamp(centre.y, lo.y, hi.y));
            engine::Vec2 out = centre - nearest;  // from the tile towards the ball
            const float d = std::hypot(out.x, out.y);
            if (d >= radius) continue;
            if (d < 1e-3f) {
                // Centre inside: out through the nearest side.
                const float left = centre.x - lo.x, right = hi.x - centre.x, down = centre.y - lo.y, up = hi.y - centre.y;
                // With 10 to the left, 98 to the right, 50 below and 58 above, the way out is (-1,
                // 0). Equal distances are settled in the order left, right, down, up.
                const float m = std::min({left, right, down, up});
                out = m == left ? engine::Vec2(-1, 0) : m == right ? engine::Vec2(1, 0) : m == down ? engine::Vec2(0, -1)
                                                                                                  : engine::Vec2(0, 1);
            }
            const auto key = std::make_pair(static_cast<const KurvoBall*>(ball), static_cast<const KurvoTileBlock*>(tile));
            now.insert(key);
            // A negative dot product means the ball moves against the way out, that is, deeper
            // into the tile. Out (7, 0) with velocity (-20, 0) gives -140. A ball already leaving
            // is not hit again.
            const bool goingIn = ball->velocity.x * out.x + ball->velocity.y * out.y < 0;
            // Only a pair also seen in the previous frame counts, which leaves the first touch to
            // the contact report. The direction is negated because contactWithTile() expects ball
            // to tile.
            if (overlapping_.count(key) && goingIn) contactWithTile(ball, tile, engine::Vec2(-out.x, -out.y));
        }
    }
    // Replacing the whole set forgets pairs that have parted. The stored pointers are only
    // compared, never followed, so they may outlive their nodes.
    overlapping_ = std::move(now);
}

void TrialKurvoLayer::contactWithItem(KurvoItem* item) {
    // An item can be touched by several balls; once it is marked as got, further touches do
    // nothing.
    if (item->isGot) return;
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    const engine::Vec2 itemWorld = item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition())
                                                     : item->getPosition();
    switch (item->tileType) {
    case TrialKurvoPlus:
        createPlusLabel(convertToNodeSpace(itemWorld));
        manager->ballCount += 1;
        ballLayer->updateBallCount(manager->ballCount);
        break;
    case TrialKurvoFreeze:
        // A freeze picked up while the field is not moving has no effect, though the item is still
        // used up below.
        if (tileLayer->isMoveEnable && effectPlayer) {
            const engine::Size win = TrialKurvoManager::getWinSize();
            effectPlayer->setPosition(win.width / 2.f, win.height / 2.f + 190.f);
            effectPlayer->setSpeed(1.5f);
            effectPlayer->setEndCallback(
                [this](engine::AnimationPlayer*, const std::string&) { endFreezeItemAnimation(); });
            // The field stops only if the animation really starts, since its end callback is what
            // sets the field moving again.
            if (effectPlayer->play("effect_freeze/anime_1", 1)) tileLayer->isMoveEnable = false;
        }
        break;
    case TrialKurvoDiffuse:
        ballLayer->actionDiffuseItem(itemWorld);
        break;
    case TrialKurvoFire:
        ballLayer->actionFireItem();
        break;
    case TrialKurvoBig:
        ballLayer->actionBigBallItem();
        break;
    default:
        break;
    }
    item->getItem();
}

void TrialKurvoLayer::createPlusLabel(const engine::Vec2& position) {
    auto label = engine::Label::createWithSystemFont("+1", kCountFont, 25);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(position);
    addChild(label.get(), 12);
    label->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}

void TrialKurvoLayer::setWarningSprite(bool on) {
    if (!warningSprite) return;
    // The running fade is stopped first, so that the blinking and the final fade-out never work on
    // the opacity together. The shared tag is how the next call finds the action; one blink lasts
    // 1.2 seconds.
    warningSprite->stopActionByTag(warningActionTag);
    engine::RefPtr<engine::Action> action;
    if (on) {
        action = engine::RepeatForever::create(
            engine::Sequence::create(engine::EaseIn::create(engine::FadeIn::create(0.6f), 2.f),
                                     engine::EaseIn::create(engine::FadeOut::create(0.6f), 2.f)));
    } else {
        action = engine::EaseIn::create(engine::FadeOut::create(0.6f), 2.f);
    }
    action->setTag(warningActionTag);
    warningSprite->runAction(action.get());
}

void TrialKurvoLayer::endFreezeItemAnimation() {
    if (tileLayer) tileLayer->isMoveEnable = true;
}

void TrialKurvoLayer::finished() {
    // A clear and a game over can both reach here in one game; the hub hears one end.
    if (endSignalled_) return;
    endSignalled_ = true;
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    manager->isFinished = true;
    // A game over outranks a clear: the win word is asked for only when isGameOver is false and no
    // tile is left.
    TrialEndWord::show(this, !manager->isGameOver && tileLayer && tileLayer->getAllBlockCount() <= 0);
    // The callback is looked up when the timer fires, not now. So even when an empty field ends
    // the game inside init(), an owner that sets finishedCallback soon after create() is still
    // told.
    scheduleOnce(
        [this](float) {
            if (finishedCallback) finishedCallback();
        },
        1.0f, kFinishKey);
}
