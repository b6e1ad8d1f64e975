// The JNI host's string and descriptor handling, without a VM: what crosses to Java must
// be whole characters, and a descriptor decides the call made.
#include <gtest/gtest.h>

#include "JniSignature.h"
#include "JniStrings.h"

namespace {

using Kind = JniSignature::Kind;

TEST(JniStrings, CharactersOfEveryLengthRoundTrip) {
    for (const std::string s : {"", "abc", "ステージ1", "𠮷野家🍣"}) {
        const std::u16string u = JniStrings::utf8ToUtf16(s);
        EXPECT_EQ(JniStrings::utf16ToUtf8(u), s) << s;
    }
    // A character beyond U+FFFF is one surrogate pair, not two encoded halves.
    EXPECT_EQ(JniStrings::utf8ToUtf16("🍣"), std::u16string(u"\xD83C\xDF63"));
    EXPECT_EQ(JniStrings::utf8ToUtf16(std::string("a\0b", 3)).size(), 3u);
}

TEST(JniStrings, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"\xFF" "a", u"\uFFFDa"},                 // never a UTF-8 byte
        {"\xE3\x81", u"\uFFFD\uFFFD"},            // cut short at the end
        {"\xE3" "a", u"\uFFFDa"},                 // continuation missing
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(JniStrings::utf8ToUtf16(c.in), c.out) << c.in;
    // Unpaired surrogates from Java.
    EXPECT_EQ(JniStrings::utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(JniStrings::utf16ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}

TEST(JniSignature, DescriptorsOfTheHostInterface) {
    struct Case {
        const char* descriptor;
        std::vector<Kind> params;
        Kind result;
    } cases[] = {
        {"()V", {}, Kind::Void},
        {"(Z)V", {Kind::Boolean}, Kind::Void},
        {"()I", {}, Kind::Int},
        {"(Ljava/lang/String;II)V", {Kind::String, Kind::Int, Kind::Int}, Kind::Void},
        {"()Ljava/lang/Object;", {}, Kind::Object},
        {"(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
         {Kind::String, Kind::String, Kind::Int, Kind::String, Kind::String, Kind::Int}, Kind::Void},
        {"([Ljava/lang/String;JDF)Ljava/lang/String;", {Kind::Object, Kind::Long, Kind::Double, Kind::Float},
         Kind::String},
    };
    for (const Case& c : cases) {
        JniSignature sig;
        ASSERT_TRUE(sig.parse(c.descriptor)) << c.descriptor;
        EXPECT_EQ(sig.params, c.params) << c.descriptor;
        EXPECT_EQ(sig.result, c.result) << c.descriptor;
    }
    for (const char* bad : {"", "V", "(Z", "(Z)", "(Q)V", "(L;)V", "(Ljava/lang/String)V", "()VV", "([)V"}) {
        JniSignature sig;
        EXPECT_FALSE(sig.parse(bad)) << bad;
    }
}

}  // namespace
