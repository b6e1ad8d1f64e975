// The configuration document on its own, without a splash screen: what a document must
// hold to be read, what reading takes from it, and what applying it sets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConfigDocument.h"
#include "GameManager.h"
#include "TitleTestSupport.h"
#include "engine/base/Random.h"

using nlohmann::json;

namespace {

json shipped() { return titletest::shippedDocument(); }

// Each call changes a fresh copy of the shipped document, so a case differs from a valid one just
// by its own edit and cases cannot affect each other.
std::string with(const std::function<void(json&)>& change) {
    json d = shipped();
    change(d);
    return d.dump();
}

}  // namespace

TEST(ConfigDocument, RefusesDocumentsThatDoNotHoldEveryKeyWithItsType) {
    // The problem text tells which check refused a document, in the order syntax, root type, then
    // keys. The deeply nested row is well formed, so it must get as far as the root check, without
    // its 100000 levels exhausting the stack.
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "not one well-formed JSON value"},
        {"web page", "<html><body>log in</body></html>", "not one well-formed JSON value"},
        {"trailing text", shipped().dump() + " x", "not one well-formed JSON value"},
        {"root array", "[" + shipped().dump() + "]", "the root is not an object"},
        {"missing key", with([](json& d) { d.erase("camouflage"); }), "\"camouflage\" is missing"},
        {"text as number", with([](json& d) { d["share_URL"] = 5; }), "\"share_URL\" is not a string"},
        {"object as text", with([](json& d) { d["AD_admob"] = "x"; }), "\"AD_admob\" is not an object"},
        {"nested null", with([](json& d) { d["game_banner"]["admob"] = nullptr; }),
         "\"game_banner\" -> \"admob\" is not a number"},
        {"negative weight", with([](json& d) { d["result_rectangle"]["adgeneration"] = -2; }), "negative weight"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "the root is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so a problem left by an earlier row cannot satisfy the search
        // below.
        ConfigDocument doc;
        EXPECT_FALSE(doc.read(c.text, 0));
        EXPECT_NE(doc.problem().find(c.problem), std::string::npos) << doc.problem();
    }
}

TEST(ConfigDocument, ReadsTheLanguagesTextsAndConvertsNumbers) {
    const std::string text = with([](json& d) {
        // Whole-number fields drop the fraction towards zero: 90.9 becomes 90 and -3.7 becomes -3,
        // not -4. The rectangle interval of 2.5 stays as it is.
        d["notifi_1_interval"] = 90.9;
        d["show_interstitial_count"] = -3.7;
        d["show_game_rectangle_inteval"]["admob"] = 2.5;
        d["trial_game_type"] = 6;
    });
    const json d = shipped();
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        ConfigDocument doc;
        ASSERT_TRUE(doc.read(text, language)) << doc.problem();
        // Language 0 reads the _JA keys, 1 the _KR keys and 2 the _EN keys.
        const char* suffix = language == 0 ? "_JA" : language == 1 ? "_KR" : "_EN";
        EXPECT_EQ(doc.shareWord, d[std::string("share_Word") + suffix].get<std::string>());
        EXPECT_EQ(doc.notification2Text, d[std::string("notifi_2_text") + suffix].get<std::string>());
        EXPECT_DOUBLE_EQ(doc.notification1Interval, 90.0);
        EXPECT_EQ(doc.showInterstitialCount, -3);
        EXPECT_FLOAT_EQ(doc.gameRectangleAdmobInterval, 2.5f);
        EXPECT_EQ(doc.trialGameType, 6);
        EXPECT_FALSE(doc.hasTrialAppURL) << "no trial URL key is read for a type outside 1..5";
    }
}

TEST(ConfigDocument, ApplyFillsTheRecordAndDrawsEachPlacement) {
    engine::UserDefault::setDirectory("");
    // A set seed makes the draws repeatable, so the heavily weighted rectangle cannot lose by
    // chance in one run and win in the next.
    engine::Random::seed(7);
    ConfigDocument doc;
    ASSERT_TRUE(doc.read(with([](json& d) {
                    // The banner has no AdMob weight at all, while the rectangle has a million
                    // against nothing: one certain and one nearly certain draw, so both results
                    // can be stated.
                    d["game_banner"] = {{"admob", 0}, {"adgeneration", 0}};
                    d["game_rectangle"] = {{"admob", 1000000}, {"adgeneration", 0}};
                    d["rakuten_reward"] = true;
                    d["share_URL"] = "https://example.com/applied";
                }),
                         0));
    doc.apply();
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->gameData.shareURL, "https://example.com/applied");
    EXPECT_EQ(gm->gameBannerType, 1) << "weights 0 and 0 always give ADG";
    EXPECT_EQ(gm->gameRectangleType, 0);
    EXPECT_TRUE(gm->isRakutenReward);
    // Applying also leaves a mark in the store that a configuration has been taken over.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(ConfigDocument::localSaveKey, false));
    // There is no fixture to clean up here, and the mark must not be seen by a later test.
    engine::UserDefault::destroyInstance();
}
