/*
 * Turns JSON text into a checked ConfigDocument and then carries it into the game. read() resets
 * the object, parses the text and lets a Reader collect the keys; the first fault stops later
 * look-ups, so one test at the end decides the result. apply() copies the fields into
 * GameManager's record, draws an ad network by weight for each placement and has the host set up
 * the matching units. The launcher reads unit IDs from its attached record at the moment of a
 * call, so when that is GameManager's record, the fields must be written first.
 */
#include "ConfigDocument.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "engine/base/Random.h"
#include "engine/io/UserDefault.h"

using namespace engine;
using nlohmann::json;

namespace {

// Typed look-ups that remember the first key that is missing or of another type.
class Reader {
public:
    // Empty while all checks have passed; member() also uses it as the signal to stop.
    std::string problem;

    // The typed reads all come through here, so after the first fault no further key is looked up
    // and the outputs keep their defaults. The returned pointer refers into the parsed document
    // and is valid only as long as that lives. The parent name serves the error text alone.
    const json* member(const json& object, const std::string& key, const char* parent) {
        if (!problem.empty()) return nullptr;
        auto it = object.find(key);
        if (it == object.end()) {
            fail(key, parent, "is missing");
            return nullptr;
        }
        return &*it;
    }
    bool boolean(const json& object, const std::string& key, bool& out, const char* parent = nullptr) {
        const json* v = member(object, key, parent);
        if (!v) return false;
        if (!v->is_boolean()) return fail(key, parent, "is not a boolean");
        out = v->get<bool>();
        return true;
    }
    bool string(const json& object, const std::string& key, std::string& out, const char* parent = nullptr) {
        const json* v = member(object, key, parent);
        if (!v) return false;
        if (!v->is_string()) return fail(key, parent, "is not a string");
        out = v->get<std::string>();
        return true;
    }
    // Whole and fractional numbers both pass: 3 and 3.0 each come out as 3.0.
    bool number(const json& object, const std::string& key, double& out, const char* parent = nullptr) {
        const json* v = member(object, key, parent);
        if (!v) return false;
        if (!v->is_number()) return fail(key, parent, "is not a number");
        out = v->get<double>();
        return true;
    }
    // Truncated toward zero to 32 bits.
    bool integer(const json& object, const std::string& key, int32_t& out, const char* parent = nullptr) {
        double d = 0.0;
        if (!number(object, key, d, parent)) return false;
        // 7.9 gives 7 and -7.9 gives -7; a number outside the int range is clamped, so 3000000000
        // gives 2147483647.
        out = NativeCodeLauncher::truncateToInt(d);
        return true;
    }
    const json* object(const json& parent, const char* key) {
        const json* v = member(parent, key, nullptr);
        if (!v) return nullptr;
        if (!v->is_object()) {
            fail(key, nullptr, "is not an object");
            return nullptr;
        }
        return v;
    }
    // A placement's "admob" / "adgeneration" pair; a negative weight has no meaning.
    bool weights(const json& root, const char* key, ConfigDocument::Weights& out) {
        const json* o = object(root, key);
        if (!o) return false;
        if (!integer(*o, "admob", out.admob, key) || !integer(*o, "adgeneration", out.adg, key)) return false;
        // The sign is tested after truncation, so -0.5 has already become 0 and passes, while -1
        // fails. Zero is a valid weight.
        if (out.admob < 0 || out.adg < 0) return fail(key, nullptr, "has a negative weight");
        return true;
    }

private:
    // Keeps the first fault only and returns false, so a caller can return its result directly. A
    // missing "admob" under "game_banner" reads: "game_banner" -> "admob" is missing.
    bool fail(const std::string& key, const char* parent, const char* what) {
        if (problem.empty()) {
            problem = parent ? "\"" + std::string(parent) + "\" -> \"" + key + "\" " + what
                             : "\"" + key + "\" " + what;
        }
        return false;
    }
};

const char* languageSuffix(int language) {
    if (language == 0) return "_JA";
    if (language == 1) return "_KR";
    return "_EN";
}

// Fills d while it checks, so after a failure d holds a mix of read values and defaults, and only
// the result tells whether it may be applied.
bool readDocument(const json& root, int language, ConfigDocument& d, std::string& problem) {
    if (!root.is_object()) {
        problem = "the root is not an object";
        return false;
    }
    Reader r;
    // Only the translated texts carry the suffix: language 1 reads share_Word_KR and both
    // notification texts ending in _KR.
    const std::string lang = languageSuffix(language);
    // Most results are ignored from here on, because the Reader remembers a fault and the test of
    // its problem at the end catches it.
    r.boolean(root, "camouflage", d.camouflage);
    r.string(root, "share_URL", d.shareURL);
    r.string(root, "share_Word" + lang, d.shareWord);
    r.boolean(root, "IsShowRanking", d.isShowRanking);
    r.string(root, "notifi_1_text" + lang, d.notification1Text);
    if (r.number(root, "notifi_1_interval", d.notification1Interval))
        d.notification1Interval = std::trunc(d.notification1Interval);
    r.string(root, "notifi_2_text" + lang, d.notification2Text);
    if (r.number(root, "notifi_2_interval", d.notification2Interval))
        d.notification2Interval = std::trunc(d.notification2Interval);
    r.integer(root, "show_interstitial_count", d.showInterstitialCount);
    r.integer(root, "show_gameRectangle_count", d.showGameRectangleCount);
    // A missing section is already recorded as the fault, so skipping the block still makes the
    // document fail.
    if (const json* ad = r.object(root, "AD_admob")) {
        r.string(*ad, "admob_banner_ID", d.admobBannerID, "AD_admob");
        r.string(*ad, "admob_gameRectangle_ID", d.admobGameRectangleID, "AD_admob");
        r.string(*ad, "admob_startUPInterstitial_ID", d.admobStartUpInterstitialID, "AD_admob");
        r.string(*ad, "admob_gameInterstitial_ID", d.admobGameInterstitialID, "AD_admob");
        r.string(*ad, "admob_movie_ID", d.admobMovieID, "AD_admob");
    }
    r.weights(root, "game_banner", d.gameBanner);
    r.weights(root, "result_banner", d.resultBanner);
    r.weights(root, "game_rectangle", d.gameRectangle);
    r.weights(root, "result_rectangle", d.resultRectangle);
    // Both waits are read into temporaries and stored together, so a fault in either leaves both
    // fields at their defaults. Fractions are kept here, unlike in the reload interval below.
    if (const json* wait = r.object(root, "show_game_rectangle_inteval")) {
        double admob = 0.0, adg = 0.0;
        if (r.number(*wait, "admob", admob, "show_game_rectangle_inteval") &&
            r.number(*wait, "adgeneration", adg, "show_game_rectangle_inteval")) {
            d.gameRectangleAdmobInterval = static_cast<float>(admob);
            d.gameRectangleAdgInterval = static_cast<float>(adg);
        }
    }
    double reload = 0.0;
    if (r.number(root, "Admob_rectangle_reload_interval", reload))
        d.rectangleReloadInterval = static_cast<float>(std::trunc(reload));
    r.string(root, "RakutenSDK_action_code", d.rakutenActionCode);
    // The URL key depends on the type: type 3 makes trial_app_3_url a required key. With a type
    // outside 1 to 5 no URL key is looked up, the document can still pass, and hasTrialAppURL
    // stays false.
    if (r.integer(root, "trial_game_type", d.trialGameType) && d.trialGameType >= 1 && d.trialGameType <= 5) {
        char key[32];
        std::snprintf(key, sizeof key, "trial_app_%d_url", d.trialGameType);
        d.hasTrialAppURL = r.string(root, key, d.trialAppURL);
    }
    r.integer(root, "count_showStartInterstitial", d.showStartInterstitialCount);
    r.boolean(root, "rakuten_reward", d.rakutenReward);
    problem = r.problem;
    return problem.empty();
}

// The network of one placement: a uniform r in [0, a + g]; AdMob (0) when r < a, else ADG
// (1). So AdMob wins a / (a + g + 1) of the draws and weights 0 and 0 always give ADG.
int drawNetwork(const ConfigDocument::Weights& w) {
    // Summed in 64 bits, since two weights near 2147483647 would overflow an int.
    const int64_t total = static_cast<int64_t>(w.admob) + w.adg;
    int64_t r = 0;
    if (total <= INT_MAX) {
        r = Random::randomInt(0, static_cast<int>(total));
    } else {
        // Beyond the integer draw's range: the same closed range through a real draw.
        r = static_cast<int64_t>(static_cast<double>(Random::random01()) * static_cast<double>(total + 1));
        // A real draw of 1.0, or rounding in the product, could give total + 1, which lies outside
        // the closed range.
        if (r > total) r = total;
    }
    // With weights 3 and 1, r is one of 0 to 4: 0, 1 and 2 choose AdMob, 3 and 4 choose ADG, so
    // AdMob gets three draws in five.
    return r < w.admob ? 0 : 1;
}

}  // namespace

// Expects a document for which read() returned true; nothing is checked again here. The draws are
// random, so applying the same document twice can choose other networks.
void ConfigDocument::apply() const {
    const ConfigDocument& d = *this;
    GameManager* gm = GameManager::getInstance();
    NativeCodeLauncher* host = NativeCodeLauncher::getInstance();
    Structs::gameDataStructure& data = gm->gameData;

    data.camouflage = d.camouflage;
    data.shareURL = d.shareURL;
    data.shareWord = d.shareWord;
    data.isShowRanking = d.isShowRanking;
    data.notification1Text = d.notification1Text;
    data.notification1Interval = d.notification1Interval;
    data.notification2Text = d.notification2Text;
    data.notification2Interval = d.notification2Interval;
    data.showInterstitialCount = d.showInterstitialCount;
    data.showGameRectangleCount = d.showGameRectangleCount;

    data.admobBannerID = d.admobBannerID;
    data.admobGameRectangleID = d.admobGameRectangleID;
    data.admobStartUpInterstitialID = d.admobStartUpInterstitialID;
    data.admobGameInterstitialID = d.admobGameInterstitialID;
    data.admobMovieID = d.admobMovieID;
    // These set-ups use the IDs stored just above; made earlier, they would send whatever the
    // record held before.
    host->initAdmobStartUpInterstitalFullScreen();
    host->initAdmobFullScreen();
    host->initAdmobMovie();

    data.gameBannerAdmobRate = d.gameBanner.admob;
    data.gameBannerAdgRate = d.gameBanner.adg;
    data.resultBannerAdmobRate = d.resultBanner.admob;
    data.resultBannerAdgRate = d.resultBanner.adg;
    data.gameRectangleAdmobRate = d.gameRectangle.admob;
    data.gameRectangleAdgRate = d.gameRectangle.adg;
    data.resultRectangleAdmobRate = d.resultRectangle.admob;
    data.resultRectangleAdgRate = d.resultRectangle.adg;
    data.gameRectangleAdmobInterval = d.gameRectangleAdmobInterval;
    data.gameRectangleAdgInterval = d.gameRectangleAdgInterval;

    // The choice is kept in gameBannerType because the result banner's set-up and the show calls
    // further down depend on it.
    if (drawNetwork(d.gameBanner) == 0) {
        gm->gameBannerType = 0;
        host->initAdmobBanner();
    } else {
        gm->gameBannerType = 1;
        host->initADGBanner();
    }

    data.rectangleReloadInterval = 10.f;
    data.rectangleReloadInterval = d.rectangleReloadInterval;

    if (drawNetwork(d.gameRectangle) == 0) {
        gm->gameRectangleType = 0;
        host->initAdmobGameRectangle();
    } else {
        gm->gameRectangleType = 1;
        host->initADGGameRectangle();
    }

    // Both banner placements share the two banner views: set a view up only once.
    if (drawNetwork(d.resultBanner) == 0) {
        gm->resultBannerType = 0;
        // If the game banner drew ADG and this one AdMob, both views get set up; if the two draws
        // agree, the view is already there and the call is skipped.
        if (gm->gameBannerType != 0) host->initAdmobBanner();
    } else {
        gm->resultBannerType = 1;
        if (gm->gameBannerType != 1) host->initADGBanner();
    }

    data.rakutenActionCode = d.rakutenActionCode;

    data.trialGameType = d.trialGameType;
    // Without a URL in the document the record keeps the one it had.
    if (d.hasTrialAppURL) data.trialAppURL = d.trialAppURL;

    data.showStartInterstitialCount = d.showStartInterstitialCount;

    // Follows the game banner's draw alone: its view is shown and the other hidden, even when the
    // result banner has just had that other one set up.
    if (gm->gameBannerType == 0) {
        host->showAdmobBanner(true);
        host->showADGBanner(false);
    } else {
        host->showAdmobBanner(false);
        host->showADGBanner(true);
    }

    // The AdMob result rectangle is the game rectangle's unit.
    if (drawNetwork(d.resultRectangle) == 0) {
        gm->resultRectangleType = 0;
        if (gm->gameRectangleType != 0) host->initAdmobGameRectangle();
    } else {
        gm->resultRectangleType = 1;
        // ADG has a separate unit for the result rectangle, so it is set up whatever the game
        // rectangle drew.
        host->initADGResultRectangle();
    }

    gm->isRakutenReward = d.rakutenReward;

    UserDefault* store = UserDefault::getInstance();
    // Comes last, so the flag is not stored before the steps above have run.
    store->setBoolForKey(localSaveKey, true);
    store->flush();
}


// Starts from a fresh object, which also clears the old problem text, so nothing of an earlier
// document survives in a reused one.
bool ConfigDocument::read(const std::string& text, int language) {
    *this = ConfigDocument();
    // One well-formed value with nothing but white space after it; the parser takes the
    // type of every member into account, so no document can throw out of here.
    const json root = json::parse(text, nullptr, false);
    // The parser runs with exceptions turned off, so malformed text arrives here as a discarded
    // value.
    if (root.is_discarded()) {
        problem_ = "not one well-formed JSON value";
        return false;
    }
    return readDocument(root, language, *this, problem_);
}
