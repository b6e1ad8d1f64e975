/*
 * Plays the star result of a clear and then waits for a touch to lead on. The steps form a chain:
 * the stars appear one after another, the logo animation follows, then the tap prompt, a
 * configured wait and sometimes an ad rectangle. The touch listener is added at the very end, so
 * earlier touches do not reach finishedCallback. Where a picture or the logo is missing, the chain
 * goes on without it. The count that decides about the ad is kept in StageManager and so carries
 * on from one result to the next.
 */
#include "ResultLayer.h"

#include <cmath>

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

struct StarPlace {
    const char* picture;
    engine::Vec2 offset;  // from the panel centre
};
// Indexed by showStar(), in step with starNames. The order is also the order of appearance: a
// two-star result fills the left and centre places.
constexpr StarPlace kStars[3] = {
    {"star_left.png", {-141, 117}},
    {"star_center.png", {-1, 143}},
    {"star_right.png", {143, 117}},
};

engine::RefPtr<engine::CallFunc> call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

}  // namespace

engine::RefPtr<ResultLayer> ResultLayer::create() { return engine::makeRef<ResultLayer>(); }

bool ResultLayer::init() {
    if (!engine::Layer::init()) return false;
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);

    resultPanel = Common::addPopupFrame(this, "popup_base.png", fadeTime);

    GameManager* game = GameManager::getInstance();
    starStatus = game->judgeStarStatus(game->stageNumber);
    // Any status other than two or three stars plays the one-star sequence, so the chain starts in
    // every case.
    switch (starStatus) {
        case Enums::Star3: actionStar3Effect(); break;
        case Enums::Star2: actionStar2Effect(); break;
        default: actionStar1Effect(); break;
    }
    return true;
}

void ResultLayer::actionStar1Effect() {
    runAction(engine::Sequence::create(engine::DelayTime::create(starStep), call([this] { showStar1(); }),
                                       call([this] { startLogoAnimation(); })));
}

void ResultLayer::actionStar2Effect() {
    runAction(engine::Sequence::create(engine::DelayTime::create(starStep), call([this] { showStar1(); }),
                                       engine::DelayTime::create(starStep), call([this] { showStar2(); }),
                                       call([this] { startLogoAnimation(); })));
}

// The stars come at one, two and three times starStep, and the logo waits one step more. With a
// step of 0.5 seconds that is 0.5, 1.0 and 1.5 for the stars and 2.0 for the logo.
void ResultLayer::actionStar3Effect() {
    runAction(engine::Sequence::create(engine::DelayTime::create(starStep), call([this] { showStar1(); }),
                                       engine::DelayTime::create(starStep), call([this] { showStar2(); }),
                                       engine::DelayTime::create(starStep), call([this] { showStar3(); }),
                                       call([this] { startLogoAnimation(); })));
}

void ResultLayer::showStar1() { showStar(0); }
void ResultLayer::showStar2() { showStar(1); }
void ResultLayer::showStar3() { showStar(2); }

// The index must be 0 to 2; it is not checked. The sound plays even if the picture or the panel is
// missing, which keeps the rhythm of the sequence.
void ResultLayer::showStar(int index) {
    const StarPlace& place = kStars[index];
    auto star = engine::Sprite::create(place.picture);
    if (star && resultPanel) {
        const engine::Size p = resultPanel->getContentSize();
        star->setPosition(p.width / 2 + place.offset.x, p.height / 2 + place.offset.y);
        resultPanel->addChild(star.get(), 1, std::string(starNames[index]));
        setStarAnimation(star.get());
    }
    SoundManager::getInstance()->PlaySE(SoundManager::StarSE);
}

// Grows from nothing to 1.2 and settles at 1, in 0.8 seconds. The scale is set to 0 first so that
// the star does not show at full size before the action starts.
void ResultLayer::setStarAnimation(engine::Sprite* star) {
    star->setScale(0.f);
    star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.2f), engine::ScaleTo::create(0.4f, 1.f)));
}

void ResultLayer::startLogoAnimation() {
    runAction(engine::Sequence::create(engine::DelayTime::create(starStep), call([this] {
        SoundManager::getInstance()->PlaySE(SoundManager::logoSE);
        const engine::Size win = Common::WinSize;
        auto player = engine::AnimationPlayer::create(logoPackName);
        // Covers both a pack that cannot be opened and an animation that will not play. The player
        // is not added to the layer then, and logoPlayer stays null.
        if (!player || !player->play(logoAnimationName, 1, 0)) {
            // Without the logo the result must still lead on.
            ENGINE_LOG("ResultLayer: no clear logo \"%s\" in \"%s\"; the prompt comes at once", logoAnimationName,
                       logoPackName);
            showTouchLayer();
            return;
        }
        logoPlayer = player.get();
        logoPlayer->setPosition(win.width / 2, win.height / 2 - 30);
        // The normal way on: the prompt comes when the logo has ended. Should the end be reported
        // again, the tapLabel test in showTouchLayer() stops a second prompt.
        logoPlayer->setEndCallback([this](engine::AnimationPlayer*, const std::string&) { showTouchLayer(); });
        addChild(logoPlayer, 2);
    })));
}

// The seconds between the prompt and the decision about the ad, from the setting of the network in
// use. A value of 1.5 is kept, while -1, infinity and NaN become 0. NaN needs the isfinite() test,
// as comparing it with 0 is false. Large finite values pass unchanged.
float ResultLayer::rectangleWaitTime() {
    const GameManager* game = GameManager::getInstance();
    const float d = game->gameRectangleType == 1 ? game->gameData.gameRectangleAdgInterval
                                                 : game->gameData.gameRectangleAdmobInterval;
    // A broken configuration value must not hold the result forever.
    if (!std::isfinite(d) || d < 0.f) return 0.f;
    return d;
}

void ResultLayer::showTouchLayer() {
    if (tapLabel) return;  // one prompt per result
    const engine::Size win = Common::WinSize;
    if (auto label = engine::Label::createWithTTF("Tap Screen", Common::standardFontName, 36, engine::Size::ZERO,
                                                  engine::TextHAlignment::CENTER)) {
        tapLabel = label.get();
        tapLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        tapLabel->setPosition(win.width / 2, win.height / 2 - 150);
        tapLabel->setOpacity(0);
        tapLabel->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(1.f), engine::FadeOut::create(1.f))));
        addChild(tapLabel, 3);
    }
    // The prompt is already blinking during this wait, but touches do nothing yet. If the ad is
    // shown, its close button starts the listening instead.
    runAction(engine::Sequence::create(engine::DelayTime::create(rectangleWaitTime()), call([this] {
        if (!isShowGameRectangle()) resetTouchEvenet();
    })));
}

// Does more than its name says: it counts the result, shows the ad and builds its close button.
// True means that this method sees to resetTouchEvenet() itself, now or on closing; false leaves
// that to the caller.
bool ResultLayer::isShowGameRectangle() {
    StageManager* model = StageManager::getInstance();
    const int n = ++model->rectangleCount;
    const int k = GameManager::getInstance()->gameData.showGameRectangleCount;
    // A setting of -1 shows the ad each time and 0 not at all; 3 shows it at counts 3, 6, 9.
    // Testing for 0 first also prevents a division by zero in the remainder.
    const bool show = k == -1 || (k != 0 && n % k == 0);
    if (!show) return false;

    const bool adg = GameManager::getInstance()->gameRectangleType == 1;
    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    if (adg)
        host->showADGGameRectangle(true);
    else
        host->showAdmobGameRectangle(true);

    auto button = engine::Button::create("button_close.png", "button_close_on.png");
    if (!button) {
        // No way to close it: hide the ad again rather than leave the result stuck.
        ENGINE_LOG("ResultLayer: no close button picture; the rectangle goes at once");
        if (adg)
            host->showADGGameRectangle(false);
        else
            host->showAdmobGameRectangle(false);
        resetTouchEvenet();
        return true;
    }
    closeButton = button.get();
    closeButton->setPosition(Common::WinSize.width / 2, 250);
    closeButton->setTouchEnabled(true);
    // The network is captured by value, so closing hides the ad that was opened even if the
    // setting has changed since.
    SoundManager::setTapAction(closeButton, [this, adg] {
        NativeCodeLauncher* h = NativeCodeLauncher::getInstance();
        if (adg)
            h->showADGGameRectangle(false);
        else
            h->showAdmobGameRectangle(false);
        // Removing the button drops its parent's hold on it and could destroy it while its own tap
        // action is still running. This reference keeps it alive to the end of the handler.
        engine::RefPtr<engine::Button> keep(closeButton);
        closeButton->removeFromParent();
        closeButton = nullptr;
        resetTouchEvenet();
    });
    closeButton->setBackKeyEnabled(true);
    addChild(closeButton, 4);
    return true;
}

// An earlier listener is removed first, so one at most is registered and a touch cannot lead on
// twice.
void ResultLayer::resetTouchEvenet() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (resultTouchListener) events->removeEventListener(resultTouchListener.get());
    resultTouchListener = engine::EventListenerTouchOneByOne::create();
    // The touch is not swallowed, so other listeners can receive it too.
    resultTouchListener->setSwallowTouches(false);
    resultTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return onTouchBegan(); };
    events->addEventListenerWithSceneGraphPriority(resultTouchListener.get(), this);
}

bool ResultLayer::onTouchBegan() {
    // The callback belongs to the owner and may remove this layer. The reference keeps the object
    // alive for the member accesses that follow.
    engine::RefPtr<ResultLayer> keep(this);
    if (finishedCallback) finishedCallback();
    // One touch is enough: with the listener gone, further touches cannot run finishedCallback and
    // open a second success layer.
    if (resultTouchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(resultTouchListener.get());
        resultTouchListener = nullptr;
    }
    return true;
}
