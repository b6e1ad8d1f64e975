/*
 * Checks three helpers of Common: the frame lists behind the colour animations, the eight-digit
 * date text and the cascade switch on a node tree. The first two run tables of inputs, with
 * frameName building the expected picture names and localTime the input times. The tree tests use
 * a fixture that drops the shared Director after each test, so no engine state passes from one to
 * the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Common.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"

namespace {

std::string frameName(const char* color, int index) {
    char buf[96];
    // The 1 before %04d is literal, so index 7 of pink gives tile_anime_pink_anime_10007.png.
    std::snprintf(buf, sizeof(buf), "tile_anime_%s_anime_1%04d.png", color, index);
    return buf;
}

std::time_t localTime(int year, int month, int day, int hour = 12) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value makes mktime work out daylight saving itself; a fixed 0 would shift the
    // result by an hour on summer dates.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace

TEST(ColorAnimation, EveryColourValueMapsToItsFramesOrAqua) {
    struct Case {
        int value;
        const char* color;
    };
    // Only the exact values 8, 16, 32 and 64 have their own colour. Sums such as 24 (8 + 16),
    // neighbours such as 63 and negative values must all fall back to aqua.
    const Case cases[] = {
        {8, "pink"},   {16, "purple"}, {32, "yellow"}, {64, "green"}, {4, "aqua"},  {2, "aqua"},
        {24, "aqua"},  {40, "aqua"},   {48, "aqua"},   {56, "aqua"},  {0, "aqua"},  {12, "aqua"},
        {72, "aqua"},  {128, "aqua"},  {-8, "aqua"},   {63, "aqua"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto color = static_cast<Enums::ColorType>(c.value);
        auto loop = Common::getColorAnimationVector(color);
        ASSERT_TRUE(loop);
        ASSERT_EQ(loop->getFrames().size(), 16u);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(loop->getFrames()[i], frameName(c.color, i));
        EXPECT_FLOAT_EQ(loop->getDelayPerUnit(), 0.03f);
        EXPECT_EQ(loop->getLoops(), 1u);

        auto top = Common::getTopPanelColorAnimationVector(color);
        ASSERT_TRUE(top);
        ASSERT_EQ(top->getFrames().size(), 15u);
        // The top panel set leaves out frame 0: its 15 entries run from 10001 to 10015, hence i +
        // 1.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(top->getFrames()[i], frameName(c.color, i + 1));
        EXPECT_FLOAT_EQ(top->getDelayPerUnit(), 0.03f);
        EXPECT_EQ(top->getLoops(), 1u);
    }
    // Every call builds its own animation.
    EXPECT_NE(Common::getColorAnimationVector(Enums::Pink).get(), Common::getColorAnimationVector(Enums::Pink).get());
}

TEST(FormatDate, FourTwoTwoDigitsNoSeparators) {
    struct Case {
        int y, m, d;
        const char* expected;
    };
    const Case cases[] = {
        {2024, 1, 5, "20240105"}, {2024, 12, 31, "20241231"}, {2024, 2, 29, "20240229"},
        {1999, 9, 9, "19990909"}, {2030, 10, 1, "20301001"},
    };
    for (const Case& c : cases) {
        // Starting with text in the string proves that the call replaces the content and does not
        // append to it.
        std::string out = "left over text";
        Common::formatYYYYMMDD(out, localTime(c.y, c.m, c.d));
        EXPECT_EQ(out, c.expected);
    }
    // Local date, not UTC: the first and last minute of a local day give that day.
    std::string out;
    // Midnight plus 60 seconds is 00:01 local time; below, 23:00 plus 59 minutes is 23:59.
    Common::formatYYYYMMDD(out, localTime(2024, 3, 10, 0) + 60);
    EXPECT_EQ(out, "20240310");
    Common::formatYYYYMMDD(out, localTime(2024, 3, 10, 23) + 59 * 60);
    EXPECT_EQ(out, "20240310");
}

class CascadeOpacity : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::destroyInstance(); }
};

TEST_F(CascadeOpacity, ReachesEveryDescendantDepthFirst) {
    auto root = engine::Node::create();
    auto a = engine::Node::create();
    auto a1 = engine::Node::create();
    auto a1x = engine::Node::create();
    auto b = engine::Node::create();
    root->addChild(a.get());
    a->addChild(a1.get());
    a1->addChild(a1x.get());
    root->addChild(b.get());
    const std::vector<engine::Node*> all = {root.get(), a.get(), a1.get(), a1x.get(), b.get()};

    Common::SetCascadeOpacityEnabled(root.get(), true);
    for (auto* n : all) EXPECT_TRUE(n->isCascadeOpacityEnabled());
    // Switching off from a must reach a1 and a1x below it, but neither its parent root nor its
    // sibling b.
    Common::SetCascadeOpacityEnabled(a.get(), false);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_FALSE(a->isCascadeOpacityEnabled());
    EXPECT_FALSE(a1->isCascadeOpacityEnabled());
    EXPECT_FALSE(a1x->isCascadeOpacityEnabled());
    EXPECT_TRUE(b->isCascadeOpacityEnabled());

    // One fade on the root now moves the whole tree.
    Common::SetCascadeOpacityEnabled(root.get(), true);
    // The cascade has to be switched on again first, because a, a1 and a1x were turned off above.
    // a1x never gets an opacity of its own here, so 128 can only have come down through a and a1.
    root->setOpacity(128);
    EXPECT_EQ(a1x->getDisplayedOpacity(), 128);

    Common::SetCascadeOpacityEnabled(nullptr, true);  // nothing to do, no crash
}

TEST_F(CascadeOpacity, ANodeWithoutChildrenOnlyChangesItself) {
    auto parent = engine::Node::create();
    auto leaf = engine::Node::create();
    parent->addChild(leaf.get());
    Common::SetCascadeOpacityEnabled(leaf.get(), true);
    EXPECT_TRUE(leaf->isCascadeOpacityEnabled());
    // The parent is never set, so this also relies on a new node starting with the cascade off.
    EXPECT_FALSE(parent->isCascadeOpacityEnabled());
}
