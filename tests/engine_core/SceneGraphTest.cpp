/*
 * Checks the rules that place things on screen and find files: child order, transforms, opacity,
 * window-to-design mapping and resource lookup. The SceneGraph tests hang their nodes under the
 * fixture's scene and read results back through the nodes or a JSON dump. The View and SurfaceFit
 * tests need no scene; they feed in window sizes and compare mapped corners. The FileUtils test
 * builds its own temporary folders and drops the shared instance at the end.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SceneDump.h"
#include "engine/platform/SurfaceFit.h"
#include "engine/platform/View.h"

using namespace engine;

using SceneGraph = EngineFixture;

// Children sort by z order first, then by arrival within one z: b at 0 comes before a, c and d at
// 1, although a was added first.
TEST_F(SceneGraph, ZOrderWithStableArrivalAndLookups) {
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    scene->addChild(a.get(), 1, "a");
    scene->addChild(b.get(), 0, 7);
    scene->addChild(c.get(), 1, "dup");
    scene->addChild(d.get(), 1, "dup");
    const auto& kids = scene->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0].get(), b.get());
    EXPECT_EQ(kids[1].get(), a.get());
    EXPECT_EQ(kids[2].get(), c.get());
    EXPECT_EQ(kids[3].get(), d.get());
    EXPECT_EQ(scene->getChildByTag(7), b.get());
    // A name may be shared; the lookup gives the first match in sorted order, so c and not d.
    EXPECT_EQ(scene->getChildByName("dup"), c.get());
    int count = 0;
    // Returning false lets the walk go on, which is why both nodes named "dup" are counted.
    scene->enumerateChildren("dup", [&](Node*) { ++count; return false; });
    EXPECT_EQ(count, 2);
    // A z change on a node already attached must move it in the parent's list: -3 puts a before b
    // at 0.
    a->setLocalZOrder(-3);
    EXPECT_EQ(scene->getChildren()[0].get(), a.get());
}

TEST_F(SceneGraph, TransformsRoundTripAndBoundingBox) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    parent->setRotation(90.f);  // clockwise
    auto child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child.get());
    scene->addChild(parent.get());
    // (10,0) in parent space, rotated clockwise by 90 and doubled: (0,-20) + (100,200).
    Vec2 w = parent->convertToWorldSpace(Vec2(10, 0));
    // Positive angles turn clockwise with y pointing up, so (10,0) goes to (0,-10), doubles to
    // (0,-20) and lands at (100,180).
    EXPECT_NEAR(w.x, 100.f, 1e-3);
    EXPECT_NEAR(w.y, 180.f, 1e-3);
    Vec2 back = parent->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10.f, 1e-3);
    EXPECT_NEAR(back.y, 0.f, 1e-3);
    // The box is in the parent's space, so the parent's scale of 2 does not show: the width stays
    // 10. The middle anchor centres it on the position, x = 10.
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.getMidX(), 10.f, 1e-3);
    EXPECT_NEAR(bb.size.width, 10.f, 1e-3);
    EXPECT_NEAR(bb.size.height, 20.f, 1e-3);
}

TEST_F(SceneGraph, CascadingOpacityStopsAtNonCascadingParents) {
    auto root = Node::create(), mid = Node::create(), leaf = Node::create();
    root->addChild(mid.get());
    mid->addChild(leaf.get());
    scene->addChild(root.get());
    root->setOpacity(128);
    mid->setOpacity(128);
    // Without cascading on mid, its 128 stays its own and the leaf shows at full opacity.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(true);
    // Displayed opacities multiply along the cascading chain: 128 * 128 / 255 is about 64. Before
    // this switch root's 128 stopped at root, so mid passed down only its own value.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
}

TEST_F(SceneGraph, DumpOfATreeWithBrokenTextReplacesTheByteInsteadOfThrowing) {
    auto n = Node::create();
    // The bytes ff and fe never occur in valid UTF-8; the dump must hold U+FFFD, encoded ef bf bd,
    // in their place.
    scene->addChild(n.get(), 0, std::string("bad\xff\xfe name"));
    std::string json;
    ASSERT_NO_THROW(json = SceneDump::toJson(scene.get(), -1));
    EXPECT_NE(json.find("bad\xef\xbf\xbd"), std::string::npos) << json;
}

TEST(ViewPolicy, FixedWidthVisibleSizeFollowsTheWindowShape) {
    struct Case { float w, h, visibleH; };
    // Width is pinned to 640, so the visible height is 640 * h / w: 1137.8 for 450x800 and 640 for
    // the square. The design height of 1136 has no part in it.
    const Case cases[] = {{640, 1136, 1136}, {450, 800, 640.f * 800 / 450}, {1080, 2400, 640.f * 2400 / 1080},
                          {768, 1024, 640.f * 1024 / 768}, {900, 900, 640}};
    for (const auto& c : cases) {
        View v;
        v.setFrameSize(Size(c.w, c.h));
        v.setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
        EXPECT_FLOAT_EQ(v.getVisibleSize().width, 640.f);
        EXPECT_NEAR(v.getVisibleSize().height, c.visibleH, 1e-3) << c.w << "x" << c.h;
        // Window y grows downwards and design y upwards, so the window's top edge maps to the full
        // visible height and its bottom edge to 0.
        Vec2 topLeft = v.frameToDesign(Vec2(0, 0));
        EXPECT_NEAR(topLeft.y, c.visibleH, 1e-3);
        Vec2 bottomRight = v.frameToDesign(Vec2(c.w, c.h));
        EXPECT_NEAR(bottomRight.x, 640.f, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0.f, 1e-3);
    }
}

TEST(SurfaceFitMapping, PictureFitsWholeCentredAndTouchesMapBack) {
    // The design corners land on the picture's corners, and a pixel maps back to itself.
    struct Case { Size surface, visible; Vec2 topLeft; float scale; };
    // The scale is the smaller of the two axis ratios. For 1080x2400 these are 1.6875 and about
    // 2.11; at 1.6875 the picture is 1917 high, leaving (2400 - 1917) / 2 = 241.5 above it.
    const Case cases[] = {
        {{640, 1136}, {640, 1136}, {0, 0}, 1.f},
        {{1080, 2400}, {640, 1136}, {0, 241.5f}, 1.6875f},   // bars above and below
        {{1200, 1136}, {640, 1136}, {280, 0}, 1.f},          // bars left and right
        {{450, 800}, {640, 640.f * 800 / 450}, {0, 0}, 450.f / 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.surface.width) + "x" + std::to_string(c.surface.height));
        SurfaceFit fit(c.surface, c.visible);
        EXPECT_FLOAT_EQ(fit.scale(), c.scale);
        const Vec2 tl = fit.toSurface(Vec2(0, c.visible.height));
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-3);
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-3);
        const Vec2 br = fit.toSurface(Vec2(c.visible.width, 0));
        // Equal margins on both sides: with 280 on the left of a 1200 wide surface, the right edge
        // falls at 920.
        EXPECT_NEAR(br.x, c.surface.width - c.topLeft.x, 1e-3);
        EXPECT_NEAR(br.y, c.surface.height - c.topLeft.y, 1e-3);
        const Vec2 back = fit.toDesign(fit.toSurface(Vec2(320, 306)));
        EXPECT_NEAR(back.x, 320.f, 1e-3);
        EXPECT_NEAR(back.y, 306.f, 1e-3);
    }
    // A surface with no pixels (a window being torn down) never divides by zero.
    for (const Size& none : {Size(0, 0), Size(450, 0), Size(-1, 800)}) {
        // Only finiteness is required here; which point comes back is left open.
        const Vec2 p = SurfaceFit(none, Size(640, 1136)).toDesign(Vec2(10, 10));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(FileUtilsSearch, EarlierFolderWinsAndParentSegmentsAreRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("tessra_fu_" + std::to_string(::getpid()));
    fs::create_directories(root / "first");
    fs::create_directories(root / "second");
    std::ofstream(root / "first" / "same.txt") << "first";
    std::ofstream(root / "second" / "same.txt") << "second";
    std::ofstream(root / "second" / "only.txt") << "only";
    auto* fu = FileUtils::getInstance();
    fu->setResourceRoot(root.string());
    fu->setSearchPaths({"first", "second"});
    EXPECT_EQ(fu->getStringFromFile("same.txt"), "first");
    EXPECT_EQ(fu->getStringFromFile("only.txt"), "only");
    // The same name was just found in "first", so a remembered path that outlived the new search
    // order would show up here.
    fu->setSearchPaths({"second", "first"});
    EXPECT_EQ(fu->getStringFromFile("same.txt"), "second");
    // This path leads to a real file from either search folder, so the empty result comes from the
    // refusal and not from a missing file.
    EXPECT_EQ(fu->fullPathForFilename("../first/same.txt"), "");
    EXPECT_FALSE(fu->isFileExist("missing.txt"));
    fs::remove_all(root);
    // The instance is shared across the process and its root has just been deleted, so it must not
    // reach later tests.
    FileUtils::destroyInstance();
}
