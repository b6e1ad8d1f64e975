// A game font that cannot be opened is replaced by a system font: the text still draws,
// and the log says so once per font, naming both.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

TEST(FontFallback, UnopenableGameFontsDrawWithASystemFontAndAreLoggedOnce) {
    // A file that exists but holds plain text, so this font fails on its content rather than on a
    // missing path.
    const std::string damaged = std::string(::testing::TempDir()) + "damaged-font.otf";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // label asks for the font.
    std::ofstream(damaged) << "not a font at all";
    // Three ways to fail: a bare name with no such file, an absolute path that does not exist, and
    // a real file that is no font.
    const std::string fonts[] = {"NoSuchFont-Bold.otf", "/nonexistent/fonts/NoSuchFont-DeBold.otf", damaged};

    std::unique_ptr<RenderBackend> renderer = createOffscreenRenderer(640, 1136);
    Director* director = Director::getInstance();
    director->setRenderBackend(renderer.get());
    FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene.get());
    HeadlessDriver driver;
    // Emptied here so that the searches below count only lines logged from this point on.
    Log::clearCaptured();
    float y = 1000;
    for (const std::string& font : fonts) {
        // Twice each, in two sizes: still one line per font.
        for (float size : {30.f, 40.f}) {
            RefPtr<Label> label = Label::createWithTTF("Stage 12", font, size);
            // Each label sits 100 lower than the last: six labels, from 900 down to 400.
            label->setPosition(Vec2(320, y -= 100));
            scene->addChild(label.get());
        }
    }
    RefPtr<Label> system = Label::createWithSystemFont("Stage 12", "DejaVu Sans", 30);
    system->setPosition(Vec2(320, 200));
    scene->addChild(system.get());
    // Two frames, so a message repeated on every draw would show up as a duplicate too.
    driver.step();
    driver.step();
    const std::string log = Log::captured();
    for (const std::string& font : fonts) {
        SCOPED_TRACE(font);
        // The closing slash expects the substitute to be named by an absolute path.
        const std::string line = "Font: the game's font " + font + " cannot be opened; drawing with the system font /";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        // The search resumes just past the first match, so a hit means a second report for this
        // font.
        EXPECT_EQ(log.find("the game's font " + font + " ", at + line.size()), std::string::npos) << "once per font\n" << log;
    }
    EXPECT_EQ(log.find("DejaVu Sans"), std::string::npos) << "a system font name is nothing to report\n" << log;
    // Equal first and last positions mean at most one such line; none at all also passes.
    EXPECT_EQ(log.find("cannot open " + fonts[2]), log.rfind("cannot open " + fonts[2])) << log;

    // The director holds a plain pointer to the renderer, so it is cleared before the local owner
    // goes out of scope.
    director->setRenderBackend(nullptr);
    scene.reset();
    Director::destroyInstance();
}
