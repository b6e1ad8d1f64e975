#pragma once
// The first screen. While the splash picture shows, it downloads the remote configuration
// document into the writable directory, checks it (ConfigDocument), keeps it as the saved
// copy and under "init_json", applies it and cross-fades to the title. A download that
// fails or is refused falls back to the last good document (the saved copy, then the
// store's text); only when there is none does the retry / cancel alert come up: the game
// has no built-in configuration.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConfigDocument.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Downloader;
}

class SplashScene : public engine::Layer {
public:
    static constexpr const char* screenName = "スプラッシュ画面";
    static constexpr const char* backgroundImage = "bg_lightgray.png";
    static constexpr const char* splashImage = "splash_640_1136.png";
    // Persistent keys.
    static constexpr const char* initJsonKey = "init_json";
    static constexpr const char* localSaveKey = ConfigDocument::localSaveKey;
    // Seconds of the cross-fade to the title.
    static constexpr float transitionSeconds = 0.5f;

    // Where the document comes from. The platform layer sets this before start-up (the
    // desktop: its --config-url, else the copy shipped in the resources). The source is
    // asked at every download; unset or empty, the download fails and the copy of an
    // earlier run is used.
    static void setConfigurationURLSource(std::function<std::string()> source);
    static void setConfigurationURL(const std::string& url);
    static std::string getConfigurationURL();
    // Downloads started by splash screens whose answer has not yet been handed to the
    // main thread. A headless run waits for 0 so that downloads take no virtual time.
    static int downloadsInFlight();

    // A new scene holding the splash layer alone.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SplashScene> create();
    bool init() override;
    ~SplashScene() override;
    const char* getDescription() const override { return "SplashScene"; }

    // One download of the document to the download target.
    void downloadStart();
    // Reads, checks and applies the file at path, then leaves for the title or shows the
    // retry alert.
    void loadJson(const std::string& path);
    // True when the file was read, parsed, checked and applied.
    bool parseJson(const std::string& path);
    // The whole file; in text mode with a zero byte after the bytes read. None when the
    // file cannot be opened.
    static std::optional<std::vector<char>> getDataChar(const std::string& path, bool text);
    // Applies the document kept under "init_json".
    bool loadJson();
    // Applies a document's text; false (with a log line, nothing changed) when it does not
    // parse or lacks a key of the right type.
    bool load(const std::string& text);

    // Writable directory + "camouflage_android.json": the saved copy of the last document
    // that passed the checks.
    static std::string downloadTarget();
    // Where a download lands before its checks ("<download target>.download").
    static std::string downloadPath();
    // True once the document was applied and the cross-fade asked for.
    bool isLeaving() const { return leaving_; }

private:
    // parseJson(path); when that fails, the last good document (the saved copy, then the
    // store's text).
    bool parseJsonOrLastGood(const std::string& path);
    void showRetryAlert();

    std::shared_ptr<engine::Downloader> downloader_;
    // This screen's share of downloadsInFlight(), also counted down by the worker.
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<SplashScene*> handle_ = std::make_shared<SplashScene*>(this);
    bool leaving_ = false;
};
