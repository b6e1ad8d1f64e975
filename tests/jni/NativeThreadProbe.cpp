// The test-only natives of jp.co.Tessra.NativeThreadProbe, in a library of their own so
// that libtessra.so exports nothing for tests: the game's host calls made from a thread
// the VM did not start, the way an engine thread of a phone makes them.
#include <jni.h>

#include <thread>

#include "HostBridge.h"
#include "JniHost.h"

namespace {

const char* const kActivity = "jp/co/Tessra/AppActivity";
const char* const kAlert = "jp/co/norima/AlertViewAndroid";

// What the thread saw, for the Java side to check.
struct Report {
    jint achievementCount = -1;
    bool exceptionAfterMissingClass = true;
    bool attachedBetweenCalls = false;
    bool attachedAfterCalls = false;
};

bool attached(JavaVM* vm) {
    JNIEnv* e = nullptr;
    return vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK;
}

void makeHostCalls(JavaVM* vm, Report& report) {
    HostBridge::callStatic(kActivity, "sendScreenTracking", "(Ljava/lang/String;)V", {std::string("native 1")});
    report.attachedBetweenCalls = attached(vm);
    report.achievementCount = HostBridge::toInt(HostBridge::callStatic(kActivity, "getUnclaimedAchievementCount", "()I"), -1);
    HostBridge::callStatic("jp/co/Tessra/NoSuchActivity", "sendScreenTracking", "(Ljava/lang/String;)V",
                           {std::string("never")});
    if (JNIEnv* e = JniHost::env()) report.exceptionAfterMissingClass = e->ExceptionCheck();
    {
        // The alert's global reference goes with the block, still on this thread.
        const HostObject alert = HostBridge::toObject(HostBridge::callStatic(kAlert, "createInstance", "()Ljava/lang/Object;"));
        HostBridge::callMethod(alert, "showAlertView",
                               "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                               {std::string("t"), std::string("m"), 1, std::string("OK"), std::string(""), 9});
    }
    HostBridge::callStatic(kActivity, "sendScreenTracking", "(Ljava/lang/String;)V", {std::string("native 2")});
    report.attachedAfterCalls = attached(vm);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return JniHost::onLoad(vm); }

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) { JniHost::onUnload(vm); }

// NativeThreadProbe.callFromNativeThread(boolean attachFirst): the host calls on a new
// native thread, waited for. With attachFirst the thread attaches itself (named "host
// engine") before and detaches itself after, as a host that manages its own threads.
// Gives {achievement count, exception left after a missing class, attached between
// calls, attached after them} with 1 for true.
JNIEXPORT jintArray JNICALL Java_jp_co_Tessra_NativeThreadProbe_callFromNativeThread(JNIEnv* env, jclass,
                                                                                     jboolean attachFirst) {
    JavaVM* vm = JniHost::javaVM();
    if (!vm) return nullptr;
    Report report;
    {
        JniHost host;
        std::thread thread([&] {
            char name[] = "host engine";
            JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
            JNIEnv* own = nullptr;
            const bool selfAttached =
                attachFirst && vm->AttachCurrentThread(reinterpret_cast<void**>(&own), &args) == JNI_OK;
            makeHostCalls(vm, report);
            if (selfAttached) vm->DetachCurrentThread();
        });
        thread.join();
    }
    const jint values[] = {report.achievementCount, report.exceptionAfterMissingClass ? 1 : 0,
                           report.attachedBetweenCalls ? 1 : 0, report.attachedAfterCalls ? 1 : 0};
    jintArray result = env->NewIntArray(4);
    if (result) env->SetIntArrayRegion(result, 0, 4, values);
    return result;
}

}  // extern "C"
