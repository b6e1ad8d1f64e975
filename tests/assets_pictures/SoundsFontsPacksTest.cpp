// Sounds are MP3s of sensible length, fonts are real font files that cover the texts drawn
// with them, and the animation packs are well-formed and complete.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "ShippedAssets.h"

TEST(Sounds, MusicLoopsAndEffectsAreShort) {
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // The limits are in seconds and leave room, because mp3Info works out the length from the file
    // size and the bit rate of the first frame. For example, 480000 bytes at 128 kbps come to 30
    // seconds, within the 20 to 90 allowed for bgm_top.mp3.
    const Expect table[] = {
        {"bgm_top.mp3", 20, 90},     {"bgm_clear.mp3", 8, 60},   {"se_button.mp3", 0.05, 0.6},
        {"se_hit.mp3", 0.03, 0.4},   {"se_fill.mp3", 0.05, 0.8}, {"se_star.mp3", 0.2, 2.0},
        {"se_clear.mp3", 0.5, 3.0},  {"se_conect.mp3", 0.1, 2.0}, {"se_wimble.mp3", 0.3, 2.5},
        {"se_fill2.mp3", 0.3, 2.5},
    };
    for (const auto& e : table) {
        auto info = shipped::mp3Info(shipped::locate(e.name));
        // This also catches a sound that the manifest does not list: locate then returns an empty
        // path, nothing is read and the info stays invalid.
        ASSERT_TRUE(info.valid) << e.name << " is not an MPEG-1 Layer III file";
        EXPECT_EQ(info.sampleRate, 44100) << e.name;
        EXPECT_GE(info.seconds, e.minSeconds) << e.name;
        EXPECT_LE(info.seconds, e.maxSeconds) << e.name;
    }
}

namespace {

// The characters of `text` (UTF-8) that the font file cannot draw.
std::string missingGlyphs(const std::string& file, const std::string& text) {
    int count = 0;
    FcBlanks* blanks = nullptr;
    // Queries the first face (index 0) straight from the file, so the font does not have to be
    // installed on the machine running the test.
    FcPattern* pat = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, blanks, &count);
    // Failures come back as text in brackets. The caller expects an empty string, so they fail the
    // test and show up in its message.
    if (!pat) return "(unreadable font)";
    // The character set stays owned by the pattern, so it is not freed separately and the pattern
    // must live until the loop is done.
    FcCharSet* cs = nullptr;
    std::string missing;
    if (FcPatternGetCharSet(pat, FC_CHARSET, 0, &cs) != FcResultMatch) missing = "(no charset)";
    const auto* s = reinterpret_cast<const FcChar8*>(text.data());
    int len = static_cast<int>(text.size());
    while (len > 0) {
        FcChar32 ch;
        int n = FcUtf8ToUcs4(s, &ch, len);
        // n is the number of bytes used by the character. Zero or less means that the bytes could
        // not be decoded, and without the break s and len would never advance.
        if (n <= 0) break;
        // A line break is not drawn, so it needs no glyph. All n bytes are added, so a missing ✖
        // appears in the message as one character and not as three loose bytes.
        if (cs && !FcCharSetHasChar(cs, ch) && ch != '\n') missing += std::string(reinterpret_cast<const char*>(s), n);
        s += n;
        len -= n;
    }
    FcPatternDestroy(pat);
    return missing;
}

}  // namespace

TEST(Fonts, EachFontDrawsTheTextsSetInIt) {
    struct Expect {
        const char* file;
        std::string text;
    };
    const Expect table[] = {
        {"StoneSansITC-Bold.otf", "Stage 0123456789/ Tap Screen Level Select Comming\nSoon STAGE"},
        {"A-OTF-ShinGoPr5-DeBold.otf",
         "動画を見ると\nヒントが見れるチャンス !!5レビューをつけて今すぐ新しいステージを解放しますか？"
         "HARDで あと　9個獲得すると遊べるよ"},
        {"RoGSanSrfStd-Bd.otf", "✖0123456789"},
    };
    for (const auto& e : table) {
        auto path = shipped::locate(e.file);
        // Stops on an unlisted font here, so that it is not reported as an unreadable one.
        ASSERT_FALSE(path.empty()) << e.file;
        EXPECT_EQ(missingGlyphs(path.string(), e.text), "") << e.file;
    }
}

namespace {

nlohmann::json loadPack(const std::string& name) {
    auto path = shipped::locate(name);
    if (path.empty()) return {};
    // With exceptions turned off, broken JSON gives a discarded value. That value, like the null
    // returned for an unlisted pack, is not an object, so the caller's is_object check covers
    // both.
    return nlohmann::json::parse(shipped::readAll(path), nullptr, false);
}

// The value of one key field of a part at its last key.
double lastKey(const nlohmann::json& part, const char* field) { return part["keys"].back()[field].get<double>(); }

}  // namespace

TEST(AnimationPacks, WellFormedWithShippedPictures) {
    const auto byName = shipped::manifestByName();
    for (const char* file : {"title_anime.ssbp", "clear_anime.ssbp", "effect_anime.ssbp"}) {
        auto pack = loadPack(file);
        ASSERT_TRUE(pack.is_object()) << file << " is not JSON";
        EXPECT_EQ(pack.value("format", ""), "tessra-animpack") << file;
        EXPECT_EQ(pack.value("version", 0), 1) << file;
        // An empty set of animations would let the loops below pass without checking anything, so
        // it ends the test here.
        ASSERT_TRUE(pack["animations"].is_object() && !pack["animations"].empty()) << file;
        for (const auto& [name, anim] : pack["animations"].items()) {
            // at throws when a field is missing, which GoogleTest reports as a failure of this
            // test.
            int frames = anim.at("frameCount");
            EXPECT_GT(anim.at("fps").get<int>(), 0) << name;
            ASSERT_FALSE(anim.at("parts").empty()) << name;
            for (const auto& part : anim["parts"]) {
                std::string where = std::string(file) + " " + name + " " + part.value("name", "?");
                EXPECT_TRUE(byName.count(part.at("image").get<std::string>())) << where << " image not shipped";
                const auto& keys = part.at("keys");
                ASSERT_FALSE(keys.empty()) << where;
                // A first key at frame 0 gives the part a defined state from the start of the
                // animation.
                EXPECT_EQ(keys.front().at("f").get<int>(), 0) << where;
                // Starting at -1 lets frame 0 pass the strict comparison. Frames must then rise:
                // keys at 0, 5, 5 fail on the third, and with a frameCount of 30 the last frame
                // allowed is 29.
                int last = -1;
                for (const auto& k : keys) {
                    int f = k.at("f");
                    EXPECT_GT(f, last) << where;
                    EXPECT_LT(f, frames) << where;
                    for (const char* field : {"x", "y", "sx", "sy", "rot", "a"}) EXPECT_TRUE(k.at(field).is_number()) << where;
                    double a = k.at("a");
                    EXPECT_TRUE(a >= 0 && a <= 255) << where;
                    // A key may name a picture of its own besides the one set on the part, and
                    // that one has to ship too.
                    if (k.contains("image")) {
                        EXPECT_TRUE(byName.count(k["image"].get<std::string>())) << where;
                    }
                    last = f;
                }
            }
        }
    }
}

TEST(AnimationPacks, HoldTheAnimationsTheGamePlays) {
    auto clear = loadPack("clear_anime.ssbp");
    auto effect = loadPack("effect_anime.ssbp");
    auto title = loadPack("title_anime.ssbp");
    EXPECT_TRUE(clear["animations"].contains("popup_anime/anime_1"));
    for (const char* name : {"effect_freeze/anime_1", "effect_fire/anime_1", "icon_plus/anime_1", "icon_freeze/anime_1",
                             "icon_diffuse/anime_1", "icon_fire/anime_1", "icon_big/anime_1"})
        EXPECT_TRUE(effect["animations"].contains(name)) << name;
    // No particular title animation is required by name, only that there is at least one.
    EXPECT_FALSE(title["animations"].empty());
}

TEST(AnimationPacks, EndStatesSuitHowTheyArePlayed) {
    // auto copies the animations out of the temporary pack; a reference would be left dangling
    // after this line.
    auto effect = loadPack("effect_anime.ssbp")["animations"];
    auto clear = loadPack("clear_anime.ssbp")["animations"];
    // Items show the first frame of their icon animation paused: the icon must be fully there.
    for (const char* name : {"icon_plus/anime_1", "icon_freeze/anime_1", "icon_diffuse/anime_1", "icon_fire/anime_1",
                             "icon_big/anime_1"}) {
        bool iconShown = false;
        for (const auto& part : effect[name]["parts"]) {
            const auto& k0 = part["keys"][0];
            // One part that is fully opaque and at least full size at its first key is enough, so
            // other parts of the icon may start hidden or small. The first key stands for the
            // first frame because the format test above requires it to be at frame 0.
            if (k0["a"].get<double>() >= 255 && k0["sx"].get<double>() >= 1 && k0["sy"].get<double>() >= 1) iconShown = true;
        }
        EXPECT_TRUE(iconShown) << name;
    }
    // The freeze effect plays once on a player that stays: it must leave nothing behind.
    for (const auto& part : effect["effect_freeze/anime_1"]["parts"])
        EXPECT_EQ(lastKey(part, "a"), 0) << part["name"];
    // The clear logo stays up under the tap prompt once its burst is over.
    bool logoLeft = false;
    // Looks for at least one part that ends fully opaque at more than half its size; the parts of
    // the burst may end faded out or shrunk.
    for (const auto& part : clear["popup_anime/anime_1"]["parts"])
        if (lastKey(part, "a") >= 255 && lastKey(part, "sx") > 0.5) logoLeft = true;
    EXPECT_TRUE(logoLeft);
}
