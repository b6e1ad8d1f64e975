/*
 * Turns the balls in hand into flying children and keeps the count label in step. startMoveBall
 * adds the first ball at once and schedules the rest; adding a normal ball takes one off the
 * manager's ballCount, and its return to the floor puts one back. isUpdateBallCount holds the
 * label still during a launch until endLaunch reopens it and reports the count. The item methods
 * change balls in flight or add spray balls, which leave ballCount alone.
 */
#include "KurvoBallLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "KurvoBall.h"
#include "TrialKurvoCommon.h"
#include "TrialKurvoManager.h"

engine::RefPtr<KurvoBallLayer> KurvoBallLayer::create() { return engine::makeRef<KurvoBallLayer>(); }

bool KurvoBallLayer::init() {
    if (!engine::Layer::init()) return false;
    isUpdateBallCount = true;
    return true;
}

void KurvoBallLayer::startMoveBall(float angle, const engine::Vec2& position) {
    if (isUpdateBallCount && countChangedCallback) countChangedCallback(0);
    isUpdateBallCount = false;
    // Read before the first ball lowers it, so balls that return during the launch wait for the
    // next one. With 3 in hand they leave at 0, 0.15 and 0.3 s, and the last one ends the launch.
    const int n = TrialKurvoManager::getInstance()->ballCount;
    // Part of each timer's key, so the timers of one launch cannot share a key with those of
    // another.
    const int serial = ++launchSerial_;
    // Nothing is left to schedule here, so the launch ends within this call; with no ball in hand
    // the finish is still reported.
    if (n <= 1) {
        if (n == 1) addNormalBall(angle, position);
        endLaunch();
        return;
    }
    addNormalBall(angle, position);
    for (int i = 1; i < n; ++i) {
        const bool last = i == n - 1;
        scheduleOnce(
            [this, angle, position, last](float) {
                addNormalBall(angle, position);
                if (last) endLaunch();
            },
            launchInterval * static_cast<float>(i), "kurvoLaunch" + std::to_string(serial) + "_" + std::to_string(i));
    }
}

void KurvoBallLayer::addNormalBall(float angle, const engine::Vec2& position) {
    auto ball = KurvoBall::create(angle, TrialKurvoBallNormal);
    if (ball) {
        ball->setPosition(position);
        ball->returnCallback = [this] { updateBallCount(TrialKurvoManager::getInstance()->ballCount); };
        addChild(ball.get());
    }
    TrialKurvoManager::getInstance()->ballCount -= 1;
}

void KurvoBallLayer::endLaunch() {
    isUpdateBallCount = true;
    if (launchFinishedCallback) launchFinishedCallback();
    if (countChangedCallback) countChangedCallback(std::max(0, TrialKurvoManager::getInstance()->ballCount));
}

void KurvoBallLayer::updateBallCount(int count) {
    if (isUpdateBallCount && countChangedCallback) countChangedCallback(std::max(0, count));
}

void KurvoBallLayer::actionFireItem() {
    // Returning false lets the search go on to the next ball. Spray balls carry the same name and
    // are turned away inside the ball's own method.
    enumerateChildren(TrialKurvoCommon::BallObjectName, [](engine::Node* node) {
        if (auto* ball = dynamic_cast<KurvoBall*>(node)) ball->updateFireBall();
        return false;
    });
}

void KurvoBallLayer::actionBigBallItem() {
    enumerateChildren(TrialKurvoCommon::BallObjectName, [](engine::Node* node) {
        if (auto* ball = dynamic_cast<KurvoBall*>(node)) ball->updateBigBall();
        return false;
    });
}

void KurvoBallLayer::actionDiffuseItem(const engine::Vec2& position) {
    // Converted once, so the later balls start from the same point in the layer as the first.
    const engine::Vec2 local = convertToNodeSpace(position);
    const float angles[] = {static_cast<float>(M_PI / 4), static_cast<float>(M_PI / 3), static_cast<float>(M_PI / 2)};
    const int serial = ++diffuseSerial_;
    for (int i = 0; i < 3; ++i) {
        // Captures by value, since the second and third balls are made after this method has
        // returned.
        auto make = [this, local, angle = angles[i]] {
            auto ball = KurvoBall::create(angle, TrialKurvoBallDiffuse);
            if (!ball) return;
            ball->setPosition(local);
            addChild(ball.get());
        };
        if (i == 0) make();
        else
            scheduleOnce([make](float) { make(); }, 0.2f * static_cast<float>(i),
                         "kurvoDiffuse" + std::to_string(serial) + "_" + std::to_string(i));
    }
}
