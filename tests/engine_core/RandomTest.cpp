// The engine's random numbers are the same for a seed on every toolchain: the values
// below are fixed, whatever standard library builds the test.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Random.h"

using engine::Random;

TEST(Random, ASeedGivesFixedIntegersAndReals) {
    Random r(20240611);
    // The rows share one generator, so their order is part of the expectation: 8 + 8 + 8 + 4 = 28
    // integers are drawn before the first float. Adding or moving a row changes what follows.
    const struct {
        int lo, hi;
        std::vector<int> values;
    } runs[] = {
        {0, 9, {8, 8, 8, 0, 6, 7, 2, 3}},
        {-5, 5, {-4, 0, -5, -1, 3, -2, 3, 4}},
        {0, 62, {61, 19, 21, 12, 20, 3, 21, 51}},
        {INT32_MIN, INT32_MAX, {-1512721716, 2004297225, 1630742699, -869197482}},
    };
    for (const auto& run : runs)
        for (int expected : run.values) EXPECT_EQ(r.uniform(run.lo, run.hi), expected) << run.lo << ".." << run.hi;
    for (float expected : {0.726646721f, 0.341982692f, 0.322954953f, 0.71869427f}) EXPECT_FLOAT_EQ(r.unitFloat(), expected);
}

TEST(Random, IntegersCoverTheClosedRangeEitherWayRound) {
    Random r(3);
    std::set<int> seen;
    // The seed is fixed, so these 400 draws either reach all values or miss one on every run; the
    // test cannot be flaky.
    for (int i = 0; i < 400; ++i) {
        const int v = r.uniform(4, -2);  // swapped ends
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    // Both ends count: -2 to 4 is 7 values.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.uniform(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const double u = r.unit();
        ASSERT_GE(u, 0.0);
        // One itself is excluded, so scaling by a count cannot yield an index equal to that count.
        ASSERT_LT(u, 1.0);
    }
}

TEST(Random, TheSharedSourceReplaysAfterASeed) {
    Random::seed(77);
    const int a = Random::randomInt(0, 1000), b = Random::randomInt(0, 1000);
    const float f = Random::random01();
    // Seeding again rewinds the stream, so the same three calls in the same order must repeat
    // exactly.
    Random::seed(77);
    EXPECT_EQ(Random::randomInt(0, 1000), a);
    EXPECT_EQ(Random::randomInt(0, 1000), b);
    EXPECT_EQ(Random::random01(), f);
    Random own(77);
    EXPECT_EQ(own.uniform(0, 1000), a) << "an own source with the same seed gives the same stream";
}
