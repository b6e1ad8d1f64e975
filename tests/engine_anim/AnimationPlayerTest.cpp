/*
 * Checks animation packs and their player from pack text to sprite values, and for the clear logo
 * to drawn pixels. A pack is registered with the manager, a player is created by pack name and
 * added to the running scene, and play() starts an animation that moves on as the driver steps
 * frames. Results are read back from part sprites, the end callback and the captured log. The
 * managers are process-wide singletons, so the fixture destroys them after its tests, and the
 * tests without a fixture destroy the ones they used at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/anim/AnimationPackManager.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine_render/PngImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A running screen, the test pack registered from the test data folder.
class AnimFixture : public ::testing::Test {
protected:
    // The resource root and search paths come before registerPack because the pack is given by
    // bare file name. The log is cleared last, so a test that searches the captured text finds
    // only messages from its own steps.
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(TESSRA_TEST_DATA);
        FileUtils::getInstance()->setSearchPaths({""});
        ASSERT_TRUE(AnimationPackManager::getInstance()->registerPack("test_anime.ssbp"));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        Log::clearCaptured();
    }
    // The fixture's scene reference is dropped before the Director goes, and the singletons are
    // destroyed so that packs, paths and the running scene do not leak into the next test.
    void TearDown() override {
        scene.reset();
        Director::destroyInstance();
        AnimationPackManager::destroyInstance();
        FileUtils::destroyInstance();
    }
    // The local reference ends on return, so from then on the scene's child list is what keeps the
    // player alive. The returned pointer is valid until the player is removed from the scene.
    AnimationPlayer* addPlayer() {
        RefPtr<AnimationPlayer> p = AnimationPlayer::create("test_anime");
        scene->addChild(p.get());
        return p.get();
    }
    RefPtr<Scene> scene;
    HeadlessDriver driver;  // 1/60 s frames
};

}  // namespace

// Jumps straight to chosen frames with setFrameNo instead of stepping the clock, so the result
// depends only on the keys. At frame 5, halfway between the values of frames 0 and 10, x is 50,
// rotation is 45 and opacity is 255 / 2 = 127.5, expected as 128.
TEST_F(AnimFixture, PartsFollowInterpolatedKeysAndKeepFieldsTheKeyLeavesOut) {
    AnimationPlayer* p = addPlayer();
    ASSERT_TRUE(p->play("move/anime_1"));
    Sprite* m = p->getPartSprite("mover");
    ASSERT_NE(m, nullptr);
    struct Row {
        int frame;
        float x, y, sx, sy, rot;
        int a;
        const char* image;
    };
    // Rows 10 to 19 stay equal because nothing but the picture changes at frame 20. At frame 25, x
    // is halfway from 100 to 0 while y, scale, rotation and opacity keep the values they had at
    // frame 10, since the later keys leave them out.
    const Row rows[] = {
        {0, 0, 0, 1, 1, 0, 255, "anim_red.png"},
        {5, 50, -25, 1.5f, 2, 45, 128, "anim_red.png"},
        {10, 100, -50, 2, 3, 90, 0, "anim_red.png"},
        {15, 100, -50, 2, 3, 90, 0, "anim_red.png"},   // the frame-20 key only switches the picture
        {19, 100, -50, 2, 3, 90, 0, "anim_red.png"},
        {20, 100, -50, 2, 3, 90, 0, "anim_blue.png"},  // picture switches at its key, no blending
        {25, 50, -50, 2, 3, 90, 0, "anim_blue.png"},   // only x moves towards the frame-30 key
        {44, 0, -50, 2, 3, 90, 0, "anim_blue.png"},    // after the last key it holds
    };
    // The same sprite pointer is used for all rows, so the values must be updated in place on the
    // part and not on a new sprite.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame);
        p->setFrameNo(r.frame);
        EXPECT_EQ(p->getFrameNo(), r.frame);
        EXPECT_FLOAT_EQ(m->getPositionX(), r.x);
        EXPECT_FLOAT_EQ(m->getPositionY(), r.y);
        EXPECT_FLOAT_EQ(m->getScaleX(), r.sx);
        EXPECT_FLOAT_EQ(m->getScaleY(), r.sy);
        EXPECT_FLOAT_EQ(m->getRotation(), r.rot);
        EXPECT_EQ(m->getOpacity(), r.a);
        EXPECT_EQ(m->getImageFile(), r.image);
        // The two pictures differ in width, 16 against 8, so this shows that the texture really
        // changed and not just the stored name. The std::string is needed to compare text, since
        // two char pointers would compare addresses.
        EXPECT_EQ(m->getContentSize().width, std::string(r.image) == "anim_blue.png" ? 16.f : 8.f);
    }
    // A part whose only key is past frame 0 shows that key from the start.
    p->setFrameNo(0);
    Sprite* u = p->getPartSprite("under");
    EXPECT_EQ(u->getPosition(), Vec2(10, 20));
    // Parts draw by z, not by file order.
    ASSERT_EQ(p->getChildrenCount(), 2u);
    EXPECT_EQ(p->getChildren()[0]->getName(), "under");
    EXPECT_EQ(p->getChildren()[1]->getName(), "mover");
}

// Runs the same 45-frame animation at three speeds and pins the end to an exact driver frame, one
// step before and one step after.
TEST_F(AnimFixture, ClockDrivesFramesAndTheEndCallbackFiresOnceOnTime) {
    // 45 frames at 30 fps: 1.5 s = 90 frames of 1/60 s at speed 1, half that at speed 2.
    for (float speed : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE(speed);
        AnimationPlayer* p = addPlayer();
        int calls = 0;
        std::string ended;
        // The callback writes to locals of this loop round, so the player is removed from the
        // scene before the round ends.
        p->setEndCallback([&](AnimationPlayer* who, const std::string& name) {
            EXPECT_EQ(who, p);
            ended = name;
            ++calls;
        });
        p->setSpeed(speed);
        p->play("move/anime_1");
        // Gives 90, 45 and 180 driver steps for speeds 1, 2 and 0.5.
        const int steps = static_cast<int>(90 / speed);
        driver.step();
        // One step of 1/60 s is half an animation frame at 30 fps, times the speed, and fractions
        // are cut off: frames 0, 1 and 0 for the three speeds.
        EXPECT_EQ(p->getFrameNo(), static_cast<int>(0.5f * speed));
        // Counting from 1 makes up for the step already taken, so this stops exactly one step
        // short of the end. At speed 0.5 that is 179 steps of 0.25 frame, or 44.75, which still
        // shows frame 44.
        for (int i = 1; i < steps - 1; ++i) driver.step();
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(p->isPlaying());
        EXPECT_EQ(p->getFrameNo(), 44);
        driver.step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ended, "move/anime_1");
        EXPECT_FALSE(p->isPlaying());
        // Two more seconds show that a finished animation neither restarts nor reports its end
        // again.
        driver.advance(2.0);
        EXPECT_EQ(calls, 1);
        // The last frame stays up.
        EXPECT_EQ(p->getFrameNo(), 44);
        EXPECT_FLOAT_EQ(p->getPartSprite("mover")->getPositionX(), 0.f);
        // The scene held the player's reference, so p must not be used after this.
        p->removeFromParent();
    }
}

// The pose of the start frame has to be there as soon as play() returns, before a single driver
// step, or the first drawn picture would be the wrong one.
TEST_F(AnimFixture, StartFrameShortensTheFirstPlayAndPositionsAtOnce) {
    AnimationPlayer* p = addPlayer();
    int calls = 0;
    p->setEndCallback([&](AnimationPlayer*, const std::string&) { ++calls; });
    // The arguments after the name are the loop count and the start frame.
    p->play("move/anime_1", 1, 30);
    EXPECT_EQ(p->getFrameNo(), 30);
    EXPECT_FLOAT_EQ(p->getPartSprite("mover")->getPositionX(), 0.f);
    // The 15 remaining frames at 30 fps take 0.5 s, so one driver frame less must not yet end it.
    driver.advance(0.5 - 1.0 / 60.0);  // 15 frames to go
    EXPECT_EQ(calls, 0);
    driver.step();
    EXPECT_EQ(calls, 1);
}

// A counted play reports one end after all its loops, not one per loop, and a count of 0 never
// reports an end.
TEST_F(AnimFixture, LoopsCountAndZeroLoopsForever) {
    // 10 frames at 10 fps: one second per loop.
    AnimationPlayer* p = addPlayer();
    int calls = 0;
    p->setEndCallback([&](AnimationPlayer*, const std::string&) { ++calls; });
    p->play("loop/anime_1", 3);
    // 1.5 s at 10 fps is frame 15, and 15 modulo 10 gives frame 5 of the second loop.
    driver.advance(1.5);
    EXPECT_EQ(p->getFrameNo(), 5);  // wrapped into the second loop
    EXPECT_FLOAT_EQ(p->getPartSprite("dot")->getPositionX(), 50.f);
    // Brings the total to one driver frame short of the 3 s that three loops take.
    driver.advance(1.5 - 1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    driver.step();
    EXPECT_EQ(calls, 1);
    // After the last loop the player holds the final frame 9 and does not wrap to 0.
    EXPECT_EQ(p->getFrameNo(), 9);

    // The same player and callback are used again, so calls must stay at the 1 left by the first
    // play. 10.25 s at 10 fps is 102 whole frames, and 102 modulo 10 is 2.
    p->play("loop/anime_1", 0);
    driver.advance(10.25);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->getFrameNo(), 2);
}

// Time spent paused must not count towards the end: 0.5 s is played, 3 s are paused, and the end
// still comes after 1.0 s more of the 1.5 s animation.
TEST_F(AnimFixture, PauseHoldsTheFrameAndDelaysTheEnd) {
    AnimationPlayer* p = addPlayer();
    int calls = 0;
    p->setEndCallback([&](AnimationPlayer*, const std::string&) { ++calls; });
    p->play("move/anime_1");
    driver.advance(0.5);
    const int frame = p->getFrameNo();
    EXPECT_EQ(frame, 15);
    p->pause();
    driver.advance(3.0);
    EXPECT_EQ(p->getFrameNo(), frame);
    EXPECT_EQ(calls, 0);
    // A paused player still counts as playing, so isPlaying() tells that the end has not been
    // reached, not that frames are moving.
    EXPECT_TRUE(p->isPlaying());
    p->resume();
    driver.advance(1.0 - 1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    driver.step();
    EXPECT_EQ(calls, 1);

    // Played and paused at once: shows frame 0 and stays there (item icons).
    p->play("loop/anime_1");
    // Pausing before the first step must still leave the parts posed at frame 0.
    p->pause();
    driver.advance(1.0);
    EXPECT_EQ(p->getFrameNo(), 0);
    EXPECT_FLOAT_EQ(p->getPartSprite("dot")->getPositionX(), 0.f);
}

// The end callback runs inside the player's own update, so the player has to cope with a new
// play() or with losing its parent there. The first end starts another animation, the second
// removes the player.
TEST_F(AnimFixture, CallbackMayRestartOrRemoveThePlayer) {
    AnimationPlayer* p = addPlayer();
    int calls = 0;
    p->setEndCallback([&](AnimationPlayer* who, const std::string& name) {
        ++calls;
        if (name == "loop/anime_1") who->play("move/anime_1");
        else who->removeFromParent();
    });
    p->play("loop/anime_1");
    // Ten frames at 10 fps end here, and the callback has already switched to the 1.5 s animation
    // when advance() returns.
    driver.advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p->getAnimationName(), "move/anime_1");
    EXPECT_TRUE(p->isPlaying());
    driver.advance(1.5);
    EXPECT_EQ(calls, 2);
    // The scene's child list was the remaining owner, so from here the test reads the scene and
    // the counter and no longer touches p.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    driver.advance(1.0);
    EXPECT_EQ(calls, 2);
}

// A failed lookup returns null or false, logs the name that was asked for, and leaves a running
// animation on its course.
TEST_F(AnimFixture, UnknownPackOrAnimationLogsAndChangesNothing) {
    EXPECT_EQ(AnimationPlayer::create("no_such_pack"), nullptr);
    EXPECT_NE(Log::captured().find("no_such_pack"), std::string::npos);
    AnimationPlayer* p = addPlayer();
    ASSERT_TRUE(p->play("loop/anime_1", 0));
    // 0.3 s at 10 fps is frame 3. The failed play() below must not reset that frame, the name or
    // the playing state.
    driver.advance(0.3);
    EXPECT_FALSE(p->play("nope/anime_1"));
    EXPECT_NE(Log::captured().find("nope/anime_1"), std::string::npos);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->getAnimationName(), "loop/anime_1");
    EXPECT_EQ(p->getFrameNo(), 3);
    // Opening by file name works too; registering again keeps the pack.
    EXPECT_NE(AnimationPlayer::create("test_anime.ssbp"), nullptr);
    EXPECT_TRUE(AnimationPackManager::getInstance()->registerPack("test_anime.ssbp"));
}

TEST_F(AnimFixture, FadingThePlayerFadesItsParts) {
    AnimationPlayer* p = addPlayer();
    p->play("move/anime_1");
    p->setOpacity(128);
    // The part's displayed opacity is read, which takes in the player's opacity, because the
    // part's own value comes from its keys.
    EXPECT_EQ(p->getPartSprite("under")->getDisplayedOpacity(), 128);
}

// Feeds broken pack texts straight to registerPackData, without files. A refused pack must not be
// registered even in part, and must leave one log line that names the source and the reason.
TEST(AnimationPacks, MalformedPacksAreRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        std::string text;
        // A piece of text that must appear in the log line, so that a case cannot pass by being
        // refused for another reason.
        const char* logPart;
    };
    // Wraps one animation body in a valid header, so a case built with it is refused for its
    // animation and not for the format or version.
    auto pack = [](const std::string& anim) {
        return R"({"format":"tessra-animpack","version":1,"animations":{"a/anime_1":)" + anim + "}}";
    };
    // A well-formed part, used for the good first animation of the last case and for the pack that
    // is accepted at the end.
    const std::string part = R"({"name":"p","image":"x.png","keys":[{"f":0}]})";
    // Some rows also fix the order of the checks: the wrong versions come with an empty animation,
    // yet the log must speak of the version. Frame limits are exact, so with 10 frames a key at 10
    // is refused and 9 is the last allowed, and two keys at frame 4 fail because frames must
    // increase. 1e300 is a valid double but too large for a float. In the last row a good first
    // animation does not save the pack.
    const Case cases[] = {
        {"not JSON", "{\"format\": ", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"a JSON array", "[1,2]", "not an animation pack"},
        {"other format", R"({"format":"other","version":1,"animations":{}})", "not an animation pack"},
        {"format an object", "{\n \"format\":{}}\n", "not an animation pack"},
        {"format a number", R"({"format":1})", "not an animation pack"},
        {"format null", R"({"format":null,"version":1})", "not an animation pack"},
        {"version as text", R"({"format":"tessra-animpack","version":"1","animations":{"a":{}}})", "version"},
        {"animations an array", R"({"format":"tessra-animpack","version":1,"animations":[{}]})", "animations"},
        {"parts an object", pack(R"({"fps":30,"frameCount":10,"parts":{"p":{}}})"), "parts"},
        {"part name a number", pack(R"({"fps":30,"frameCount":10,"parts":[{"name":3,"image":"x.png"}]})"), "name"},
        {"keys not objects", pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[0]}]})"),
         "not an object"},
        {"newer version", R"({"format":"tessra-animpack","version":2,"animations":{"a":{}}})", "version"},
        {"no animations", R"({"format":"tessra-animpack","version":1})", "no \"animations\""},
        {"no fps", pack(R"({"frameCount":10,"parts":[]})"), "fps"},
        {"zero fps", pack(R"({"fps":0,"frameCount":10,"parts":[]})"), "fps"},
        {"fps as text", pack(R"({"fps":"30","frameCount":10,"parts":[]})"), "fps"},
        {"no frames", pack(R"({"fps":30,"frameCount":0,"parts":[]})"), "frameCount"},
        {"fractional frames", pack(R"({"fps":30,"frameCount":2.5,"parts":[]})"), "frameCount"},
        {"huge frames", pack(R"({"fps":30,"frameCount":18446744073709551615,"parts":[]})"), "frameCount"},
        {"no parts", pack(R"({"fps":30,"frameCount":10})"), "parts"},
        {"part without image", pack(R"({"fps":30,"frameCount":10,"parts":[{"name":"p","keys":[{"f":0}]}]})"),
         "part \"p\": missing picture"},
        {"part without keys", pack(R"({"fps":30,"frameCount":10,"parts":[{"name":"p","image":"x.png"}]})"),
         "part \"p\": missing \"keys\""},
        {"key without frame", pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"x":1}]}]})"),
         "no frame"},
        {"key past the end", pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":10}]}]})"),
         "0..9"},
        {"keys out of order",
         pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":4},{"f":4}]}]})"), "increase"},
        {"alpha too high", pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":0,"a":300}]}]})"),
         "\"a\""},
        {"x as text", pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":0,"x":"1"}]}]})"),
         "\"x\""},
        {"scale overflow",
         pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":0,"sx":1e300}]}]})"), "\"sx\""},
        {"empty key image",
         pack(R"({"fps":30,"frameCount":10,"parts":[{"image":"x.png","keys":[{"f":0,"image":""}]}]})"), "image"},
        {"second animation bad",
         R"({"format":"tessra-animpack","version":1,"animations":{"a":{"fps":30,"frameCount":1,"parts":[)" + part +
             R"(]},"b":{"fps":30}}})",
         "animation \"b\""},
    };
    auto* mgr = AnimationPackManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or the line count below would add up over the cases.
        Log::clearCaptured();
        EXPECT_FALSE(mgr->registerPackData("bad", c.text, "bad.ssbp"));
        EXPECT_FALSE(mgr->isRegistered("bad"));
        std::string log = Log::captured();
        EXPECT_NE(log.find("bad.ssbp"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logPart), std::string::npos) << log;
        // One case has line breaks in its text, so copying the input into the message would also
        // raise this count.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    // The well-formed neighbour of those cases is accepted.
    EXPECT_TRUE(mgr->registerPackData("good", pack(R"({"fps":30,"frameCount":10,"parts":[)" + part + "]}"), "good"));
    AnimationPackManager::destroyInstance();
}

// The two failures must be told apart by their log text, since registerPack returns false for
// both.
TEST(AnimationPacks, MissingAndOversizedFilesAreNotRegistered) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tessra_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the whole file is on disk before registerPack
        // reads it.
        std::ofstream out(dir / "big_anime.ssbp");
        out << R"({"format":"tessra-animpack","version":1,"animations":{},"pad":")";
        // The padding alone is kMaxBytes long, so with the text around it the file is over the
        // limit. The JSON is closed properly, which leaves size as the reason to expect in the
        // log.
        out << std::string(AnimationPack::kMaxBytes, 'x') << "\"}";
    }
    FileUtils::getInstance()->setResourceRoot(dir.string());
    auto* mgr = AnimationPackManager::getInstance();
    Log::clearCaptured();
    EXPECT_FALSE(mgr->registerPack("big_anime.ssbp"));
    EXPECT_NE(Log::captured().find("too large"), std::string::npos);
    EXPECT_FALSE(mgr->registerPack("missing_anime.ssbp"));
    EXPECT_NE(Log::captured().find("missing_anime.ssbp: file not found"), std::string::npos);
    EXPECT_FALSE(mgr->isRegistered("big_anime"));
    fs::remove_all(dir);
    AnimationPackManager::destroyInstance();
    FileUtils::destroyInstance();
}

// The packs the build ships play to their end through the game's search folders.
TEST(AnimationPacks, ShippedPacksRegisterAndPlay) {
    const std::string root = TESSRA_RESOURCES;
    // Skipping happens before any singleton is touched, so the early return needs no cleanup.
    if (!std::filesystem::exists(root + "/animation/clear_anime.ssbp")) GTEST_SKIP() << "packs not generated";
    FileUtils::getInstance()->setResourceRoot(root);
    // Packs and the pictures they name are given without folders, so the folders that hold them
    // must be on the search path.
    FileUtils::getInstance()->setSearchPaths({"animation", "game", "result", "popup", "TOP", "titleAnimation"});
    auto* mgr = AnimationPackManager::getInstance();
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    HeadlessDriver driver;
    Log::clearCaptured();
    // Plays every animation of the three packs once. A pack that fails to register stops the test,
    // since its animations could not be listed.
    for (const char* file : {"title_anime.ssbp", "clear_anime.ssbp", "effect_anime.ssbp"}) {
        ASSERT_TRUE(mgr->registerPack(file)) << file;
        auto pack = mgr->getPack(AnimationPackManager::packNameFor(file));
        for (const auto& [name, anim] : pack->animations()) {
            SCOPED_TRACE(name);
            RefPtr<AnimationPlayer> p = AnimationPlayer::create(AnimationPackManager::packNameFor(file));
            scene->addChild(p.get());
            int calls = 0;
            p->setEndCallback([&](AnimationPlayer*, const std::string&) { ++calls; });
            ASSERT_TRUE(p->play(name));
            // The extra 0.05 s is three driver frames, which covers a duration that does not fall
            // on a whole 1/60 s.
            driver.advance(anim.duration() + 0.05);
            EXPECT_EQ(calls, 1);
            p->removeFromParent();
        }
    }
    // Every picture the packs name was found.
    EXPECT_EQ(Log::captured().find("not found"), std::string::npos) << Log::captured();
    scene.reset();
    Director::destroyInstance();
    AnimationPackManager::destroyInstance();
    FileUtils::destroyInstance();
}

// The clear logo as the result screen plays it, drawn: mid-burst and when it has settled.
TEST(AnimationPacks, ClearLogoDrawsAroundThePlayer) {
    const std::string root = TESSRA_RESOURCES;
    if (!std::filesystem::exists(root + "/animation/clear_anime.ssbp")) GTEST_SKIP() << "packs not generated";
    auto renderer = createOffscreenRenderer(640, 1136);
    // The Director gets a plain pointer while the local variable owns the renderer, so the pointer
    // is set back to null before the test returns. It is set before the scene runs and the
    // pictures load.
    Director::getInstance()->setRenderBackend(renderer.get());
    FileUtils::getInstance()->setResourceRoot(root);
    FileUtils::getInstance()->setSearchPaths({"animation", "result", "game"});
    ASSERT_TRUE(AnimationPackManager::getInstance()->registerPack("clear_anime.ssbp"));
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    // Z order -1 puts the grey behind the player. Its level of 40 per channel is the base for the
    // brightness test below.
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)), -1);
    RefPtr<AnimationPlayer> p = AnimationPlayer::create("clear_anime");
    p->setPosition(Vec2(320, 538));
    scene->addChild(p.get());
    ASSERT_TRUE(p->play("popup_anime/anime_1"));
    HeadlessDriver driver;
    // Saves the picture in the build folder and reads it back, so the pixels checked are those in
    // the file.
    auto shoot = [&](const char* name) {
        const std::string path = std::string(TESSRA_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(renderer->saveScreenshot(path));
        return testpng::read(path);
    };
    driver.advance(0.5);
    const testpng::Image mid = shoot("clear_logo_mid.png");
    // Makes 2.5 s in total, by which time the animation must have ended and the logo must be at
    // rest.
    driver.advance(2.0);
    EXPECT_FALSE(p->isPlaying());
    const testpng::Image end = shoot("clear_logo_end.png");
    ASSERT_TRUE(mid.ok() && end.ok());
    // Lit pixels near the player at the end, nothing far off in the corners.
    auto lit = [](const testpng::Image& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.at(x, y)[0] + img.at(x, y)[1] + img.at(x, y)[2] > 3 * 40 + 60) ++n;
        return n;
    };
    // Scene y counts up from the bottom and image rows down from the top, so y 538 is row 1136 -
    // 538 = 598. The box is 200 by 80 pixels around it, 16000 in all, of which over 2000 must be
    // lit.
    EXPECT_GT(lit(end, 220, 1136 - 538 - 40, 420, 1136 - 538 + 40), 2000);
    EXPECT_EQ(lit(end, 0, 0, 80, 80), 0);
    EXPECT_GT(lit(mid, 0, 0, 640, 1136), 2000);
    Director::getInstance()->setRenderBackend(nullptr);
    // The player and scene references are released before the Director and the managers are
    // destroyed.
    p.reset();
    scene.reset();
    Director::destroyInstance();
    AnimationPackManager::destroyInstance();
    FileUtils::destroyInstance();
}
