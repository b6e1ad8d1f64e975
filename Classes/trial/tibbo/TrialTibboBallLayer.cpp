/*
 * Runs one shot from launch to the last ball's return. startMoveBall schedules the launches, each
 * ball reports back to reachedBottomPoint, and the last report fires allBackCallback. The first
 * ball back picks the next start point, which becomes the launch point once the whole shot is
 * home. Extra balls from rings are children too, but they are counted in the manager and stay
 * outside the shot's own count.
 */
#include "tibbo/TrialTibboBallLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "tibbo/TrialTibboBall.h"
#include "tibbo/TrialTibboItemBall.h"
#include "tibbo/TrialTibboManager.h"

engine::RefPtr<TrialTibboBallLayer> TrialTibboBallLayer::create() { return engine::makeRef<TrialTibboBallLayer>(); }

bool TrialTibboBallLayer::init() {
    if (!engine::Layer::init()) return false;
    TrialTibboManager* m = TrialTibboManager::getInstance();
    auto next = engine::Sprite::create(m->getUseBallFileName());
    next->setPosition(m->ballStartPoint);
    next->setScale(m->ballSize.width / m->ballImageSize.width);
    addChild(next.get());
    nextBallSprite = next.get();

    auto label = engine::Label::createWithTTF("", m->fontName, 15);
    label->setSystemFontSize(30);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    addChild(label.get());
    ballCountLabel = label.get();
    updateBallCount(m->ballCount, m->visibleSize().width / 2);
    return true;
}

void TrialTibboBallLayer::startMoveBall(float angle) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (launchStartedCallback) launchStartedCallback();
    returnedCount = 0;
    // The shot size is fixed here because hitting a ring raises ballCount in mid-flight. Without
    // this copy the return count would wait for balls that were never launched.
    shotBallCount = m->ballCount;
    nextBallSprite->setVisible(false);
    isFirstBack = false;
    for (int i = 0; i < shotBallCount; ++i) {
        // Each launch is its own delayed action: the first ball leaves after 0.12 s, the tenth
        // after 1.2 s.
        runAction(engine::Sequence::create(
                      engine::DelayTime::create(static_cast<float>(i + 1) * 0.12f), engine::CallFunc::create([this, angle] {
                          TrialTibboManager* mm = TrialTibboManager::getInstance();
                          auto ball = TrialTibboBall::create(angle);
                          if (!ball) return;
                          ball->setPosition(mm->ballStartPoint);
                          ball->floorCallback = [this](float x) { reachedBottomPoint(x); };
                          addChild(ball.get());
                          launchedCount += 1;
                          updateBallCount(shotBallCount - launchedCount, mm->ballStartPoint.x);
                      }),
                      nullptr)
                      .get());
    }
}

void TrialTibboBallLayer::reachedBottomPoint(float x) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    if (!isFirstBack) {
        const float w = m->visibleSize().width;
        // The clamp keeps the next start point off the walls: with a width of 320 and sideSpace of
        // 10, x stays within 25 to 295.
        m->nextStartX = std::clamp(x, m->sideSpace + 15.f, w - m->sideSpace - 15.f);
        nextBallSprite->setPosition(m->nextStartX, m->floorPointY);
        nextBallSprite->setVisible(true);
        isFirstBack = true;
    }
    returnedCount += 1;
    if (returnedCount == shotBallCount) {
        // Cleared here, not in startMoveBall, so that the next shot's label counts down from the
        // full stock.
        launchedCount = 0;
        // Moved this late because balls still waiting in the stream launch from ballStartPoint.
        m->ballStartPoint.x = m->nextStartX;
        if (allBackCallback) allBackCallback();
    }
}

void TrialTibboBallLayer::createItemBall(const engine::Vec2& cell) {
    auto ball = TrialTibboItemBall::create(cell);
    if (!ball) return;
    // The counter goes up before the callback, since the listener compares it with itemBallCount.
    ball->landedCallback = [this] {
        TrialTibboManager::getInstance()->landedItemBallCount += 1;
        if (itemBallLandedCallback) itemBallLandedCallback();
    };
    ball->collectedCallback = [this] {
        TrialTibboManager::getInstance()->collectedItemBallCount += 1;
        if (itemBallCollectedCallback) itemBallCollectedCallback();
    };
    addChild(ball.get());
}

void TrialTibboBallLayer::recoverItemBall() {
    const std::string& name = TrialTibboManager::getInstance()->itemBallName;
    const auto children = getChildren();  // a recovered ball may leave at once
    // The cast relies on the name: TrialTibboItemBall sets it in init, so no other kind of child
    // may use it.
    for (const auto& child : children)
        if (child->getName() == name) static_cast<TrialTibboItemBall*>(child.get())->recover();
}

void TrialTibboBallLayer::updateBallCount(int count, float x) {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    const float w = m->visibleSize().width;
    char text[32];
    std::snprintf(text, sizeof text, "\u2716\uFE0F%d", count);
    ballCountLabel->setString(text);
    const float y = m->floorPointY + 30;
    // Keeps the label on screen near the edges. For a width of 320, x = 10 gives 40, x = 160 gives
    // 140 and x = 300 gives 280.
    if (x < 40)
        ballCountLabel->setPosition(40, y);
    else if (x > w - 30)
        ballCountLabel->setPosition(w - 40, y);
    else
        ballCountLabel->setPosition(x - 20, y);
    ballCountLabel->setVisible(count >= 1);
}

void TrialTibboBallLayer::reCalculateBallCount() {
    TrialTibboManager* m = TrialTibboManager::getInstance();
    updateBallCount(m->ballCount, m->nextStartX);
}
