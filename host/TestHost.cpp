/*
 * Stands in for a real host by registering one recording function per catalogue entry on the
 * bridge. A game call runs that function, which appends to the call list and then answers from the
 * results a test has set. The query methods only read that list, in call order. The other
 * direction goes straight to the exported native callbacks, with null for the environment and the
 * class, so no Java VM is needed.
 */
#include "TestHost.h"

#include <thread>

#include "AlertViewManager.h"
#include "HostCatalog.h"
#include "NativeCodeLauncher.h"

TestHost::TestHost() {
    for (const HostCatalog::Entry& e : HostCatalog::methods()) {
        const std::string classPath = e.classPath, name = e.name, signature = e.signature;
        const bool instance = e.instance;
        // The function keeps a pointer to this object, so it must not stay on the bridge after the
        // object is gone; the destructor sees to that, and copying is disabled.
        HostBridge::registerMethod(classPath, name, signature, [this, classPath, name, signature, instance](const HostArgs& args) {
            Call c{classPath, name, signature, args};
            // Dropping the receiver lets recorded indexes match the Java signature: showAlertView
            // arrives with seven values and is recorded with six, its tag at index 5.
            if (instance && !c.args.empty()) c.args.erase(c.args.begin());
            // Recorded before the answer is chosen, so a createInstance that gives null is counted
            // too.
            calls_.push_back(std::move(c));
            if (name == "createInstance") {
                if (alertNull_) return HostValue(HostObject{});
                // Each instance gets a new handle, counting from 1. A result set for
                // createInstance is never consulted, because this branch returns first.
                return HostValue(HostObject{classPath, nextHandle_++});
            }
            auto it = results_.find(name);
            // Without a set result the answer is a default HostValue.
            return it == results_.end() ? HostValue() : it->second;
        });
    }
}

TestHost::~TestHost() { HostBridge::clear(); }

std::vector<TestHost::Call> TestHost::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t TestHost::count(const std::string& method) const { return callsOf(method).size(); }

std::vector<std::string> TestHost::methodNames() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(c.method);
    return out;
}

void TestHost::remove(const std::string& method) {
    // A name the catalogue does not hold is ignored.
    if (const HostCatalog::Entry* e = HostCatalog::find(method))
        HostBridge::unregisterMethod(e->classPath, e->name, e->signature);
}

void TestHost::fireChangedMaioStatus(bool ready) {
    Java_jp_co_Tessra_AppActivity_changedMaioStatus(nullptr, nullptr, ready ? JNI_TRUE : JNI_FALSE);
}

void TestHost::fireIsloadedAdmobMovie(bool ready) {
    Java_jp_co_Tessra_AppActivity_isloadedAdmobMovie(nullptr, nullptr, ready ? JNI_TRUE : JNI_FALSE);
}

void TestHost::fireAddMovieReward() { Java_jp_co_Tessra_AppActivity_addMovieReward(nullptr, nullptr); }
void TestHost::fireCloseAdmobMovie() { Java_jp_co_Tessra_AppActivity_closeAdmobMovie(nullptr, nullptr); }
void TestHost::fireCloseMaioMovie() { Java_jp_co_Tessra_AppActivity_closeMaioMovie(nullptr, nullptr); }
void TestHost::fireCloseGameInterstitial() { Java_jp_co_Tessra_AppActivity_closeGameInterstitial(nullptr, nullptr); }
void TestHost::fireFailedOpenInterstitial() { Java_jp_co_Tessra_AppActivity_failedOpenInterstitial(nullptr, nullptr); }

void TestHost::fireAlertClick(int button, int tag) {
    Java_jp_co_norima_AlertViewAndroid_onClickCallback(nullptr, nullptr, button, tag);
}

void TestHost::fireAlertClickFromThread(int button, int tag) {
    // The callback has finished when this returns, so a test can check its effects without further
    // waiting.
    std::thread t([button, tag] { Java_jp_co_norima_AlertViewAndroid_onClickCallback(nullptr, nullptr, button, tag); });
    t.join();
}

int TestHost::lastAlertTag() const {
    // Searches from the newest call back, passing over showAlertView calls that were not recorded
    // with exactly six arguments.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == "showAlertView" && it->args.size() == 6) return HostBridge::toInt(it->args[5], -2);
    return -2;
}
