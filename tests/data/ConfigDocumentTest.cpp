// The shipped configuration document "camouflage_android.json": every key the splash
// screen reads, with the type it expects.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "ShippedData.h"

using nlohmann::json;

namespace {

// A file that cannot be opened gives a null value, and bad syntax gives a discarded value because
// the last argument turns exceptions off. Neither is an object, so the caller's single is_object
// check catches both.
json loadConfig() {
    std::ifstream in(ShippedData::path("game", "camouflage_android.json"));
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

}  // namespace

TEST(ConfigDocument, HoldsEveryKeyWithItsType) {
    const json doc = loadConfig();
    ASSERT_TRUE(doc.is_object()) << "camouflage_android.json is missing or not a JSON object";
    // Number takes integers and fractions alike, since the check below uses is_number.
    enum Type { Bool, String, Number, Object };
    const std::vector<std::pair<std::string, Type>> keys = {
        {"camouflage", Bool}, {"share_URL", String}, {"share_Word_JA", String}, {"share_Word_KR", String},
        {"share_Word_EN", String}, {"IsShowRanking", Bool}, {"notifi_1_text_JA", String},
        {"notifi_1_text_KR", String}, {"notifi_1_text_EN", String}, {"notifi_1_interval", Number},
        {"notifi_2_text_JA", String}, {"notifi_2_text_KR", String}, {"notifi_2_text_EN", String},
        {"notifi_2_interval", Number}, {"show_interstitial_count", Number}, {"show_gameRectangle_count", Number},
        {"AD_admob", Object}, {"game_banner", Object}, {"result_banner", Object}, {"game_rectangle", Object},
        {"result_rectangle", Object}, {"show_game_rectangle_inteval", Object},
        {"Admob_rectangle_reload_interval", Number}, {"RakutenSDK_action_code", String},
        {"trial_game_type", Number}, {"trial_app_1_url", String}, {"trial_app_2_url", String},
        {"trial_app_3_url", String}, {"trial_app_4_url", String}, {"trial_app_5_url", String},
        {"count_showStartInterstitial", Number}, {"rakuten_reward", Bool}};
    for (const auto& [key, type] : keys) {
        // Fatal, because doc is const and operator[] on a const object must not be given a key
        // that is absent.
        ASSERT_TRUE(doc.contains(key)) << "camouflage_android.json lacks \"" << key << "\"";
        const json& v = doc[key];
        // One alternative applies for each expected type, with no conversion between them: a
        // quoted "1" fails as Number, and 0 fails as Bool.
        const bool ok = (type == Bool && v.is_boolean()) || (type == String && v.is_string()) ||
                        (type == Number && v.is_number()) || (type == Object && v.is_object());
        EXPECT_TRUE(ok) << "camouflage_android.json: \"" << key << "\" has the wrong type";
    }
    for (const char* id : {"admob_banner_ID", "admob_gameRectangle_ID", "admob_startUPInterstitial_ID",
                           "admob_gameInterstitial_ID", "admob_movie_ID"}) {
        // The type check above is not fatal, so AD_admob may still be something other than an
        // object here. contains() is then false, and the && keeps the lookup from running.
        ASSERT_TRUE(doc["AD_admob"].contains(id) && doc["AD_admob"][id].is_string()) << "AD_admob lacks " << id;
        // Demo ids only: nothing that a real ad network would serve.
        EXPECT_EQ(doc["AD_admob"][id].get<std::string>().rfind("demo-", 0), 0u) << id;
    }
    for (const char* placement : {"game_banner", "result_banner", "game_rectangle", "result_rectangle",
                                  "show_game_rectangle_inteval"}) {
        // Each placement must hold a number for both networks; one of the two is not enough.
        for (const char* net : {"admob", "adgeneration"}) {
            ASSERT_TRUE(doc[placement].contains(net) && doc[placement][net].is_number())
                << placement << " lacks " << net;
            // Zero is accepted here, unlike the notification intervals below, which must be
            // greater than zero.
            EXPECT_GE(doc[placement][net].get<double>(), 0) << placement << "." << net;
        }
    }
    const int trial = doc["trial_game_type"].get<int>();
    EXPECT_TRUE(trial >= 1 && trial <= 5) << "trial_game_type " << trial;
    EXPECT_GT(doc["notifi_1_interval"].get<double>(), 0);
    EXPECT_GT(doc["notifi_2_interval"].get<double>(), 0);
    EXPECT_FALSE(doc["share_Word_JA"].get<std::string>().empty());
    // The share text is "ステージ<number><word>": a word that ran straight on from the number
    // ("ステージ1色を…") would read as part of it.
    for (const char* key : {"share_Word_JA", "share_Word_KR", "share_Word_EN"}) {
        // An empty word matches none of the three openings, so this loop also rejects empty share
        // texts in all three languages. The comparison is by bytes: in UTF-8 "を" and "：" take
        // three bytes each, so the six bytes shown on failure hold two such characters.
        const std::string word = doc[key].get<std::string>();
        EXPECT_TRUE(word.rfind(" ", 0) == 0 || word.rfind("を", 0) == 0 || word.rfind("：", 0) == 0)
            << key << " starts \"" << word.substr(0, 6) << "\"";
    }
    EXPECT_FALSE(doc["notifi_1_text_JA"].get<std::string>().empty());
}
