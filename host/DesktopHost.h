#pragma once
// The host on the desktop: registers every host activity and alert method and acts
// them out in the director's overlay, above the game. Banners and rectangles are
// labelled boxes; full-screen ads and rewarded videos cover the screen, count down on
// the engine clock and then report back through the native callbacks; alerts are drawn
// with their buttons; store pages and shares are panels the player closes. Those,
// notifications and tracking also go to the log,
// and every call is appended as one JSON line to host.log for auditing a run.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "HostBridge.h"
#include "HostCatalog.h"

class DesktopHost {
public:
    struct Options {
        bool noVideo = false;       // no rewarded video ever becomes ready
        std::string logPath;        // "" = host.log in the writable directory
        float loadSeconds = 1.f;    // until a rewarded video reports ready
        float fullScreenSeconds = 3.f;
        float videoSeconds = 5.f;
        float rewardViewSeconds = 4.f;
    };

    // Overlay node names.
    static constexpr const char* AdmobBannerName = "host.admobBanner";
    static constexpr const char* AdgBannerName = "host.adgBanner";
    static constexpr const char* AdmobGameRectangleName = "host.admobGameRectangle";
    static constexpr const char* AdgGameRectangleName = "host.adgGameRectangle";
    static constexpr const char* AdmobResultRectangleName = "host.admobResultRectangle";
    static constexpr const char* AdgResultRectangleName = "host.adgResultRectangle";
    static constexpr const char* FullScreenAdName = "host.fullScreenAd";
    static constexpr const char* RewardVideoName = "host.rewardVideo";
    static constexpr const char* RewardViewName = "host.rewardView";
    static constexpr const char* AlertName = "host.alert";
    // The store or web page that would open, and the share sheet, as closable panels.
    static constexpr const char* PageName = "host.page";
    static constexpr const char* ShareName = "host.share";
    // Font of the host's own texts (Latin and Japanese).
    static constexpr const char* FontName = "IPAPGothic";

    // Registers every catalogue method; the log file is opened for appending.
    explicit DesktopHost(const Options& options);
    // Takes the methods off the bridge and its boxes off the overlay.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    const Options& options() const { return options_; }
    const std::string& logPath() const { return logPath_; }
    int rewardPoints() const { return rewardPoints_; }
    int unclaimedAchievements() const { return unclaimed_; }
    bool admobMovieLoaded() const { return admobLoaded_; }
    bool maioMovieLoaded() const { return maioLoaded_; }

    // The back key on a store page or share panel closes it; false when none is shown.
    static bool closePanel();
    // The back key as the host's own screens take it first: it closes a store page or share
    // panel, and is held while an alert waits for an answer, so it never reaches the screen
    // under the alert (an alert is answered by one of its buttons). False when no host
    // screen is up and the game should have the key.
    static bool takeBackKey();

    // One host.log line: {"method":..., "class":..., "signature":..., "args":[...]}.
    static std::string logLine(const std::string& classPath, const std::string& method, const std::string& signature,
                               const HostArgs& args);

private:
    // One call as a handler sees it: the Java arguments, the receiver of an instance
    // method, and what to hand back (nothing unless the handler sets it).
    struct Call {
        const HostCatalog::Entry& entry;
        HostArgs args;
        HostObject receiver;
        HostValue result;
    };
    using Handler = void (*)(DesktopHost&, Call&);
    // What each catalogue method does, by name.
    static const std::unordered_map<std::string, Handler>& handlers();
    HostValue handle(const HostCatalog::Entry& entry, Handler handler, const HostArgs& args);
    void writeLog(const HostCatalog::Entry& entry, const HostArgs& args);
    void after(float seconds, const std::string& key, std::function<void()> fn);

    void showBox(const char* name, const std::string& text, float y, float width, float height,
                 unsigned char r, unsigned char g, unsigned char b, int z);
    void hideBox(const char* name);
    void showBanner(bool admob, bool shown);
    void showRectangle(bool admob, bool game, bool shown);
    // A full-screen cover with a countdown; onEnd(true) when it ran out, onEnd(false)
    // when skipped by a tap (only if skippable).
    void showCover(const char* name, const std::string& title, const std::string& detail, float seconds,
                   bool skippable, int z, std::function<void(bool completed)> onEnd);
    void showFullScreenAd(bool gameAd);
    void showVideo(bool admob);
    void showRewardView();
    // A panel with a title, lines of text and a Close button, over everything but alerts.
    void showPanel(const char* name, const std::string& title, const std::string& body);
    void showAlert(int64_t handle, const std::string& title, const std::string& message, int count,
                   const std::string& first, const std::string& second, int tag);
    void reportAdmobReady(bool ready);
    void reportMaioReady(bool ready);

    Options options_;
    std::string logPath_;
    std::ofstream log_;
    int64_t nextHandle_ = 1;
    bool admobLoaded_ = false;
    bool maioLoaded_ = false;
    bool admobMovieInit_ = false;
    bool gameInterstitialInit_ = false;
    bool startUpInterstitialInit_ = false;
    std::string admobBannerID_, admobRectangleID_;
    int rewardPoints_ = 0;
    int unclaimed_ = 0;
    std::shared_ptr<bool> alive_;
};
