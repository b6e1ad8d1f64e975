// Property lists: the fixture, round trips through files, array roots, and untrusted input
// (depth bombs, damaged files) refused with one clear line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/io/PlistIO.h"

using engine::Log;
using engine::PlistIO;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const std::string kData = TESSRA_TEST_DATA;

// Counts newline characters, so a log message counts once it is terminated.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Adds 69 bytes around the body: 39 for the XML declaration with its newline, 21 for the opening
// tag and 9 for the closing tag with its newline. The size and truncation cases below depend on
// these numbers.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Each level costs 15 bytes, 7 for the opening tag and 8 for the closing one. Plain loops build
// the text, so a depth of hundreds of thousands uses no stack here.
std::string nestedArrays(int depth) {
    std::string s;
    s.reserve(static_cast<size_t>(depth) * 15);
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

}  // namespace

TEST(PlistIO, ReadsEveryValueKindOfTheFixture) {
    const auto root = PlistIO::readFile(kData + "/nested.plist");
    ASSERT_TRUE(root.has_value());
    const ValueMap& m = *root;
    EXPECT_EQ(m.at("allColorCount").getType(), Value::Type::Integer);
    EXPECT_EQ(m.at("allColorCount").asInt(), 2);
    const ValueMap& cell = m.at("color_1_1").asValueMap();
    EXPECT_EQ(cell.at("x").asInt(), 0);
    EXPECT_EQ(cell.at("y").asInt(), -4);
    EXPECT_EQ(m.at("name").asString(), "ステージ & 1");
    EXPECT_EQ(m.at("ratio").getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 0.25);
    EXPECT_EQ(m.at("done"), Value(true));
    EXPECT_EQ(m.at("open"), Value(false));
    EXPECT_EQ(m.at("blob").asString(), "Hello");  // <data> reads as its bytes
    EXPECT_EQ(m.at("when").asString(), "2020-01-02T03:04:05Z");
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1].asString(), "  padded  ");
    EXPECT_EQ(list[2], Value(ValueVector{}));
    EXPECT_EQ(list[3], Value(ValueMap{}));
}

TEST(PlistIO, RoundTripsNestedContainersAndJapaneseThroughAFile) {
    ValueMap inner{{"x", Value(3)}, {"y", Value(-7)}, {"名前", Value("赤いブロック")}};
    ValueVector list{Value(1), Value(2.5), Value("三"), Value(ValueMap{{"deep", Value(ValueVector{Value(true)})}}),
                     Value(ValueVector{})};
    // Each entry is something a text format can easily lose: markup characters, text of a single
    // space, carriage returns that XML parsers normalise to line feeds, a control character XML
    // 1.0 does not allow, the two ends of the 64-bit range, reals that need enough digits, and
    // empty containers.
    ValueMap root{
        {"日本語キー", Value("こんにちは、世界！ 🎌")},
        {"escapes", Value("<a href=\"x\">&amp; 'q'</a>")},
        {"space", Value(" ")},
        {"line ends", Value("a\r\nb\rc\n")},
        {"control", Value("x\x01y\tz")},
        {"empty", Value("")},
        {"max", Value(std::numeric_limits<int64_t>::max())},
        {"min", Value(std::numeric_limits<int64_t>::min())},
        {"tenth", Value(0.1)},
        {"tiny", Value(-1e-300)},
        {"whole real", Value(2.0)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"cell", Value(inner)},
        {"list", Value(list)},
        {"emptyDict", Value(ValueMap{})},
    };
    iotest::TempDir dir;
    const std::string path = dir.file("stage_1_73.plist");
    // The target exists beforehand, so the write has to replace a file and not just create one.
    iotest::writeFile(path, "old content");
    ASSERT_TRUE(PlistIO::writeFile(root, path));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"stage_1_73.plist"});  // no temporary left behind

    const auto back = PlistIO::readFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
    // Pins the type as well as the value: a real written as plain "2" would come back as an
    // integer.
    EXPECT_EQ(back->at("whole real").getType(), Value::Type::Double);
    // The text itself is UTF-8, not escaped.
    EXPECT_NE(iotest::readFile(path).find("<string>こんにちは、世界！ 🎌</string>"), std::string::npos);
}

TEST(PlistIO, LeavesNullValuesOut) {
    ValueMap root{{"kept", Value(1)}, {"gone", Value()}};
    // A null in a dictionary disappears with its key, while a null in an array closes the gap:
    // {null, 2} comes back as {2}, so the later element moves from index 1 to 0.
    root["list"] = Value(ValueVector{Value(), Value(2)});
    const auto back = PlistIO::readString(PlistIO::writeToString(root));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->count("gone"), 0u);
    EXPECT_EQ(back->at("list"), Value(ValueVector{Value(2)}));
}

TEST(PlistIO, BytesWithAZeroReadFromDataWriteBackWhole) {
    const auto read = PlistIO::readString("<plist><dict><key>d</key><data>AAEC</data></dict></plist>");
    ASSERT_TRUE(read.has_value());
    // The explicit length of 3 is needed, because a string built from the literal alone would end
    // at its leading zero byte.
    ASSERT_EQ(read->at("d").asString(), std::string("\0\1\2", 3));
    const auto back = PlistIO::readString(PlistIO::writeToString(*read));
    ASSERT_TRUE(back.has_value());
    // Comparing after a second trip catches a writer that cuts the string at the zero byte.
    EXPECT_EQ(*back, *read);
}

TEST(PlistIO, ReadsAndWritesArrayRoots) {
    iotest::TempDir dir;
    const ValueVector root{Value("a"), Value(ValueVector{Value(1), Value(2)})};
    ASSERT_TRUE(PlistIO::writeFile(root, dir.file("a.plist")));
    const auto back = PlistIO::readArrayFile(dir.file("a.plist"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);

    Log::clearCaptured();
    // The file is a valid property list, so only the kind of its root can make this read fail. The
    // reverse case follows with the dictionary fixture.
    EXPECT_FALSE(PlistIO::readFile(dir.file("a.plist")).has_value());
    EXPECT_NE(Log::captured().find("a.plist: root is not a dictionary"), std::string::npos);
    Log::clearCaptured();
    EXPECT_FALSE(PlistIO::readArrayFile(kData + "/nested.plist").has_value());
    EXPECT_NE(Log::captured().find("nested.plist: root is not an array"), std::string::npos);
}

TEST(PlistIO, NestingIsCappedOnReadAndWrite) {
    // Exactly kMaxDepth nested arrays must still read; the loop below starts one level past that.
    EXPECT_TRUE(PlistIO::readArrayString(wrap(nestedArrays(PlistIO::kMaxDepth))).has_value());

    // The deeper text is 500000 * 15 + 69 = 7500069 bytes, still under the 8388608 limit, so the
    // depth check and not the size check has to refuse it, and without exhausting the stack.
    for (int depth : {PlistIO::kMaxDepth + 1, 500000}) {
        SCOPED_TRACE(depth);
        Log::clearCaptured();
        EXPECT_FALSE(PlistIO::readArrayString(wrap(nestedArrays(depth)), "bomb.plist").has_value());
        EXPECT_EQ(lineCount(Log::captured()), 1);
        EXPECT_NE(Log::captured().find("Plist: bomb.plist: containers nested deeper than 64 levels"),
                  std::string::npos);
    }

    Log::clearCaptured();
    // 600000 * 15 + 69 = 9000069 bytes is past the file limit, so here the size is reported
    // although the nesting is too deep as well.
    EXPECT_FALSE(PlistIO::readArrayString(wrap(nestedArrays(600000)), "big.plist").has_value());
    EXPECT_NE(Log::captured().find("big.plist: 9000069 bytes, more than the limit of 8388608"), std::string::npos);

    // One empty array wrapped kMaxDepth times is already one level too deep, before the root
    // dictionary adds its own.
    Value deep = Value(ValueVector{});
    for (int i = 0; i < PlistIO::kMaxDepth; ++i) deep = Value(ValueVector{deep});
    iotest::TempDir dir;
    Log::clearCaptured();
    EXPECT_FALSE(PlistIO::writeFile(ValueMap{{"deep", deep}}, dir.file("deep.plist")));
    EXPECT_NE(Log::captured().find("deep.plist: cannot write: containers nested deeper"), std::string::npos);
    // A refused write must not leave an empty or partial file behind.
    EXPECT_FALSE(iotest::exists(dir.file("deep.plist")));
}

TEST(PlistIO, DamagedFilesFailWithOneClearLine) {
    // Each text breaks one rule, and the expected fragment names that rule. "truncated" keeps 60
    // bytes, which is the declaration (39) plus the opening <plist> tag (21), so the element is
    // never closed. "too large" puts its padding in a comment after a valid document, leaving size
    // as the only reason to refuse. "binary" passes its length of 10 explicitly.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"truncated", wrap("<dict><key>a</key><integer>1</integer>").substr(0, 60), "malformed XML at line"},
        {"not a plist", "<dict/>", "root element is <dict>, not <plist>"},
        {"empty plist", wrap(""), "<plist> must hold exactly one value, found 0"},
        {"two roots", wrap("<dict/><dict/>"), "found 2"},
        {"key without value", wrap("<dict><key>a</key></dict>"), "dictionary key \"a\" has no value"},
        {"two keys", wrap("<dict><key>a</key><key>b</key><true/></dict>"), "dictionary key \"a\" has no value"},
        {"value without key", wrap("<dict><integer>1</integer></dict>"), "<integer> in a dictionary where a <key>"},
        {"bad integer", wrap("<dict><key>a</key><integer>12abc</integer></dict>"), "\"12abc\" is not a whole number"},
        {"empty integer", wrap("<dict><key>a</key><integer/></dict>"), "empty <integer>"},
        {"huge integer", wrap("<dict><key>a</key><integer>99999999999999999999</integer></dict>"),
         "out of the 64-bit range"},
        {"bad real", wrap("<dict><key>a</key><real>1.5.2</real></dict>"), "<real> \"1.5.2\" is not a number"},
        {"unknown element", wrap("<dict><key>a</key><uid>1</uid></dict>"), "unknown element <uid>"},
        {"bad data", wrap("<dict><key>a</key><data>!!!</data></dict>"), "<data> is not valid base64"},
        {"binary", std::string("bplist00\x01\x02", 10), "binary property lists are not supported"},
        {"too large", wrap("<dict/>") + "<!--" + std::string(PlistIO::kMaxFileBytes, ' ') + "-->",
         "more than the limit of 8388608"},
    };
    iotest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.plist");
        // The same path is overwritten on each pass, so no case depends on the one before.
        iotest::writeFile(path, c.text);
        Log::clearCaptured();
        EXPECT_FALSE(PlistIO::readFile(path).has_value());
        const std::string log = Log::captured();
        // One line exactly: neither a silent failure nor a cascade of follow-up messages.
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find("Plist: " + path + ": "), std::string::npos) << log;
        EXPECT_NE(log.find(c.expected), std::string::npos) << log;
    }
    Log::clearCaptured();
    EXPECT_FALSE(PlistIO::readFile(dir.file("missing.plist")).has_value());
    EXPECT_NE(Log::captured().find("missing.plist: cannot open"), std::string::npos);
}
