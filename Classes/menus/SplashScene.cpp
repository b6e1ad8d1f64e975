#include "SplashScene.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "AlertViewManager.h"
#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "StageManager.h"
#include "TitleScene.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Downloader.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;
using nlohmann::json;

namespace {

std::atomic<int> g_inFlight{0};

std::function<std::string()>& urlSource() {
    static std::function<std::string()> source;
    return source;
}

// Everything a document sets, read and type-checked before anything is applied, so a bad
// document changes nothing.
struct Weights {
    int32_t admob = 0;
    int32_t adg = 0;
};

struct Document {
    bool camouflage = false;
    std::string shareURL, shareWord;
    bool isShowRanking = false;
    std::string notification1Text, notification2Text;
    double notification1Interval = 0.0, notification2Interval = 0.0;
    int32_t showInterstitialCount = 0, showGameRectangleCount = 0;
    std::string admobBannerID, admobGameRectangleID, admobStartUpInterstitialID, admobGameInterstitialID,
        admobMovieID;
    Weights gameBanner, resultBanner, gameRectangle, resultRectangle;
    float gameRectangleAdmobInterval = 0.f, gameRectangleAdgInterval = 0.f;
    float rectangleReloadInterval = 0.f;
    std::string rakutenActionCode;
    int32_t trialGameType = 1;
    bool hasTrialAppURL = false;
    std::string trialAppURL;
    int32_t showStartInterstitialCount = 0;
    bool rakutenReward = false;
};

// Typed look-ups that remember the first key that is missing or of another type.
class Reader {
public:
    std::string problem;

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
    bool weights(const json& root, const char* key, Weights& out) {
        const json* o = object(root, key);
        if (!o) return false;
        if (!integer(*o, "admob", out.admob, key) || !integer(*o, "adgeneration", out.adg, key)) return false;
        if (out.admob < 0 || out.adg < 0) return fail(key, nullptr, "has a negative weight");
        return true;
    }

private:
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

bool readDocument(const json& root, int language, Document& d, std::string& problem) {
    if (!root.is_object()) {
        problem = "the root is not an object";
        return false;
    }
    Reader r;
    const std::string lang = languageSuffix(language);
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
int drawNetwork(const Weights& w) {
    const int64_t total = static_cast<int64_t>(w.admob) + w.adg;
    int64_t r = 0;
    if (total <= INT_MAX) {
        r = Random::randomInt(0, static_cast<int>(total));
    } else {
        // Beyond the integer draw's range: the same closed range through a real draw.
        r = static_cast<int64_t>(static_cast<double>(Random::random01()) * static_cast<double>(total + 1));
        if (r > total) r = total;
    }
    return r < w.admob ? 0 : 1;
}

void applyDocument(const Document& d) {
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
        if (gm->gameBannerType != 0) host->initAdmobBanner();
    } else {
        gm->resultBannerType = 1;
        if (gm->gameBannerType != 1) host->initADGBanner();
    }

    data.rakutenActionCode = d.rakutenActionCode;

    data.trialGameType = d.trialGameType;
    if (d.hasTrialAppURL) data.trialAppURL = d.trialAppURL;

    data.showStartInterstitialCount = d.showStartInterstitialCount;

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
        host->initADGResultRectangle();
    }

    gm->isRakutenReward = d.rakutenReward;

    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(SplashScene::localSaveKey, true);
    store->flush();
}

}  // namespace

void SplashScene::setConfigurationURLSource(std::function<std::string()> source) { urlSource() = std::move(source); }

void SplashScene::setConfigurationURL(const std::string& url) {
    urlSource() = [url] { return url; };
}

std::string SplashScene::getConfigurationURL() { return urlSource() ? urlSource()() : std::string(); }

int SplashScene::downloadsInFlight() { return g_inFlight.load(); }

std::string SplashScene::downloadTarget() { return FileUtils::getInstance()->getWritablePath() + Common::JsonFileName; }

RefPtr<Scene> SplashScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<SplashScene> layer = SplashScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

RefPtr<SplashScene> SplashScene::create() { return makeRef<SplashScene>(); }

SplashScene::~SplashScene() {
    handle_.reset();
    downloader_.reset();  // aborts and joins: nothing is handed back after this
    g_inFlight -= pending_->exchange(0);
}

bool SplashScene::init() {
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);
    if (!Layer::init()) return false;
    const Size win = Common::WinSize.width > 0.f ? Common::WinSize : getContentSize();
    const Vec2 centre(win.width / 2.f, win.height / 2.f);
    if (RefPtr<Sprite> background = Sprite::create(backgroundImage)) {
        background->setPosition(centre);
        background->setScale(win.width / 10.f, win.height / 10.f);
        addChild(background.get());
    } else {
        RefPtr<LayerColor> backdrop = LayerColor::create(Color4B(238, 238, 238, 255), win.width, win.height);
        addChild(backdrop.get());
    }
    if (RefPtr<Sprite> picture = Sprite::create(splashImage)) {
        picture->setPosition(centre);
        picture->setName("splash");
        addChild(picture.get());
    }

    // Callbacks come back on the main thread at the start of a frame; none arrives after
    // the downloader (and with it this screen) is gone.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    downloader_ = std::make_shared<Downloader>([scheduler, pending = pending_](std::function<void()> fn) {
        scheduler->performFunctionInMainThread(std::move(fn));
        // Counted down once the answer is queued, so a waiter that sees 0 finds it there.
        pending->fetch_sub(1);
        g_inFlight.fetch_sub(1);
    });
    downloadStart();
    return true;
}

void SplashScene::downloadStart() {
    if (!downloader_) return;
    const std::string url = getConfigurationURL();
    const std::string target = downloadTarget();
    pending_->fetch_add(1);
    g_inFlight.fetch_add(1);
    downloader_->download(
        url, target, [this](const std::string& stored) { loadJson(stored); },
        [this, target](const std::string& message) {
            ENGINE_LOG("SplashScene: the configuration download failed (%s); trying the copy at %s",
                       message.c_str(), target.c_str());
            loadJson(target);
        });
}

void SplashScene::loadJson(const std::string& path) {
    if (leaving_) return;
    if (parseJson(path)) {
        RefPtr<Scene> title = TitleScene::createScene();
        RefPtr<TransitionScene> fade = title ? TransitionScene::create(transitionSeconds, title.get()) : nullptr;
        if (fade) {
            leaving_ = true;
            Director::getInstance()->replaceScene(fade.get());
            return;
        }
        ENGINE_LOG("SplashScene: the title screen could not be built");
    }
    showRetryAlert();
}

void SplashScene::showRetryAlert() {
    const bool japanese = StageManager::getInstance()->language == 0;
    const std::string message = japanese ? "初期データのダウンロードに失敗\n電波状態等を確認してください"
                                         : "Failed to download data.\n Please check the connection.";
    const std::string retry = japanese ? "再試行" : "Retry";
    const std::string cancel = japanese ? "キャンセル" : "Cancel";
    // The alert may be answered after this screen is gone; then retry has nothing to do.
    std::weak_ptr<SplashScene*> handle = handle_;
    AlertViewManager::getInstance()->showAlertView(
        "", message,
        [handle](AlertViewManager::ButtonType button) {
            if (button == AlertViewManager::ButtonType::First) {
                if (auto alive = handle.lock()) (*alive)->downloadStart();
            } else {
                Director::getInstance()->end();
            }
        },
        AlertViewManager::ButtonCount::Two, retry, cancel);
}

std::optional<std::vector<char>> SplashScene::getDataChar(const std::string& path, bool text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    if (text) bytes.push_back('\0');
    return bytes;
}

bool SplashScene::parseJson(const std::string& path) {
    const std::optional<std::vector<char>> data = getDataChar(path, true);
    if (!data) {
        ENGINE_LOG("SplashScene: %s cannot be opened", path.c_str());
        return false;
    }
    const std::string text(data->data(), data->size() - 1);
    if (!json::accept(text)) {
        ENGINE_LOG("SplashScene: %s is not one well-formed JSON value", path.c_str());
        return false;
    }
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        ENGINE_LOG("SplashScene: %s does not parse", path.c_str());
        return false;
    }
    Document document;
    std::string problem;
    if (!readDocument(root, StageManager::getInstance()->language, document, problem)) {
        ENGINE_LOG("SplashScene: %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey(initJsonKey, text);
    store->flush();
    return loadJson();
}

bool SplashScene::loadJson() { return load(UserDefault::getInstance()->getStringForKey(initJsonKey)); }

bool SplashScene::load(const std::string& text) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        ENGINE_LOG("SplashScene: the stored configuration does not parse");
        return false;
    }
    Document document;
    std::string problem;
    if (!readDocument(root, StageManager::getInstance()->language, document, problem)) {
        ENGINE_LOG("SplashScene: the stored configuration: %s", problem.c_str());
        return false;
    }
    applyDocument(document);
    return true;
}
