/*
 * Shows the stages of the mode held in GameManager, one page at a time, and starts the game on a
 * tap. One set of buttons serves every page: init builds it with tags from 1 upwards, and
 * setPageNumber gives each button the stage number of its tag plus the pages before it. onEnter
 * clamps the saved page to the open ones, then refreshes stars and locks, which also covers a
 * return from the game. The mode must be set before the screen is created.
 */
#include "StageSelectScene.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Common.h"
#include "DifficultyButton.h"
#include "GameManager.h"
#include "MainGameScene.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "StageButton.h"
#include "StageManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// The stage select's own wording of the release message.
constexpr const char* kReleaseMessage = "新しいステージが解放されました";

GameManager* game() { return GameManager::getInstance(); }

std::string counterText(int page, int total) {
    // Two ints of up to 11 characters, the slash and the closing zero need 24 bytes, so nothing is
    // cut off.
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", page, total);
    return text;
}

}  // namespace

engine::RefPtr<engine::Scene> StageSelectScene::createScene() {
    auto scene = engine::Scene::create();
    auto screen = StageSelectScene::create();
    if (!scene || !screen) return nullptr;
    scene->addChild(screen.get());
    return scene;
}

engine::RefPtr<StageSelectScene> StageSelectScene::create() { return engine::makeRef<StageSelectScene>(); }

bool StageSelectScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = Common::WinSize;
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);

    if (auto bg = Common::createScreenCover("bg_lightgray.png")) addChild(bg.get());
    if (auto title = engine::Label::createWithTTF("Stage Select", Common::standardFontName, 40)) {
        title->setTextColor(engine::Color4B(Common::originalBrownColor));
        title->setPosition(win.width / 2, win.height - 70);
        addChild(title.get());
    }

    auto pageView = engine::PageView::create();
    if (!pageView) return false;
    stagePageView = pageView.get();
    stagePageView->setContentSize(engine::Size(Common::PAGE_VIEW_WIDTH, Common::PAGE_VIEW_HEIGHT));
    stagePageView->setAnchorPoint(engine::Vec2::ZERO);
    stagePageView->setPosition(0, win.height - 1036);
    // Swiping is off because pages turn through the arrow handlers, which renumber the buttons.
    stagePageView->setTouchEnabled(false);
    addChild(stagePageView, 1);

    const Enums::DifficultyMode mode = game()->difficultyMode;
    int n = game()->getStageSumCount(mode);
    // Ultimate's last button is the coming-soon placeholder.
    if (mode == Enums::Ultimate) n += 1;
    // Rounds up so that a part-filled page counts. With 20 buttons a page, 41 stages give 60 / 20
    // = 3 pages, while 40 give 59 / 20 = 2.
    pageCount = (n + buttonsPerPage - 1) / buttonsPerPage;

    auto pageNode = engine::Node::create();
    page = pageNode.get();
    page->setName(pageName);
    page->setContentSize(engine::Size(Common::PAGE_VIEW_WIDTH, Common::PAGE_VIEW_HEIGHT));
    page->setAnchorPoint(engine::Vec2::ZERO);
    page->setPosition(0, 0);
    const float pageHeight = page->getContentSize().height;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const int k = columnCount * r + c;
            if (k >= n) continue;
            auto button = StageButton::create(k + 1);
            if (!button) continue;
            // The tag stays the same while stage numbers change: they are worked out from it on
            // every page turn, and stageButton looks buttons up by it.
            button->setTag(k + 1);
            button->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            // The anchor is the middle of the top edge, so row 0 starts 10 below the page's top
            // and row 1 at 160; columns are centred at 87.5, 242.5 and so on.
            button->setPosition(87.5f + 155.f * static_cast<float>(c), pageHeight - 150.f * static_cast<float>(r) - 10);
            StageButton* raw = button.get();
            SoundManager::setTapAction(raw, [this, raw] { onStageButtonEnded(raw); });
            page->addChild(raw);
        }
    }
    stagePageView->addPage(page);

    // This total covers every page of the mode; setPageNumber puts the count of open pages in its
    // place on entry.
    if (auto label = engine::Label::createWithTTF(counterText(1, pageCount), Common::standardFontName, 36)) {
        pageLabel = label.get();
        pageLabel->setTextColor(engine::Color4B(Common::originalBrownColor));
        pageLabel->setPosition(win.width / 2, win.height - 970);
        addChild(pageLabel, 1);
    }
    return true;
}

void StageSelectScene::onStageButtonEnded(StageButton* button) {
    // Locked stages and the coming-soon placeholder ignore the tap.
    if (button->releaseStatus != 1 || button->isComingSoon) return;
    game()->stageNumber = button->stageNumber;
    if (auto scene = MainGameScene::createScene()) engine::Director::getInstance()->pushScene(scene.get());
}

int StageSelectScene::openedPageCount() const { return DifficultyButton::openedPageCount(game()->difficultyMode); }

StageButton* StageSelectScene::stageButton(int tag) const {
    return page ? dynamic_cast<StageButton*>(page->getChildByTag(tag)) : nullptr;
}

void StageSelectScene::onEnter() {
    engine::Layer::onEnter();
    StageManager* stages = StageManager::getInstance();
    if (stages->checkReleaseDifficultStage(false))
        engine::MessageBox::show(kReleaseMessage, stages->getPopupDifficultMode());

    SoundManager::getInstance()->playBGM(SoundManager::TopBGM, true);

    const int saved = game()->getSavePageNumber();
    const int opened = openedPageCount();
    // With no open page the upper bound is raised from -1 to 0, since clamp needs its bounds in
    // order. A saved page 5 with 3 open gives 2.
    currentPage = std::clamp(saved, 0, std::max(opened - 1, 0));
    if (currentPage != saved)
        ENGINE_LOG("StageSelectScene: saved page %d of mode %d is not open (pages 0..%d); showing page %d", saved,
                   static_cast<int>(game()->difficultyMode), opened - 1, currentPage);
    if (stagePageView) stagePageView->setCurrentPageIndex(currentPage);
    setPageNumber();

    createNavigationButtons();

    if (page) {
        // Runs after setPageNumber, so each button has already been given the stage number of the
        // page shown.
        for (const auto& child : page->getChildren()) {
            if (auto* button = dynamic_cast<StageButton*>(child.get())) {
                button->updateStarCount();
                button->updateStageReleaseStatus();
            }
        }
    }

    NativeCodeLauncher::getInstance()->showAdmobBanner(false);
    NativeCodeLauncher::getInstance()->showADGBanner(false);
}

void StageSelectScene::createNavigationButtons() {
    const engine::Size win = Common::WinSize;
    // Runs at every entry, so the earlier three are taken out first or they would pile up.
    for (engine::Button** slot : {&backButton, &leftButton, &rightButton}) {
        if (*slot) {
            (*slot)->removeFromParent();
            *slot = nullptr;
        }
    }
    auto make = [this](const char* normal, const char* pressed, engine::Vec2 at, std::function<void()> action) {
        auto button = engine::Button::create(normal, pressed);
        // The cast gives both returns the same type, which the lambda needs to deduce its own.
        if (!button) return static_cast<engine::Button*>(nullptr);
        button->setPosition(at);
        SoundManager::setTapAction(button.get(), std::move(action));
        addChild(button.get(), 2);
        return button.get();
    };
    leftButton = make("button_left.png", "button_left_on.png", {70, win.height - 970}, [this] {
        currentPage = std::max(currentPage - 1, 0);
        setPageNumber();
    });
    rightButton = make("button_right.png", "button_right_on.png", {win.width - 70, win.height - 970}, [this] {
        // On the last of 3 open pages, min(3, 2) keeps index 2. The outer max holds 0 when no page
        // is open, where the inner result would be -1.
        currentPage = std::max(std::min(currentPage + 1, openedPageCount() - 1), 0);
        setPageNumber();
    });
    backButton = make("button_back_off.png", "button_back_on.png", {60, win.height - 65},
                      [] { engine::Director::getInstance()->popScene(); });
    if (backButton) backButton->setBackKeyEnabled(true);
}

void StageSelectScene::setPageNumber() {
    if (pageLabel) pageLabel->setString(counterText(currentPage + 1, openedPageCount()));
    game()->setPageNumber(currentPage);
    if (!page) return;
    for (const auto& child : page->getChildren()) {
        // Works from the tag, not the present stage number, so repeated calls do not add up: with
        // 20 buttons a page, tag 3 on page index 2 is stage 3 + 40 = 43.
        if (auto* button = dynamic_cast<StageButton*>(child.get()))
            button->changeStageNumber(button->getTag() + buttonsPerPage * currentPage);
    }
}
