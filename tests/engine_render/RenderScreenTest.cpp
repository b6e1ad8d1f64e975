#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine_render/PngImage.h"

using namespace engine;

namespace {

using Pixel = std::array<int, 4>;
constexpr int kBg = 240;

bool near(const Pixel& p, int r, int g, int b, int tol = 4) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}
bool isBackground(const Pixel& p) { return near(p, kBg, kBg, kBg, 2); }

::testing::AssertionResult colourAt(const testpng::Image& img, Vec2 p, int r, int g, int b, int tol = 4) {
    Pixel px = img.atDesign(p.x, p.y);
    if (near(px, r, g, b, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << ") got " << px[0] << "," << px[1] << ","
                                         << px[2] << " wanted " << r << "," << g << "," << b;
}
::testing::AssertionResult backgroundAt(const testpng::Image& img, Vec2 p) { return colourAt(img, p, kBg, kBg, kBg, 2); }

// Ink (pixels far from the background) inside a design rectangle.
struct Ink {
    int count = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
Ink inkIn(const testpng::Image& img, const Rect& r) {
    Ink ink;
    for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
        for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
            Pixel p = img.atDesign(x, y);
            if (p[0] + p[1] + p[2] > 3 * kBg - 150) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, float(x));
            ink.maxX = std::max(ink.maxX, float(x));
            ink.minY = std::min(ink.minY, float(y));
            ink.maxY = std::max(ink.maxY, float(y));
        }
    return ink;
}

// The engine test screen: sprites (plain, faded, cascaded, tinted, alpha-edged, flipped,
// cut, scaled, rotated), Latin and Japanese labels, thick segments, a dot and a polygon.
class RenderScreen : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = createOffscreenRenderer(640, 1136);
        Director* d = Director::getInstance();
        d->setRenderBackend(renderer.get());
        FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
        scene = Scene::create();
        d->runWithScene(scene.get());
        scene->addChild(LayerColor::create(Color4B(kBg, kBg, kBg, 255)), -100);

        add(sprite("render_red.png", {90, 1020}));
        add(sprite("render_blue.png", {230, 1020}))->setOpacity(128);
        RefPtr<Node> group = Node::create();
        group->setCascadeOpacityEnabled(true);
        group->setOpacity(128);
        group->addChild(sprite("render_red.png", {370, 1020}));
        add(group.get());
        add(sprite("render_white.png", {500, 1020}))->setColor(Color3B(255, 200, 0));
        add(sprite("render_disc.png", {590, 1020}));

        static_cast<Sprite*>(add(sprite("render_halves.png", {90, 850})))->setFlippedX(true);
        static_cast<Sprite*>(add(sprite("render_halves.png", {200, 850})))->setTextureRect(Rect(40, 0, 40, 40));
        add(sprite("render_halves.png", {340, 850}))->setScale(2.f);
        add(sprite("render_bar.png", {520, 850}))->setRotation(45.f);
        // Quarter turns keep a textured quad axis-aligned; the picture must still turn.
        add(sprite("render_halves.png", {450, 560}))->setRotation(90.f);
        add(sprite("render_halves.png", {450, 440}))->setRotation(-90.f);
        // The same picture as the faded ones, opaque and turned: fading must not stick to it.
        Node* turnedRed = add(sprite("render_red.png", {60, 740}));
        turnedRed->setRotation(30.f);
        turnedRed->setScale(0.5f);

        RefPtr<Label> latin = Label::createWithSystemFont("Render check 123", "DejaVu Sans", 40);
        latin->setPosition(Vec2(320, 720));
        latin->setTextColor(Color4B(10, 10, 10, 255));
        add(latin.get());
        RefPtr<Label> japanese = Label::createWithSystemFont("日本語の表示テスト", "IPAGothic", 40);
        japanese->setPosition(Vec2(320, 640));
        japanese->setTextColor(Color4B(20, 20, 120, 255));
        add(japanese.get());
        RefPtr<Label> lines = Label::createWithSystemFont("Two lines\nof text", "DejaVu Sans", 30, Size(260, 0),
                                                          TextHAlignment::CENTER);
        lines->setPosition(Vec2(200, 520));
        lines->setTextColor(Color4B(0, 0, 0, 255));
        add(lines.get());
        RefPtr<Label> turned = Label::createWithSystemFont("Turned", "DejaVu Sans", 36);
        turned->setPosition(Vec2(560, 520));
        turned->setRotation(90.f);
        turned->setTextColor(Color4B(0, 0, 0, 255));
        add(turned.get());

        RefPtr<DrawNode> draw = DrawNode::create();
        draw->drawSegment({60, 380}, {580, 380}, 12, Color4F(0.9f, 0.1f, 0.1f, 1.f));
        draw->drawSegment({60, 300}, {580, 300}, 12, Color4F(0.1f, 0.2f, 0.9f, 0.5f));
        draw->drawSegment({60, 100}, {300, 220}, 20, Color4F(0.1f, 0.7f, 0.2f, 1.f));
        draw->drawDot({450, 160}, 40, Color4F(0.5f, 0.1f, 0.6f, 1.f));
        draw->drawSolidPoly({{520, 60}, {620, 60}, {570, 240}}, Color4F(0.f, 0.f, 0.f, 1.f));
        add(draw.get());

        driver.step();
        // One file per test: ctest runs the cases side by side.
        path = std::string(TESSRA_BINARY_DIR) + "/engine_render_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        ASSERT_TRUE(renderer->saveScreenshot(path));
        img = testpng::read(path);
        ASSERT_TRUE(img.ok());
        ASSERT_EQ(img.width, 640);
        ASSERT_EQ(img.height, 1136);
    }
    void TearDown() override {
        Director::getInstance()->setRenderBackend(nullptr);
        scene.reset();
        Director::destroyInstance();
        renderer.reset();
    }
    static RefPtr<Sprite> sprite(const std::string& file, Vec2 at) {
        RefPtr<Sprite> s = Sprite::create(file);
        EXPECT_TRUE(s) << file;
        s->setPosition(at);
        return s;
    }
    Node* add(Node* n) {
        scene->addChild(n);
        return n;
    }

    std::unique_ptr<RenderBackend> renderer;
    RefPtr<Scene> scene;
    HeadlessDriver driver;
    std::string path;
    testpng::Image img;
};

}  // namespace

TEST_F(RenderScreen, SpritesCoverTheirBoxesBlendAndTint) {
    EXPECT_TRUE(colourAt(img, {90, 1020}, 230, 20, 20));
    EXPECT_TRUE(colourAt(img, {90 - 48, 1020 + 48}, 230, 20, 20));  // just inside a corner
    EXPECT_TRUE(backgroundAt(img, {90 - 53, 1020}));
    EXPECT_TRUE(backgroundAt(img, {90, 1020 + 53}));
    // Half opacity over the light background, alone and through a cascading parent.
    EXPECT_TRUE(colourAt(img, {230, 1020}, (20 + kBg) / 2, (40 + kBg) / 2, (230 + kBg) / 2));
    EXPECT_TRUE(colourAt(img, {370, 1020}, (230 + kBg) / 2, (20 + kBg) / 2, (20 + kBg) / 2));
    EXPECT_TRUE(colourAt(img, {500, 1020}, 255, 200, 0));
    // The disc's transparent corners show the background.
    EXPECT_TRUE(colourAt(img, {590, 1020}, 250, 140, 0));
    EXPECT_TRUE(backgroundAt(img, {590 - 36, 1020 + 36}));
}

TEST_F(RenderScreen, FlipsCutsScalesAndRotations) {
    // Flipped: the blue half comes first.
    EXPECT_TRUE(colourAt(img, {90 - 20, 850}, 20, 40, 230));
    EXPECT_TRUE(colourAt(img, {90 + 20, 850}, 230, 20, 20));
    // Cut to the right half: blue only, 40 wide.
    EXPECT_TRUE(colourAt(img, {200, 850}, 20, 40, 230));
    EXPECT_TRUE(backgroundAt(img, {200 + 24, 850}));
    // Scaled twice: 160 x 80.
    EXPECT_TRUE(colourAt(img, {340 - 70, 850 + 35}, 230, 20, 20));
    EXPECT_TRUE(colourAt(img, {340 + 70, 850 - 35}, 20, 40, 230));
    EXPECT_TRUE(backgroundAt(img, {340 + 84, 850}));
    // A 160 x 40 bar turned 45 degrees clockwise: its ends lie on the falling diagonal,
    // its unturned corners are empty.
    const float c = std::sqrt(0.5f);
    EXPECT_TRUE(colourAt(img, {520 + 70 * c, 850 - 70 * c}, 20, 180, 40));
    EXPECT_TRUE(colourAt(img, {520 - 70 * c, 850 + 70 * c}, 20, 180, 40));
    EXPECT_TRUE(backgroundAt(img, {520 + 75, 850 + 15}));
    EXPECT_TRUE(backgroundAt(img, {520 - 75, 850 - 15}));
    EXPECT_TRUE(backgroundAt(img, {520 + 70 * c, 850 + 70 * c}));
    // Turned a quarter clockwise the red (left) half is on top; anticlockwise at the bottom.
    EXPECT_TRUE(colourAt(img, {450, 560 + 20}, 230, 20, 20));
    EXPECT_TRUE(colourAt(img, {450, 560 - 20}, 20, 40, 230));
    EXPECT_TRUE(backgroundAt(img, {450 + 24, 560}));
    EXPECT_TRUE(colourAt(img, {450, 440 - 20}, 230, 20, 20));
    EXPECT_TRUE(colourAt(img, {450, 440 + 20}, 20, 40, 230));
    EXPECT_TRUE(colourAt(img, {60, 740}, 230, 20, 20));
}

TEST_F(RenderScreen, LabelsDrawTheirTextWhereTheyStand) {
    // Latin and Japanese lines: ink centred on their positions, in their colours.
    Ink latin = inkIn(img, Rect(110, 690, 420, 60));
    EXPECT_GT(latin.count, 600);
    EXPECT_NEAR((latin.minX + latin.maxX) / 2, 320, 12);
    EXPECT_GT(latin.maxX - latin.minX, 250);
    Ink japanese = inkIn(img, Rect(0, 610, 640, 60));
    EXPECT_GT(japanese.count, 1200);
    EXPECT_NEAR((japanese.minX + japanese.maxX) / 2, 320, 12);
    EXPECT_GT(japanese.maxX - japanese.minX, 300);
    EXPECT_NEAR(japanese.minY + (japanese.maxY - japanese.minY) / 2, 640, 8);
    // Nothing between or around them.
    EXPECT_EQ(inkIn(img, Rect(100, 755, 300, 30)).count, 0);
    // Two centred lines, one above the other.
    Ink top = inkIn(img, Rect(60, 522, 280, 40)), bottom = inkIn(img, Rect(60, 480, 280, 40));
    EXPECT_GT(top.count, 200);
    EXPECT_GT(bottom.count, 200);
    EXPECT_NEAR((top.minX + top.maxX) / 2, 200, 12);
    EXPECT_NEAR((bottom.minX + bottom.maxX) / 2, 200, 12);
    // A label turned 90 degrees reads downwards: taller than wide.
    Ink turned = inkIn(img, Rect(500, 400, 120, 240));
    EXPECT_GT(turned.count, 300);
    EXPECT_GT(turned.maxY - turned.minY, 2 * (turned.maxX - turned.minX));
    EXPECT_NEAR((turned.minY + turned.maxY) / 2, 520, 10);
}

TEST_F(RenderScreen, ThickSegmentsDotsAndPolygons) {
    // Opaque segment: 24 wide with round caps reaching 12 past its ends.
    EXPECT_TRUE(colourAt(img, {320, 380}, 230, 25, 25, 6));
    EXPECT_TRUE(colourAt(img, {320, 380 + 10}, 230, 25, 25, 6));
    EXPECT_TRUE(backgroundAt(img, {320, 380 + 15}));
    EXPECT_TRUE(colourAt(img, {580 + 10, 380}, 230, 25, 25, 6));
    EXPECT_TRUE(colourAt(img, {60 - 10, 380}, 230, 25, 25, 6));
    EXPECT_TRUE(backgroundAt(img, {580 + 15, 380}));
    EXPECT_TRUE(backgroundAt(img, {580 + 10, 380 + 10}));  // the cap is round
    // A translucent segment blends evenly: no darker seams where its pieces meet.
    const Pixel mid = img.atDesign(320, 300);
    EXPECT_TRUE(near(mid, (26 + kBg) / 2, (51 + kBg) / 2, (230 + kBg) / 2, 4));
    int seams = 0;
    for (int x = 50; x <= 590; ++x)
        for (int dy = -9; dy <= 9; dy += 3) {
            Pixel p = img.atDesign(x, 300 + dy);
            if (!isBackground(p) && !near(p, mid[0], mid[1], mid[2], 3)) ++seams;
        }
    EXPECT_EQ(seams, 0);
    // Thick shapes are solid: no pinholes where their pieces meet (diagonal segment, caps, dot).
    auto holes = [&](Vec2 a, Vec2 b, float radius) {
        int n = 0;
        for (int y = static_cast<int>(std::min(a.y, b.y) - radius); y <= std::max(a.y, b.y) + radius; ++y)
            for (int x = static_cast<int>(std::min(a.x, b.x) - radius); x <= std::max(a.x, b.x) + radius; ++x) {
                const Vec2 p(x + 0.5f, y + 0.5f), d = b - a;
                const float t = std::clamp((p - a).dot(d) / std::max(d.lengthSquared(), 1e-6f), 0.f, 1.f);
                if ((a + d * t).distance(p) < radius - 1.5f && isBackground(img.atDesign(x, y))) ++n;
            }
        return n;
    };
    EXPECT_EQ(holes({60, 100}, {300, 220}, 20), 0);
    EXPECT_EQ(holes({60, 380}, {580, 380}, 12), 0);
    EXPECT_EQ(holes({450, 160}, {450, 160}, 40), 0);
    // A diagonal segment covers its middle; the dot its disc; the triangle its inside.
    EXPECT_TRUE(colourAt(img, {180, 160}, 25, 178, 51, 6));
    EXPECT_TRUE(colourAt(img, {180 + 8, 160 - 16}, 25, 178, 51, 6));
    EXPECT_TRUE(colourAt(img, {450, 160}, 127, 25, 153, 6));
    EXPECT_TRUE(colourAt(img, {450 + 37, 160}, 127, 25, 153, 6));
    EXPECT_TRUE(backgroundAt(img, {450 + 43, 160}));
    EXPECT_TRUE(colourAt(img, {570, 120}, 0, 0, 0, 2));
    EXPECT_TRUE(backgroundAt(img, {530, 200}));
}

// Later frames of an unchanged screen may take faster paths (cached scaled and tinted
// copies); they must look the same as the first frame.
TEST_F(RenderScreen, RepeatedFramesLookTheSame) {
    driver.advance(0.1);
    const std::string again = path + ".again.png";
    ASSERT_TRUE(renderer->saveScreenshot(again));
    const testpng::Image later = testpng::read(again);
    ASSERT_TRUE(later.ok());
    int differing = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!near(img.at(x, y), later.at(x, y)[0], later.at(x, y)[1], later.at(x, y)[2], 2)) ++differing;
    EXPECT_EQ(differing, 0);
}

// Pictures readied ahead draw exactly as those decoded when first drawn: drawn at once
// (some still queued or being decoded) and once all are ready. One that cannot be read
// is never reported ready.
TEST_F(RenderScreen, PreloadedPicturesDrawTheSame) {
    std::vector<std::string> paths;
    for (const char* name : {"render_red.png", "render_blue.png", "render_white.png", "render_disc.png",
                             "render_halves.png", "render_bar.png"})
        paths.push_back(FileUtils::getInstance()->fullPathForFilename(name));
    const std::string missing = std::string(TESSRA_BINARY_DIR) + "/no_such_picture.png";
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "drawn once all were ready" : "drawn at once");
        auto other = createOffscreenRenderer(640, 1136);
        other->preloadPictures(paths);
        other->preloadPictures({missing, paths[0]});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (wait && std::chrono::steady_clock::now() < giveUp &&
               !std::all_of(paths.begin(), paths.end(), [&](const std::string& p) { return other->hasPicture(p); }))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (wait) {
            for (const std::string& p : paths) EXPECT_TRUE(other->hasPicture(p)) << p;
        }
        RenderQueue queue;
        Director::getInstance()->buildRenderQueue(queue);
        other->render(queue);
        const std::string again = path + (wait ? ".ready.png" : ".at-once.png");
        ASSERT_TRUE(other->saveScreenshot(again));
        const testpng::Image drawn = testpng::read(again);
        ASSERT_TRUE(drawn.ok());
        int differing = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) differing += img.at(x, y) != drawn.at(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_FALSE(other->hasPicture(missing));
    }
}

// Another output size: the design area is scaled to fit and centred, bars stay black.
TEST(RenderOutput, SmallerWindowScalesAndLetterboxes) {
    auto renderer = createOffscreenRenderer(320, 800);
    Director* d = Director::getInstance();
    d->setRenderBackend(renderer.get());
    FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
    RefPtr<Scene> scene = Scene::create();
    d->runWithScene(scene.get());
    scene->addChild(LayerColor::create(Color4B(kBg, kBg, kBg, 255)), -100);
    RefPtr<Sprite> red = Sprite::create("render_red.png");
    red->setPosition(Vec2(90, 1020));
    scene->addChild(red.get());
    RefPtr<Label> text = Label::createWithSystemFont("Scaled text", "DejaVu Sans", 40);
    text->setPosition(Vec2(320, 568));
    text->setTextColor(Color4B(0, 0, 0, 255));
    scene->addChild(text.get());
    HeadlessDriver driver;
    driver.step();
    const std::string path = std::string(TESSRA_BINARY_DIR) + "/engine_render_small.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    const testpng::Image img = testpng::read(path);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width, 320);
    // Half scale: 640 x 1136 becomes 320 x 568, 116 pixels of bar above and below.
    EXPECT_TRUE(near(img.at(160, 50), 0, 0, 0, 1));
    EXPECT_TRUE(near(img.at(160, 750), 0, 0, 0, 1));
    EXPECT_TRUE(near(img.at(160, 130), kBg, kBg, kBg, 2));
    EXPECT_TRUE(near(img.at(45, 116 + (1136 - 1020) / 2), 230, 20, 20));
    EXPECT_TRUE(near(img.at(45 + 22, 116 + (1136 - 1020) / 2 - 22), 230, 20, 20));
    EXPECT_TRUE(near(img.at(45 + 28, 116 + (1136 - 1020) / 2), kBg, kBg, kBg, 2));
    // The text is drawn at half size around the middle.
    int ink = 0, minX = 320, maxX = 0;
    for (int y = 380; y < 420; ++y)
        for (int x = 0; x < 320; ++x)
            if (img.at(x, y)[0] < 120) {
                ++ink;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(ink, 150);
    EXPECT_NEAR((minX + maxX) / 2.0, 160, 6);
    EXPECT_LT(maxX - minX, 160);
    d->setRenderBackend(nullptr);
    scene.reset();
    Director::destroyInstance();
}
