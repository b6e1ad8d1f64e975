#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine_render/PngImage.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A running screen with a button in the middle, where a box's OK button would be.
class MessageBoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBox::clearHistory();
        FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        button = Button::create("ui_button.png");
        button->setPosition(Vec2(320, 568));
        button->addClickEventListener([this](Ref*) { ++clicks; });
        scene->addChild(button.get());
        driver.step();
    }
    void TearDown() override {
        MessageBox::dismiss();
        button.reset();
        scene.reset();
        Director::destroyInstance();
    }
    // Labels of the top box, in child order.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        if (Node* box = MessageBox::topBox())
            for (auto& c : box->getChildren())
                if (auto* l = dynamic_cast<Label*>(c.get())) out.push_back(l->getString());
        return out;
    }
    Vec2 okCentre() {
        for (auto& c : MessageBox::topBox()->getChildren())
            if (auto* l = dynamic_cast<Label*>(c.get()); l && l->getString() == "OK")
                return l->convertToWorldSpaceAR(Vec2::ZERO);
        ADD_FAILURE() << "no OK label";
        return {};
    }

    RefPtr<Scene> scene;
    RefPtr<Button> button;
    HeadlessDriver driver;
    int clicks = 0;
};

}  // namespace

TEST_F(MessageBoxFixture, ShowsTitleAndMessageInTheOverlayAndRecordsThem) {
    MessageBox::show("新しいステージが解放されました", "HARD");
    MessageBox::show("通信環境をご確認ください", "");
    ASSERT_EQ(MessageBox::history().size(), 2u);
    EXPECT_EQ(MessageBox::history()[0].title, "HARD");
    EXPECT_EQ(MessageBox::history()[0].message, "新しいステージが解放されました");
    EXPECT_EQ(MessageBox::history()[1].title, "");
    EXPECT_EQ(MessageBox::showingCount(), 2u);
    EXPECT_EQ(MessageBox::topBox()->getParent(), Director::getInstance()->getOverlay());
    // An empty title shows the message alone.
    EXPECT_EQ(texts(), (std::vector<std::string>{"通信環境をご確認ください", "OK"}));
    // The newest box is on top; OK closes it first.
    EXPECT_TRUE(MessageBox::pressOk());
    EXPECT_EQ(texts(), (std::vector<std::string>{"HARD", "新しいステージが解放されました", "OK"}));
    // Screen changes leave it up.
    Director::getInstance()->replaceScene(Scene::create());
    driver.step();
    EXPECT_TRUE(MessageBox::isShowing());
    MessageBox::dismiss();
    EXPECT_FALSE(MessageBox::isShowing());
    EXPECT_EQ(MessageBox::history().size(), 2u);
}

TEST_F(MessageBoxFixture, SwallowsTouchesAndOkClosesAndCallsBack) {
    int oks = 0;
    MessageBox::show("message", "title", [&] { ++oks; });
    const Vec2 ok = okCentre();
    EXPECT_TRUE(Rect(0, 0, 640, 1136).containsPoint(ok));
    // Outside the OK button: nothing closes, nothing below hears it.
    driver.tap({320, 1000});
    driver.tap({40, 40});
    EXPECT_TRUE(MessageBox::isShowing());
    EXPECT_EQ(clicks, 0);
    // Began on OK, slid off, lifted: no.
    driver.touchBegan(ok);
    driver.step();
    driver.touchMoved(ok + Vec2(0, 300));
    driver.touchEnded(ok + Vec2(0, 300));
    EXPECT_TRUE(MessageBox::isShowing());
    // Began elsewhere and lifted on OK: no.
    driver.touchBegan({320, 1000});
    driver.touchMoved(ok);
    driver.touchEnded(ok);
    EXPECT_TRUE(MessageBox::isShowing());
    EXPECT_EQ(oks, 0);
    driver.tap(ok);
    EXPECT_FALSE(MessageBox::isShowing());
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(clicks, 0);
    // With the box gone the screen hears touches again.
    driver.tap({320, 568});
    EXPECT_EQ(clicks, 1);
}

TEST_F(MessageBoxFixture, OkCallbackMayShowAnotherBoxAndDismissSkipsCallbacks) {
    int second = 0;
    MessageBox::show("first", "1", [&] { MessageBox::show("second", "2", [&] { ++second; }); });
    driver.tap(okCentre());
    ASSERT_TRUE(MessageBox::isShowing());
    EXPECT_EQ(texts()[0], "2");
    MessageBox::dismiss();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(MessageBox::pressOk());
    // A destroyed director takes the boxes with it.
    MessageBox::show("third", "3");
    Director::destroyInstance();
    EXPECT_FALSE(MessageBox::isShowing());
    EXPECT_EQ(MessageBox::history().size(), 3u);
}

// The box is drawn in headless screenshots: dimmed screen, light panel, blue button, text.
TEST_F(MessageBoxFixture, DrawnInHeadlessScreenshots) {
    auto renderer = createOffscreenRenderer(640, 1136);
    Director::getInstance()->setRenderBackend(renderer.get());
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -10);
    MessageBox::show("新しいステージが解放されました", "EASY");
    driver.step();
    const std::string path = std::string(TESSRA_BINARY_DIR) + "/message_box.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    Director::getInstance()->setRenderBackend(nullptr);
    const testpng::Image img = testpng::read(path);
    ASSERT_TRUE(img.ok());
    auto px = [&](int x, int y) { return img.at(x, y); };
    // The white screen is dimmed to about half.
    EXPECT_NEAR(px(20, 20)[0], 127, 3);
    // The panel is light; the OK button (screen space, y down) is blue.
    const Vec2 ok = okCentre();
    const int okY = static_cast<int>(1136 - ok.y);
    auto b = px(static_cast<int>(ok.x) - 80, okY);
    EXPECT_GT(b[2], 180);
    EXPECT_LT(b[0], 100);
    EXPECT_GT(px(90, okY)[0], 240);
    // Dark text pixels between the top of the panel and the button.
    int dark = 0;
    for (int y = 0; y < okY - 50; ++y)
        for (int x = 100; x < 540; ++x)
            if (px(x, y)[0] < 100 && px(x, y)[0] == px(x, y)[2] && y > 400) ++dark;
    EXPECT_GT(dark, 200);
}
