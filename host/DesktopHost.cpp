/*
 * Stands in for the Java side of the game on a desktop or web build. Calls that reach HostBridge
 * pass through handle, which writes a JSON line to the call log and then runs the handler listed
 * under the method's name. Handlers draw ads, panels and alerts as named nodes on the Director's
 * overlay, and those names double as the record of what is open. Results travel back through the
 * Java_ callbacks, fired by scheduler timers, cover endings or taps. Video ads run in a loop: a
 * load timer reports ready, showing reports not ready, and closing starts the next load. Callbacks
 * that can outlive the host hold a weak copy of alive_ and give up once it has expired.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "AlertViewManager.h"
#include "NativeCodeLauncher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Z-orders in the overlay: ads under full-screen covers, alerts above everything.
constexpr int kBannerZ = 10;
constexpr int kRectangleZ = 20;
constexpr int kCoverZ = 100;
// Above the ad covers, so a reward view opened while an ad is up is drawn over it.
constexpr int kRewardViewZ = 120;
constexpr int kPanelZ = 150;
constexpr int kAlertZ = 200;

// These three readers accept an index past the end, so a handler may ask for more arguments than
// the call carried: with two arguments, str(args, 2) gives "", num gives 0 and flag gives false.
std::string str(const HostArgs& args, size_t i) { return i < args.size() ? HostBridge::toString(args[i]) : ""; }
int num(const HostArgs& args, size_t i) { return i < args.size() ? HostBridge::toInt(args[i]) : 0; }
bool flag(const HostArgs& args, size_t i) { return i < args.size() && HostBridge::toBool(args[i]); }

// Turns one argument into JSON for the call log. An empty value becomes null and an object becomes
// its class and handle; the remaining types use the JSON library's own conversions.
nlohmann::ordered_json toJson(const HostValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            // The branches must stay if constexpr: the ones not taken are dropped for each type,
            // so "return x" need compile only for types the JSON library can convert.
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, HostObject>)
                return nlohmann::ordered_json{{"class", x.classPath}, {"handle", x.handle}};
            else
                return x;
        },
        v);
}

Size visibleSize() { return Director::getInstance()->getVisibleSize(); }
Vec2 visibleOrigin() { return Director::getInstance()->getVisibleOrigin(); }

// The point is moved into the node's own space first, so the node's place on screen and its
// parents no longer matter. Edges count as inside: on a 240 by 76 button, (240, 76) hits and (241,
// 10) misses.
bool hits(const Node* node, const Vec2& world) {
    const Vec2 p = node->convertToNodeSpace(world);
    const Size& s = node->getContentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.width && p.y <= s.height;
}

// A swallowing tap handler: claims touches that begin inside node (or any touch when
// coverAll), and calls onTap when the touch also ends inside.
void onTap(Node* node, bool coverAll, std::function<void()> fn) {
    RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // Both callbacks keep node as a plain pointer, so this listener must not be left active after
    // the node is gone.
    l->onTouchBegan = [node, coverAll](Touch* t, Event*) { return coverAll || hits(node, t->getLocation()); };
    l->onTouchEnded = [node, fn](Touch* t, Event*) {
        if (fn && hits(node, t->getLocation())) fn();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), node);
}

RefPtr<Label> text(const std::string& s, float size, const Size& box = Size::ZERO) {
    RefPtr<Label> l = Label::createWithSystemFont(s, DesktopHost::FontName, size, box, TextHAlignment::CENTER,
                                                  TextVAlignment::CENTER);
    l->setTextColor(Color4B(255, 255, 255, 255));
    return l;
}

// A modal box over a dimmed screen: the backdrop swallows every touch, so the game
// underneath hears nothing until the box is closed. The box carries its title.
RefPtr<LayerColor> modalBox(const std::string& name, const Size& size, const Color4B& colour,
                            const std::string& title, float titleFromTop, LayerColor*& box) {
    const Size vs = visibleSize();
    RefPtr<LayerColor> backdrop = LayerColor::create(Color4B(0, 0, 0, 120), vs.width, vs.height);
    backdrop->setName(name);
    backdrop->setPosition(visibleOrigin());
    // With no function to call, the listener is a pure touch blocker.
    onTap(backdrop.get(), true, nullptr);
    RefPtr<LayerColor> b = LayerColor::create(colour, size.width, size.height);
    // Relative to the backdrop, which already sits at the visible origin, so the origin must not
    // be added again. A 580 wide box on a 640 wide screen starts at x = 30.
    b->setPosition((vs.width - size.width) / 2.f, (vs.height - size.height) / 2.f);
    backdrop->addChild(b.get());
    RefPtr<Label> t = text(title, 32.f, Size(size.width - 40.f, 0.f));
    t->setTextColor(Color4B(20, 20, 20, 255));
    t->setPosition(size.width / 2.f, size.height - titleFromTop);
    b->addChild(t.get());
    // A borrowed pointer: the backdrop owns the box, so the caller must hold on to the returned
    // backdrop while it uses box.
    box = b.get();
    return backdrop;
}

}  // namespace

// Builds the log entry as a single line: the compact dump escapes line breaks inside strings, so
// one call stays one line. The ordered JSON type keeps the keys in the order they are set here.
std::string DesktopHost::logLine(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const HostArgs& args) {
    nlohmann::ordered_json j;
    j["method"] = method;
    j["class"] = classPath;
    j["signature"] = signature;
    // Set before the loop so that a call without arguments logs an empty list instead of having no
    // "args" key.
    j["args"] = nlohmann::ordered_json::array();
    for (const HostValue& v : args) j["args"].push_back(toJson(v));
    // Texts come from the configuration document: never let bad UTF-8 stop the audit.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Opens the log, hooks every catalog method into the bridge and starts the first maio load. A log
// that cannot be opened is not fatal, since writeLog then does nothing. A method without a handler
// is registered all the same, so its calls are still logged and get a default result.
DesktopHost::DesktopHost(const Options& options) : options_(options), alive_(std::make_shared<bool>(true)) {
    logPath_ = options_.logPath.empty() ? FileUtils::getInstance()->getWritablePath() + "host.log" : options_.logPath;
    // Append mode keeps the lines of earlier runs; binary mode keeps the line ends as a bare '\n'
    // on every platform.
    log_.open(logPath_, std::ios::app | std::ios::binary);
    if (!log_) ENGINE_LOG("DesktopHost: cannot open the call log %s; calls are not recorded", logPath_.c_str());
    for (const HostCatalog::Entry& e : HostCatalog::methods()) {
        // The closure below takes its own copy, and the Call built in handle refers to that copy.
        const HostCatalog::Entry entry = e;
        const auto it = handlers().find(e.name);
        const Handler handler = it == handlers().end() ? nullptr : it->second;
        if (!handler) ENGINE_LOG("DesktopHost: no handler for %s; its calls are only logged", e.name);
        HostBridge::registerMethod(e.classPath, e.name, e.signature, [this, entry, handler](const HostArgs& args) {
            return handle(entry, handler, args);
        });
    }
    // The maio SDK starts with the activity and reports on its own.
    after(options_.loadSeconds, "maioLoad", [this] { reportMaioReady(!options_.noVideo); });
}

// The order matters. The bridge is cleared first because its closures hold this. Dropping alive_
// then turns callbacks still held by covers, panels and alerts into no-ops, so removing an open
// cover does not run its onEnd. Timers and overlay nodes go last, and are skipped when the
// Director is already gone, so that it is not brought back during shutdown.
DesktopHost::~DesktopHost() {
    HostBridge::clear();
    alive_.reset();
    if (!Director::exists()) return;
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    Scene* overlay = Director::getInstance()->getOverlay();
    std::vector<Node*> mine;
    for (const auto& child : overlay->getChildren())
        if (child->getName().rfind("host.", 0) == 0) mine.push_back(child.get());
    // Done in a second pass because removing a child changes the list the loop above walks.
    for (Node* n : mine) n->removeFromParent();
}

// Runs fn once after the wait; a wait of zero or less becomes 0.001 s. The timer has this as its
// target, so the destructor cancels it, which is why callers may capture the host here without
// checking alive_.
void DesktopHost::after(float seconds, const std::string& key, std::function<void()> fn) {
    Director::getInstance()->getScheduler()->schedule([fn](float) { fn(); }, this, 0.f, 0, std::max(seconds, 0.001f),
                                                      false, key);
}

void DesktopHost::writeLog(const HostCatalog::Entry& entry, const HostArgs& args) {
    if (!log_) return;
    log_ << logLine(entry.classPath, entry.name, entry.signature, args) << '\n';
    // Flushed per call, so the line has left the program's buffer before the handler runs and a
    // crash in the handler does not lose it.
    log_.flush();
}

// Common path of every registered method: split off the receiver, log, run the handler, return
// what it left in result. A handler that sets no result returns the default HostValue.
HostValue DesktopHost::handle(const HostCatalog::Entry& entry, Handler handler, const HostArgs& allArgs) {
    Call call{entry, allArgs, {}, {}};
    // Instance methods get their receiver first; the log shows only the Java arguments.
    if (entry.instance && !call.args.empty()) {
        call.receiver = HostBridge::toObject(call.args.front());
        // After this, index 0 is the first Java argument for instance and static methods alike,
        // which the handlers rely on.
        call.args.erase(call.args.begin());
    }
    writeLog(entry, call.args);
    if (handler) handler(*this, call);
    return call.result;
}

// The table is built on first use and shared by all hosts, so its entries take the host as a
// parameter and keep no state. The key is the method name alone: catalog entries of the same name
// in different classes would share a handler.
const std::unordered_map<std::string, DesktopHost::Handler>& DesktopHost::handlers() {
    using H = DesktopHost;
    static const std::unordered_map<std::string, Handler> table = {
        // --- ad units ---
        {"initAdmobBanner", [](H& h, Call& c) { h.admobBannerID_ = str(c.args, 0); }},
        {"initAdmobGameRectangle", [](H& h, Call& c) { h.admobRectangleID_ = str(c.args, 0); }},
        {"initAdmobFullScreen", [](H& h, Call&) { h.gameInterstitialInit_ = true; }},
        {"initAdmobStartUpFullScreen", [](H& h, Call&) { h.startUpInterstitialInit_ = true; }},
        {"initAdmobMovie",
         [](H& h, Call&) {
             h.admobMovieInit_ = true;
             // Readiness comes later, from the load timer, as with a real ad. With noVideo set the
             // timer reports false, and showVideo then refuses to play.
             h.after(h.options_.loadSeconds, "admobLoad",
                     [host = &h] { host->reportAdmobReady(!host->options_.noVideo); });
         }},
        // ADG units need no ID; nothing to keep.
        {"initADGBanner", [](H&, Call&) {}},
        {"initADGGameRectangle", [](H&, Call&) {}},
        {"initADGResultRectangle", [](H&, Call&) {}},
        {"showAdmobBanner", [](H& h, Call& c) { h.showBanner(true, flag(c.args, 0)); }},
        {"showADGBanner", [](H& h, Call& c) { h.showBanner(false, flag(c.args, 0)); }},
        {"showAdmobGameRectangle", [](H& h, Call& c) { h.showRectangle(true, true, flag(c.args, 0)); }},
        {"showADGGameRectangle", [](H& h, Call& c) { h.showRectangle(false, true, flag(c.args, 0)); }},
        {"showAdmobResultRectangle", [](H& h, Call& c) { h.showRectangle(true, false, flag(c.args, 0)); }},
        {"showADGResultRectangle", [](H& h, Call& c) { h.showRectangle(false, false, flag(c.args, 0)); }},
        {"showAdmobInterstitial", [](H& h, Call&) { h.showFullScreenAd(true); }},
        {"showAdmobStartUpInterstitial", [](H& h, Call&) { h.showFullScreenAd(false); }},
        {"showAdmobMovie", [](H& h, Call&) { h.showVideo(true); }},
        {"showMaioMovie", [](H& h, Call&) { h.showVideo(false); }},
        // --- reward points ---
        {"getRakutenReward",
         [](H& h, Call& c) {
             // Points pile up here until showRewardView moves them to the total.
             ++h.unclaimed_;
             ENGINE_LOG("DesktopHost: reward point earned for action \"%s\" (%d unclaimed)", str(c.args, 0).c_str(),
                        h.unclaimed_);
         }},
        {"getUnclaimedAchievementCount", [](H& h, Call& c) { c.result = HostValue(int32_t(h.unclaimed_)); }},
        {"showRakutenRewardView", [](H& h, Call&) { h.showRewardView(); }},
        // --- store, sharing, notifications, tracking ---
        {"showGooglePlayStore",
         [](H& h, Call& c) {
             ENGINE_LOG("DesktopHost: store page %s", str(c.args, 0).c_str());
             h.showPanel(PageName, "This page would open", str(c.args, 0));
         }},
        {"shareTwitter",
         [](H& h, Call& c) {
             const HostArgs& a = c.args;
             ENGINE_LOG("DesktopHost: share \"%s\" %s with %s", str(a, 0).c_str(), str(a, 1).c_str(),
                        str(a, 2).c_str());
             h.showPanel(ShareName, "Share", str(a, 0) + "\n" + str(a, 1) + "\n[" + str(a, 2) + "]");
         }},
        {"showLocalNotification",
         [](H&, Call& c) {
             ENGINE_LOG("DesktopHost: notification %d in %d s: \"%s\"", num(c.args, 2), num(c.args, 1),
                        str(c.args, 0).c_str());
         }},
        {"sendScreenTracking",
         [](H&, Call& c) { ENGINE_LOG("DesktopHost: screen \"%s\"", str(c.args, 0).c_str()); }},
        {"sendEventTracking",
         [](H&, Call& c) {
             const HostArgs& a = c.args;
             ENGINE_LOG("DesktopHost: event %s / %s installed %s value %d", str(a, 0).c_str(), str(a, 1).c_str(),
                        str(a, 2).c_str(), num(a, 3));
         }},
        // --- keys ---
        // The window stays open: leaving is the window's own close button.
        {"backKeyNotTaken", [](H&, Call&) { ENGINE_LOG("DesktopHost: the back key was not taken"); }},
        // --- alerts ---
        {"createInstance",
         [](H& h, Call& c) { c.result = HostValue(HostObject{c.entry.classPath, h.nextHandle_++}); }},
        {"showAlertView",
         [](H& h, Call& c) {
             const HostArgs& a = c.args;
             // The handle names the alert's node, while the last argument is the tag that goes
             // back to the game with the answer.
             h.showAlert(c.receiver.handle, str(a, 0), str(a, 1), num(a, 2), str(a, 3), str(a, 4), num(a, 5));
         }},
    };
    return table;
}

void DesktopHost::showBanner(bool admob, bool shown) {
    const char* node = admob ? AdmobBannerName : AdgBannerName;
    if (shown)
        showBox(node, admob ? "AdMob banner " + admobBannerID_ : std::string("ADG banner"), 0.f, 640.f, 100.f,
                admob ? 40 : 150, admob ? 110 : 60, admob ? 200 : 40, kBannerZ);
    else
        hideBox(node);
}

void DesktopHost::showRectangle(bool admob, bool game, bool shown) {
    const char* node = game ? (admob ? AdmobGameRectangleName : AdgGameRectangleName)
                            : (admob ? AdmobResultRectangleName : AdgResultRectangleName);
    // Both AdMob rectangles show the ID that initAdmobGameRectangle stored.
    const std::string label = std::string(admob ? "AdMob " : "ADG ") + (game ? "game" : "result") + " rectangle" +
                              (admob ? " " + admobRectangleID_ : std::string());
    if (shown)
        // A 300 x 250 unit between the clear logo and the buttons.
        showBox(node, label, 300.f, 576.f, 480.f, admob ? 30 : 140, admob ? 140 : 80, admob ? 90 : 160, kRectangleZ);
    else
        hideBox(node);
}

void DesktopHost::reportAdmobReady(bool ready) {
    // Set before the game is told, so a game that asks for the video from inside the callback
    // finds the flag already up to date.
    admobLoaded_ = ready;
    Java_jp_co_Tessra_AppActivity_isloadedAdmobMovie(nullptr, nullptr, ready ? JNI_TRUE : JNI_FALSE);
}

void DesktopHost::reportMaioReady(bool ready) {
    maioLoaded_ = ready;
    Java_jp_co_Tessra_AppActivity_changedMaioStatus(nullptr, nullptr, ready ? JNI_TRUE : JNI_FALSE);
}

void DesktopHost::showBox(const char* name, const std::string& label, float y, float width, float height,
                          unsigned char r, unsigned char g, unsigned char b, int z) {
    Scene* overlay = Director::getInstance()->getOverlay();
    // Showing a box that is already up does nothing and keeps its first label. The box has no
    // touch listener, so it does not take touches from the game.
    if (overlay->getChildByName(name)) return;
    const Size vs = visibleSize();
    const Vec2 origin = visibleOrigin();
    RefPtr<LayerColor> box = LayerColor::create(Color4B(r, g, b, 230), width, height);
    box->setName(name);
    box->setPosition(origin.x + (vs.width - width) / 2.f, origin.y + y);
    RefPtr<Label> l = text(label, 26.f, Size(width - 20.f, height - 10.f));
    l->setPosition(width / 2.f, height / 2.f);
    box->addChild(l.get());
    overlay->addChild(box.get(), z);
}

void DesktopHost::hideBox(const char* name) {
    Scene* overlay = Director::getInstance()->getOverlay();
    if (Node* n = overlay->getChildByName(name)) n->removeFromParent();
}

// Shows a timed full-screen cover. It ends through finish, either from the countdown (true) or
// from a tap on a skippable cover (false). If a cover of this name is already open the request is
// dropped, and its onEnd is not called.
void DesktopHost::showCover(const char* name, const std::string& title, const std::string& detail, float seconds,
                            bool skippable, int z, std::function<void(bool)> onEnd) {
    Scene* overlay = Director::getInstance()->getOverlay();
    if (overlay->getChildByName(name)) return;
    const Size vs = visibleSize();
    RefPtr<LayerColor> cover = LayerColor::create(Color4B(10, 10, 20, 235), vs.width, vs.height);
    cover->setName(name);
    cover->setPosition(visibleOrigin());
    RefPtr<Label> heading = text(title, 40.f, Size(vs.width - 40.f, 0.f));
    heading->setPosition(vs.width / 2.f, vs.height / 2.f + 80.f);
    cover->addChild(heading.get());
    RefPtr<Label> counter = text("", 30.f);
    counter->setName("countdown");
    counter->setPosition(vs.width / 2.f, vs.height / 2.f);
    cover->addChild(counter.get());
    if (!detail.empty()) {
        RefPtr<Label> d = text(detail, 24.f, Size(vs.width - 40.f, 0.f));
        d->setPosition(vs.width / 2.f, vs.height / 2.f - 70.f);
        cover->addChild(d.get());
    }
    overlay->addChild(cover.get(), z);

    // Plain pointers on purpose: the cover owns the timer and the listener that hold these
    // closures, and a counted reference back to the cover would keep it alive for good.
    LayerColor* raw = cover.get();
    Label* count = counter.get();
    // Shared because the closures are copied: the countdown and the label text must see the same
    // remaining time, and the timer and the tap the same done flag.
    auto remaining = std::make_shared<float>(seconds);
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    auto finish = [raw, done, alive, onEnd](bool completed) {
        // Whichever of timer and tap comes first wins; the other finds done set. The alive test
        // matters because onEnd may use the host.
        if (*done || alive.expired()) return;
        *done = true;
        // Removal can drop the last reference to the cover, and with it the closure that is
        // running now. Holding the cover keeps onEnd valid for the call below.
        RefPtr<Node> keep(raw);
        // Before onEnd, so that onEnd may open a new cover under the same name.
        raw->removeFromParent();
        onEnd(completed);
    };
    auto show = [count, remaining] {
        // Rounded up, so 4.2 s left reads "5 s" and the text stays at 1 until the time is up.
        count->setString("closes in " + std::to_string(static_cast<int>(std::ceil(std::max(*remaining, 0.f)))) + " s");
    };
    show();
    raw->schedule(
        [remaining, finish, show](float dt) {
            *remaining -= dt;
            // The small margin absorbs float rounding from the repeated subtraction, which could
            // otherwise cost one more frame.
            if (*remaining <= 1e-4f) {
                finish(true);
                // Must not fall through to show: the counter label may have gone with the cover.
                return;
            }
            show();
        },
        0.f, "countdown");
    // Covers take every touch; a skippable one ends early on a tap.
    onTap(raw, true, skippable ? std::function<void()>([finish] { finish(false); }) : std::function<void()>());
}

void DesktopHost::showFullScreenAd(bool gameAd) {
    if (gameAd && !gameInterstitialInit_) {
        // No unit set up: the ad cannot open, which the host reports on the next frame.
        ENGINE_LOG("DesktopHost: full-screen ad not loaded");
        // Put off so the game's own call returns before the failure callback reaches it. The
        // function uses nothing of the host, so it needs no alive_ check.
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [] { Java_jp_co_Tessra_AppActivity_failedOpenInterstitial(nullptr, nullptr); });
        return;
    }
    if (!gameAd && !startUpInterstitialInit_) {
        ENGINE_LOG("DesktopHost: start-up full-screen ad not loaded");
        return;
    }
    showCover(FullScreenAdName, gameAd ? "Full-screen ad" : "Start-up full-screen ad", "", options_.fullScreenSeconds,
              false, kCoverZ, [gameAd](bool) {
                  // The start-up ad closes without telling the game anything.
                  if (gameAd) Java_jp_co_Tessra_AppActivity_closeGameInterstitial(nullptr, nullptr);
              });
}

void DesktopHost::showVideo(bool admob) {
    if (admob ? !admobLoaded_ : !maioLoaded_) {
        ENGINE_LOG("DesktopHost: %s video asked for but not ready", admob ? "AdMob" : "maio");
        return;
    }
    // A video plays once; the next one loads after this one closes.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this, admob, alive = std::weak_ptr<bool>(alive_)] {
        // Unlike the timers from after, this queued call is not tied to the host as its target, so
        // it has to check for itself.
        if (alive.expired()) return;
        admob ? reportAdmobReady(false) : reportMaioReady(false);
    });
    const std::string detail = admob ? "tap to skip (no reward)" : "";
    showCover(RewardVideoName, admob ? "Rewarded video (AdMob)" : "Rewarded video (maio)", detail,
              options_.videoSeconds, admob, kCoverZ, [this, admob](bool completed) {
                  if (admob) {
                      // The reward comes before the close, and a skipped AdMob video sends the
                      // close alone. Maio has no separate reward callback here, and its cover
                      // cannot be skipped.
                      if (completed) Java_jp_co_Tessra_AppActivity_addMovieReward(nullptr, nullptr);
                      Java_jp_co_Tessra_AppActivity_closeAdmobMovie(nullptr, nullptr);
                  } else {
                      Java_jp_co_Tessra_AppActivity_closeMaioMovie(nullptr, nullptr);
                  }
                  ENGINE_LOG("DesktopHost: %s video closed%s", admob ? "AdMob" : "maio",
                             completed ? " with its reward" : " early, no reward");
                  after(options_.loadSeconds, admob ? "admobLoad" : "maioLoad", [this, admob] {
                      admob ? reportAdmobReady(!options_.noVideo) : reportMaioReady(!options_.noVideo);
                  });
              });
}

void DesktopHost::showRewardView() {
    // With 10 points and 3 unclaimed, the total becomes 13, the view says 3 were just claimed, and
    // getUnclaimedAchievementCount answers 0 from then on.
    rewardPoints_ += unclaimed_;
    const int claimed = unclaimed_;
    unclaimed_ = 0;
    ENGINE_LOG("DesktopHost: reward view, %d points (%d just claimed)", rewardPoints_, claimed);
    showCover(RewardViewName, "Reward points: " + std::to_string(rewardPoints_),
              std::to_string(claimed) + " just claimed - tap to close", options_.rewardViewSeconds, true, kRewardViewZ,
              [](bool) {});
}

// Closes at most one panel per call, the share panel before the store page, and returns whether it
// closed one. With both open, two calls are needed.
bool DesktopHost::closePanel() {
    if (!Director::exists()) return false;
    Scene* overlay = Director::getInstance()->getOverlay();
    for (const char* name : {ShareName, PageName}) {
        if (Node* n = overlay->getChildByName(name)) {
            n->removeFromParent();
            return true;
        }
    }
    return false;
}

// Returns true when the host has used the key. An open panel is closed; an alert stays up but
// still takes the key, because the game is waiting for a button index. Ad covers and the reward
// view are not looked at here.
bool DesktopHost::takeBackKey() {
    if (closePanel()) return true;
    if (!Director::exists()) return false;
    const std::string prefix = std::string(AlertName) + ".";
    for (const auto& child : Director::getInstance()->getOverlay()->getChildren()) {
        if (child->getName().rfind(prefix, 0) == 0) {
            ENGINE_LOG("DesktopHost: the back key waits: an alert needs one of its buttons");
            return true;
        }
    }
    return false;
}

void DesktopHost::showPanel(const char* name, const std::string& title, const std::string& body) {
    Scene* overlay = Director::getInstance()->getOverlay();
    // An open panel is replaced, not kept as in showBox, so the newest text is the one on screen.
    if (Node* old = overlay->getChildByName(name)) old->removeFromParent();
    const float w = 580.f, h = 440.f;
    LayerColor* box = nullptr;
    RefPtr<LayerColor> backdrop = modalBox(name, Size(w, h), Color4B(250, 250, 250, 255), title, 45.f, box);
    RefPtr<Label> b = text(body, 24.f, Size(w - 40.f, 240.f));
    b->setName("body");
    b->setTextColor(Color4B(40, 40, 40, 255));
    b->setPosition(w / 2.f, h / 2.f + 10.f);
    box->addChild(b.get());

    const float bw = 240.f, bh = 76.f;
    RefPtr<LayerColor> close = LayerColor::create(Color4B(40, 110, 200, 255), bw, bh);
    close->setName("close");
    close->setPosition((w - bw) / 2.f, 24.f);
    RefPtr<Label> l = text("Close", 28.f, Size(bw - 10.f, bh));
    l->setPosition(bw / 2.f, bh / 2.f);
    close->addChild(l.get());
    LayerColor* raw = backdrop.get();
    std::weak_ptr<bool> alive = alive_;
    onTap(close.get(), false, [raw, alive] {
        if (alive.expired()) return;
        // The close button is a child of this backdrop, so removal could otherwise destroy the
        // handler while it runs.
        RefPtr<Node> keep(raw);
        raw->removeFromParent();
    });
    box->addChild(close.get());
    overlay->addChild(backdrop.get(), kPanelZ);
}

void DesktopHost::showAlert(int64_t handle, const std::string& title, const std::string& message, int count,
                            const std::string& first, const std::string& second, int tag) {
    Scene* overlay = Director::getInstance()->getOverlay();
    const std::string nodeName = std::string(AlertName) + "." + std::to_string(handle);
    const float w = 560.f, h = 360.f;
    LayerColor* box = nullptr;
    RefPtr<LayerColor> backdrop = modalBox(nodeName, Size(w, h), Color4B(245, 245, 245, 255), title, 50.f, box);
    RefPtr<Label> m = text(message, 26.f, Size(w - 40.f, 150.f));
    m->setTextColor(Color4B(40, 40, 40, 255));
    m->setPosition(w / 2.f, h / 2.f + 20.f);
    box->addChild(m.get());

    // Any count other than 2 or more gives one button, so an alert can be answered even with a
    // count of 0; a count of 3 gives two.
    const int buttons = count >= 2 ? 2 : 1;
    const float bw = buttons == 2 ? 240.f : 300.f, bh = 80.f;
    LayerColor* rawBackdrop = backdrop.get();
    std::weak_ptr<bool> alive = alive_;
    for (int i = 0; i < buttons; ++i) {
        RefPtr<LayerColor> button = LayerColor::create(Color4B(40, 110, 200, 255), bw, bh);
        // Two 240 wide buttons in the 560 wide box start at x = 30 and x = 290, leaving 20 between
        // them; a single 300 wide button starts at 130.
        const float x = buttons == 2 ? (i == 0 ? 30.f : w - 30.f - bw) : (w - bw) / 2.f;
        button->setPosition(x, 30.f);
        button->setName(i == 0 ? "button0" : "button1");
        RefPtr<Label> l = text(i == 0 ? first : second, 28.f, Size(bw - 10.f, bh));
        l->setPosition(bw / 2.f, bh / 2.f);
        button->addChild(l.get());
        onTap(button.get(), false, [rawBackdrop, alive, i, tag] {
            if (alive.expired()) return;
            // i and tag live in this handler and are read after the removal, so the backdrop must
            // be held until the answer is delivered.
            RefPtr<Node> keep(rawBackdrop);
            rawBackdrop->removeFromParent();
            ENGINE_LOG("DesktopHost: alert %d answered with button %d", tag, i);
#ifdef __EMSCRIPTEN__
            // The page has one thread: the answer comes from the click itself.
            Java_jp_co_norima_AlertViewAndroid_onClickCallback(nullptr, nullptr, i, tag);
#else
            // The platform answers alerts from its UI thread, not the engine's.
            std::thread ui([i, tag] { Java_jp_co_norima_AlertViewAndroid_onClickCallback(nullptr, nullptr, i, tag); });
            // Waiting here means the engine thread stands still while the callback runs, so the
            // two do not touch game state at once. The callback must not wait for the engine
            // thread, or both would hang.
            ui.join();
#endif
        });
        box->addChild(button.get());
    }
    overlay->addChild(backdrop.get(), kAlertZ);
}
