#pragma once
// The host for tests: registers every host method, records each call in order, answers
// with values a test sets, and fires any native callback on demand.
#include <map>
#include <string>
#include <vector>

#include "HostBridge.h"

class TestHost {
public:
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        HostArgs args;  // without the receiver of an instance method
    };

    TestHost();
    // Takes every method off the bridge again.
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& method) const;
    size_t count(const std::string& method) const;
    // Names of the recorded calls in order.
    std::vector<std::string> methodNames() const;
    void clear() { calls_.clear(); }

    // What a method gives back (getUnclaimedAchievementCount, ...).
    void setResult(const std::string& method, HostValue value) { results_[method] = std::move(value); }
    // Takes a method off the bridge, as a host that lacks it.
    void remove(const std::string& method);
    // Makes createInstance of the alert class give a null object.
    void setAlertInstanceNull(bool null) { alertNull_ = null; }

    // --- the host's callbacks into the game ---
    void fireChangedMaioStatus(bool ready);
    void fireIsloadedAdmobMovie(bool ready);
    void fireAddMovieReward();
    void fireCloseAdmobMovie();
    void fireCloseMaioMovie();
    void fireCloseGameInterstitial();
    void fireFailedOpenInterstitial();
    // The alert button callback, on this thread or on a new one (joined before return).
    void fireAlertClick(int button, int tag);
    void fireAlertClickFromThread(int button, int tag);
    // Tag of the last alert shown, -2 when none was.
    int lastAlertTag() const;

private:
    std::vector<Call> calls_;
    std::map<std::string, HostValue> results_;
    bool alertNull_ = false;
    int64_t nextHandle_ = 1;
};
