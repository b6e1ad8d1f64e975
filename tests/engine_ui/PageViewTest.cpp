#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/PageView.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A 640 x 900 page view at (0, 100) holding three coloured pages.
class PageViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        view = PageView::create();
        view->setContentSize(Size(640, 900));
        view->setPosition(Vec2(0, 100));
        for (int i = 0; i < 3; ++i) {
            RefPtr<LayerColor> page = LayerColor::create(Color4B(static_cast<uint8_t>(100 + i), 0, 0, 255), 640, 900);
            page->setName("page" + std::to_string(i));
            view->addPage(page.get());
        }
        view->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, view.get());
            EXPECT_EQ(type, PageView::EventType::TURNING);
            turns.push_back(view->getCurrentPageIndex());
        });
        scene->addChild(view.get());
        driver.step();
    }
    void TearDown() override {
        view.reset();
        scene.reset();
        Director::destroyInstance();
    }
    // Drags horizontally from x0 to x1 at y 500 in `frames` even moves, then lifts.
    void drag(float x0, float x1, int frames) {
        driver.touchBegan({x0, 500});
        for (int i = 1; i <= frames; ++i) {
            driver.step();
            driver.touchMoved({x0 + (x1 - x0) * i / frames, 500});
        }
        driver.touchEnded({x1, 500});
    }
    // Page 0's left edge on screen.
    float pageLeft(int i) { return view->getPage(i)->convertToWorldSpace(Vec2(0, 0)).x; }

    RefPtr<Scene> scene;
    RefPtr<PageView> view;
    HeadlessDriver driver;
    std::vector<int> turns;
};

}  // namespace

TEST_F(PageViewFixture, PagesSitSideBySideAndInsertKeepsTheShownPage) {
    ASSERT_EQ(view->getPageCount(), 3u);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pageLeft(i), 640.f * i);
        EXPECT_FLOAT_EQ(view->getPage(i)->convertToWorldSpace(Vec2(0, 0)).y, 100.f);
    }
    view->setCurrentPageIndex(1);
    RefPtr<LayerColor> front = LayerColor::create(Color4B(9, 9, 9, 255), 640, 900);
    view->insertPage(front.get(), 0);
    EXPECT_EQ(view->getPages().front(), front.get());
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(view->getPage(2)->getName(), "page1");
    EXPECT_FLOAT_EQ(pageLeft(2), 0.f);
    view->removePage(front.get());
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pageLeft(1), 0.f);
    view->removeAllPages();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_TRUE(view->getPages().empty());
    EXPECT_EQ(turns, (std::vector<int>{1}));  // only the jump turned a page
}

TEST_F(PageViewFixture, JumpAndAnimatedScrollTurnPagesAndReport) {
    view->setCurrentPageIndex(2);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 1280.f);
    view->setCurrentPageIndex(7);  // clamped to the last page: no change
    EXPECT_EQ(turns, (std::vector<int>{2}));

    view->scrollToPage(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    driver.advance(0.1);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_LT(view->getScrollOffset(), 1280.f);
    EXPECT_GT(view->getScrollOffset(), 640.f);
    driver.advance(0.2);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 640.f);
    EXPECT_FLOAT_EQ(pageLeft(1), 0.f);
    EXPECT_EQ(turns, (std::vector<int>{2, 1}));
}

TEST_F(PageViewFixture, DragFollowsTheFingerAndSnapsToTheNearestPage) {
    // Slow drags (about 200 and 400 px per second): the nearest page wins.
    struct Case {
        float from, to;
        int page;
    };
    const Case cases[] = {
        {500, 300, 0},  // less than half a page: back
        {500, 100, 1},  // more than half: the next page
        {100, 500, 0},  // back again from page 1
        {600, 590, 0},  // a wobble
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const int before = view->getCurrentPageIndex();
        const float start = view->getScrollOffset();
        driver.touchBegan({c.from, 500});
        for (int i = 1; i <= 60; ++i) {
            driver.step();
            driver.touchMoved({c.from + (c.to - c.from) * i / 60, 500});
            if (i == 30) {
                EXPECT_NEAR(view->getScrollOffset(), start - (c.to - c.from) / 2, 0.01f);
            }
        }
        driver.touchEnded({c.to, 500});
        EXPECT_EQ(view->getCurrentPageIndex(), c.page);
        driver.advance(0.35);
        EXPECT_FLOAT_EQ(view->getScrollOffset(), 640.f * c.page);
        (void)before;
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 0}));
}

TEST_F(PageViewFixture, QuickFlickTurnsOnePageEvenWhenShort) {
    drag(400, 340, 3);  // 60 px in 0.05 s
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    driver.advance(0.35);
    drag(300, 360, 3);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    driver.advance(0.35);
    // A flick past the first page stays there; the pages lag behind the finger at the edge.
    driver.touchBegan({300, 500});
    driver.step();
    driver.touchMoved({400, 500});
    EXPECT_GT(view->getScrollOffset(), -100.f);
    EXPECT_LT(view->getScrollOffset(), 0.f);
    driver.step();
    driver.touchEnded({420, 500});
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    driver.advance(0.35);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0.f);
    EXPECT_EQ(turns, (std::vector<int>{1, 0}));
}

TEST_F(PageViewFixture, TouchesOutsideOrWhenDisabledOrOnButtonsLeaveThePages) {
    // A listener below everything sees the touches the view leaves alone.
    int below = 0;
    auto low = EventListenerTouchOneByOne::create();
    low->onTouchBegan = [&](Touch*, Event*) { ++below; return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(low.get(), 10);

    driver.touchBegan({320, 50});  // under the view's rectangle
    driver.step();
    driver.touchMoved({100, 50});
    driver.touchEnded({100, 50});
    EXPECT_EQ(below, 1);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0.f);

    view->setTouchEnabled(false);
    drag(400, 100, 10);
    EXPECT_EQ(below, 2);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    view->setTouchEnabled(true);

    // A button on a page is drawn above the view and takes its touch first.
    FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
    RefPtr<Button> b = Button::create("ui_button.png");
    ASSERT_TRUE(b);
    b->setPosition(Vec2(320, 450));
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    view->getPage(0)->addChild(b.get());
    driver.tap({320, 550});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 2);
    drag(400, 100, 10);  // elsewhere on the page the view drags
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(below, 2);
}

TEST_F(PageViewFixture, OnlyPagesInViewAreDrawn) {
    auto drawnPages = [] {
        RenderQueue q;
        Director::getInstance()->buildRenderQueue(q);
        std::vector<int> reds;
        for (const auto& c : q.commands)
            if (c.kind == DrawCommand::Kind::Triangles) reds.push_back(c.color.r - 100);
        return reds;
    };
    EXPECT_EQ(drawnPages(), (std::vector<int>{0}));
    driver.touchBegan({500, 500});
    driver.step();
    driver.touchMoved({400, 500});  // page 1 slides in
    EXPECT_EQ(drawnPages(), (std::vector<int>{0, 1}));
    driver.touchEnded({400, 500});
    view->setCurrentPageIndex(2);
    EXPECT_EQ(drawnPages(), (std::vector<int>{2}));
    // Skipping is for drawing only: the pages stay visible.
    for (Node* p : view->getPages()) EXPECT_TRUE(p->isVisible());
}
