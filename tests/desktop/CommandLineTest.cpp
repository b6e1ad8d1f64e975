/*
 * Passes argument lists straight to the parser, without starting the program, and checks the
 * verdict and the fields it fills. A table of good and bad lists comes first, where a refusal must
 * also leave a message. Single parses then check that the values given arrive unchanged.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

TEST(CommandLineParse, GoodAndBadOptions) {
    struct Case { std::vector<std::string> args; bool ok; };
    const Case cases[] = {
        {{"--headless", "--seconds", "2.5", "--fps", "30"}, true},
        {{"--stage", "3:57"}, true},
        {{"--create-stages", "1", "73", "10", "--seed", "4"}, true},
        {{"--bogus"}, false},
        {{"--seconds"}, false},
        {{"--seconds", "abc"}, false},
        {{"--fps", "0"}, false},
        {{"--stage", "8:1"}, false},
        {{"--stage", "1"}, false},
        {{"--create-stages", "1", "73"}, false},
        {{"--touch-file", "/nonexistent/file"}, false},
        {{"--colour-marks", "maybe"}, false},
        {{"--colour-marks"}, false},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so no setting is left over from the one before.
        CommandLine o;
        std::string err;
        EXPECT_EQ(o.parse(c.args, err), c.ok) << c.args[0] << " " << err;
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    CommandLine o;
    std::string err;
    ASSERT_TRUE(o.parse({"--stage", "3:57", "--seconds", "1"}, err));
    EXPECT_EQ(o.stageMode, 3);
    EXPECT_EQ(o.stageNumber, 57);
    EXPECT_DOUBLE_EQ(*o.seconds, 1.0);

    // Seeds past 2^63 stay apart (a signed parse once made them all one seed).
    for (const std::uint64_t seed : {9223372036854775808ull, 9223372036854775809ull, 18446744073709551615ull}) {
        // The first two seeds differ by one, so rounding through a double would also show.
        CommandLine s;
        ASSERT_TRUE(s.parse({"--seed", std::to_string(seed)}, err)) << err;
        EXPECT_EQ(*s.seed, seed);
    }
    // Not given is a state of its own, different from off.
    EXPECT_FALSE(o.colourMarks.has_value());
    for (const auto& [word, on] : {std::pair{"on", true}, std::pair{"off", false}}) {
        CommandLine m;
        ASSERT_TRUE(m.parse({"--colour-marks", word}, err));
        ASSERT_TRUE(m.colourMarks.has_value());
        EXPECT_EQ(*m.colourMarks, on);
    }
}
