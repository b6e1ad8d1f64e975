/*
 * Turns a configuration text, fetched or remembered, into applied settings and then moves on to
 * the title. init starts a download; its answer is queued to the main thread and reaches
 * loadJson(path), with the new file on success and the saved copy on failure. From there
 * parseJsonOrLastGood tries the sources in turn, and an accepted text passes through the store
 * before load applies it. The download counters are atomic because the worker also lowers them,
 * and the retry alert holds a weak handle because it can outlive the screen.
 */
#include "SplashScene.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "AlertViewManager.h"
#include "Common.h"
#include "ConfigDocument.h"
#include "NativeCodeLauncher.h"
#include "StageManager.h"
#include "TitleScene.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Downloader.h"
#include "engine/io/SafeFile.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {

// Total over all splash screens; pending_ holds one screen's part of it, and the two are raised
// and lowered together.
std::atomic<int> g_inFlight{0};

// A static inside the function is built on first use, so a source can be set even while other
// globals are still being initialised.
std::function<std::string()>& urlSource() {
    static std::function<std::string()> source;
    return source;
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
    // The order matters. Dropping the handle makes a later retry find no screen. The downloader is
    // joined before the count is read, so no worker can lower it in between; what is left are
    // downloads that never answered, and one aborted download takes exactly 1 off the total.
    handle_.reset();
    downloader_.reset();  // aborts and joins: nothing is handed back after this
    g_inFlight -= pending_->exchange(0);
}

bool SplashScene::init() {
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);
    if (!Layer::init()) return false;
    const Size win = Common::WinSize.width > 0.f ? Common::WinSize : getContentSize();
    const Vec2 centre(win.width / 2.f, win.height / 2.f);
    if (RefPtr<Sprite> background = Common::createScreenCover(backgroundImage, win)) {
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
    // Decoded while the document is on its way, so the title's logo plays smoothly from
    // its first frame.
    TitleScene::preloadLogo();

    // Callbacks come back on the main thread at the start of a frame; none arrives after
    // the downloader (and with it this screen) is gone.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // pending is captured as a shared pointer and not through this, because this function runs on
    // the worker's thread.
    downloader_ = std::make_shared<Downloader>([scheduler, pending = pending_](std::function<void()> fn) {
        scheduler->performFunctionInMainThread(std::move(fn));
        // Counted down once the answer is queued, so a waiter that sees 0 finds it there.
        pending->fetch_sub(1);
        g_inFlight.fetch_sub(1);
    });
    downloadStart();
    return true;
}

std::string SplashScene::downloadPath() { return downloadTarget() + ".download"; }

void SplashScene::downloadStart() {
    if (!downloader_) return;
    const std::string url = getConfigurationURL();
    const std::string target = downloadTarget();
    // Raised before the request goes out, so an answer that comes at once cannot take the counts
    // below zero.
    pending_->fetch_add(1);
    g_inFlight.fetch_add(1);
    // Into a file of its own: the saved copy is replaced only by a document that passed.
    downloader_->download(
        url, downloadPath(), [this](const std::string& stored) { loadJson(stored); },
        [this, target](const std::string& message) {
            ENGINE_LOG("SplashScene: the configuration download failed (%s); trying the copy at %s",
                       message.c_str(), target.c_str());
            // With path equal to the saved copy, the later steps neither rewrite nor delete it.
            loadJson(target);
        });
}

void SplashScene::loadJson(const std::string& path) {
    // An answer that arrives once the fade has begun must not replace the scene a second time.
    if (leaving_) return;
    if (parseJsonOrLastGood(path)) {
        RefPtr<Scene> title = TitleScene::createScene();
        RefPtr<TransitionScene> fade = title ? TransitionScene::create(transitionSeconds, title.get()) : nullptr;
        if (fade) {
            // Set only when the fade exists, so a title that could not be built leaves retry
            // working.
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

// An empty file is not a failure: in text mode it gives one zero byte, and a 5-byte file gives 6.
std::optional<std::vector<char>> SplashScene::getDataChar(const std::string& path, bool text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    if (text) bytes.push_back('\0');
    return bytes;
}

bool SplashScene::parseJsonOrLastGood(const std::string& path) {
    const std::string saved = downloadTarget();
    if (parseJson(path)) return true;
    // A refused download (a captive portal's page, a damaged file) never costs the last good
    // document: the saved copy, else the text kept in the store.
    if (path != saved) {
        // Only the download's own file is deleted; another path given by a caller is left alone.
        if (path == downloadPath()) ::unlink(path.c_str());
        ENGINE_LOG("SplashScene: the downloaded configuration was refused; using the saved copy %s", saved.c_str());
        if (parseJson(saved)) return true;
    }
    const std::string kept = UserDefault::getInstance()->getStringForKey(initJsonKey);
    // loadJson applies the stored text, so the saved copy is rewritten only from text that has
    // just passed. A failed write is logged and still counts as success, because the settings are
    // already applied.
    if (kept.empty() || !loadJson()) return false;
    ENGINE_LOG("SplashScene: using the configuration kept in the store, and saving it again as %s", saved.c_str());
    std::string error;
    if (!SafeFile::writeAtomically(saved, kept, error))
        ENGINE_LOG("SplashScene: cannot keep the configuration at %s (%s)", saved.c_str(), error.c_str());
    return true;
}

bool SplashScene::parseJson(const std::string& path) {
    const std::optional<std::vector<char>> data = getDataChar(path, true);
    if (!data) {
        ENGINE_LOG("SplashScene: %s cannot be opened", path.c_str());
        return false;
    }
    // The last byte is the zero added by getDataChar, left out here. Passing the length keeps the
    // text whole even if it holds a zero byte of its own.
    const std::string text(data->data(), data->size() - 1);
    ConfigDocument document;
    if (!document.read(text, StageManager::getInstance()->language)) {
        ENGINE_LOG("SplashScene: %s: %s", path.c_str(), document.problem().c_str());
        return false;
    }
    const std::string saved = downloadTarget();
    // The temporary file goes only after the saved copy has been written. If that write fails, the
    // text still goes to the store below, so the launch can go on.
    if (path != saved) {
        std::string error;
        if (SafeFile::writeAtomically(saved, text, error)) {
            if (path == downloadPath()) ::unlink(path.c_str());
        } else {
            ENGINE_LOG("SplashScene: cannot keep the configuration at %s (%s)", saved.c_str(), error.c_str());
        }
    }
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey(initJsonKey, text);
    store->flush();
    // Reads the text back from the store and checks it again, so a fresh document and a remembered
    // one are applied by the same path.
    return loadJson();
}

bool SplashScene::loadJson() { return load(UserDefault::getInstance()->getStringForKey(initJsonKey)); }

bool SplashScene::load(const std::string& text) {
    ConfigDocument document;
    if (!document.read(text, StageManager::getInstance()->language)) {
        ENGINE_LOG("SplashScene: the stored configuration: %s", document.problem().c_str());
        return false;
    }
    document.apply();
    return true;
}
