/*
 * Builds a ball from a launch angle and a type, then moves it by its own velocity each frame.
 * update takes the step and hands over to screenOutBound, which clamps and reflects at the walls
 * and top and retires the ball at the floor. Reflections, there and in bound, change only the
 * signs of the velocity, so the speed is kept. The item upgrades alter a ball already in flight,
 * and sizeRate carries the giant size into the wall margins.
 */
#include "KurvoBall.h"

#include <cmath>

#include "KurvoPhysicsObject.h"
#include "TrialKurvoManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/anim/AnimationPlayer.h"

engine::RefPtr<KurvoBall> KurvoBall::create(float angle, int ballType) {
    return engine::makeRef<KurvoBall>(angle, ballType);
}

bool KurvoBall::init(float angle, int type) {
    ballType = type;
    const bool diffuse = type == TrialKurvoBallDiffuse;
    if (!engine::Sprite::init(diffuse ? "Kurvo_ball_diffuse.png" : TrialKurvoManager::getUseBallFileName()))
        return false;
    setName(TrialKurvoCommon::BallObjectName);
    setCascadeOpacityEnabled(true);
    if (diffuse) {
        auto trail = engine::Sprite::create("Kurvo_effect_diffuse.png");
        if (trail) {
            trail->setPosition(getContentSize().width / 2.f, getContentSize().height + 28.f);
            addChild(trail.get());
            diffuseEffect = trail.get();
        }
    }
    // Cosine and sine give a vector of length 1, so the speed is the same at any angle; pi / 2
    // flies straight up.
    velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * TrialKurvoCommon::ballSpeed;
    sizeRate = 1;
    // Scaled before the body is attached so the body has the drawn radius.
    setScale(TrialKurvoCommon::SetBallSize.width / TrialKurvoCommon::BallSize.width);
    setPhysicsBody(KurvoPhysicsObject::createBallBody(TrialKurvoCommon::SetBallSize.width / 2.f).get());
    scheduleUpdate();
    return true;
}

void KurvoBall::update(float) {
    if (TrialKurvoManager::getInstance()->isGameOver) return;
    previousPosition = getPosition();
    setPosition(getPosition() + velocity);
    if (ballType == TrialKurvoBallDiffuse || isFire) {
        // d points backwards, from the new position to the old. Flying straight up gives a = -90,
        // so a diffuse ball turns to 180, which swings the trail drawn above its picture round
        // behind it, and a fire ball turns to 360, which is upright.
        const engine::Vec2 d = previousPosition - getPosition();
        const float a = std::atan2(d.y, d.x) * 180.f / static_cast<float>(M_PI);
        setRotation(ballType == TrialKurvoBallDiffuse ? 90.f - a : 270.f - a);
    }
    screenOutBound();
}

void KurvoBall::screenOutBound() {
    TrialKurvoManager* manager = TrialKurvoManager::getInstance();
    const engine::Size win = TrialKurvoManager::getWinSize();
    // The drawn radius times sizeRate, so a giant ball turns back three radii from the wall
    // instead of one.
    const float m = TrialKurvoCommon::SetBallSize.width / 2.f * static_cast<float>(sizeRate);
    engine::Vec2 p = getPosition();
    if (p.x <= TrialKurvoCommon::gameJumpWidthSpace + m) {
        // Putting the ball back on the line before flipping lets the next step carry it clear;
        // left beyond the line, it could flip again and stick to the wall.
        p.x = TrialKurvoCommon::gameJumpWidthSpace + m;
        velocity.x = -velocity.x;
    }
    if (p.x >= win.width - (TrialKurvoCommon::gameJumpWidthSpace + m)) {
        p.x = win.width - (TrialKurvoCommon::gameJumpWidthSpace + m);
        velocity.x = -velocity.x;
    }
    const float top = win.height - TrialKurvoCommon::gameJumpTopSpace -
                      TrialKurvoCommon::SetBallSize.height / 2.f * static_cast<float>(sizeRate);
    if (p.y >= top) {
        p.y = top;
        velocity.y = -velocity.y;
    }
    setPosition(p);
    // update keeps running during the fade, with the ball still below the line. isOut stops it
    // from being counted and faded again on each of those frames.
    if (p.y <= TrialKurvoCommon::gameFooterPointY && !isOut) {
        isOut = true;
        if (ballType == TrialKurvoBallNormal) {
            // Raised before the callback, because KurvoBallLayer's callback reads ballCount for
            // the label.
            manager->ballCount += 1;
            if (returnCallback) returnCallback();
        }
        runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::CallFunc::create([this] {
                                               unscheduleUpdate();
                                           }),
                                           engine::RemoveSelf::create()));
    }
}

// Sets the sign outright instead of negating it, so a repeated contact on the same side does no
// harm: (3, -4) sent up becomes (3, 4), and a second call leaves it at (3, 4).
void KurvoBall::bound(int point) {
    switch (point) {
    case TrialKurvoBoundUp: velocity.y = std::fabs(velocity.y); break;
    case TrialKurvoBoundDown: velocity.y = -std::fabs(velocity.y); break;
    case TrialKurvoBoundLeft: velocity.x = -std::fabs(velocity.x); break;
    case TrialKurvoBoundRight: velocity.x = std::fabs(velocity.x); break;
    default: break;
    }
}

void KurvoBall::updateFireBall() {
    // A ball that already burns is skipped, so a second fire item does not stack another effect
    // and flame on it.
    if (ballType == TrialKurvoBallDiffuse || isFire) return;
    const engine::Vec2 centre(getContentSize().width / 2.f, getContentSize().height / 2.f);
    auto player = engine::AnimationPlayer::create("effect_anime");
    if (player) {
        player->setPosition(centre);
        player->play("effect_fire/anime_1", 0);
        addChild(player.get());
        fireEffect = player.get();
    }
    auto flame = engine::Sprite::create("Kurvo_ball_fire.png");
    if (flame) {
        flame->setPosition(centre);
        addChild(flame.get());
    }
    isFire = true;
}

void KurvoBall::updateBigBall() {
    if (ballType == TrialKurvoBallDiffuse) return;
    isBig = true;
    sizeRate = 3;
    // Its own picture at three times the size (a small one scaled up shows its pixels), and a
    // body of the giant radius at the ball's usual scale.
    if (setTexture("Kurvo_ball_giant.png")) {
        const engine::Vec2 centre(getContentSize().width / 2.f, getContentSize().height / 2.f);
        // Flames added earlier were centred on the smaller picture, so they are centred again on
        // this one.
        for (const auto& child : getChildren()) child->setPosition(centre);
        // Width times 1.5 is three times the usual radius of width / 2: for a width of 20, 30
        // against 10. It must agree with sizeRate, which sets the wall margin.
        setPhysicsBody(KurvoPhysicsObject::createBallBody(TrialKurvoCommon::SetBallSize.width * 1.5f).get());
    } else {
        setScale(3.f);
    }
}
