// What the Java side calls besides the host callbacks: JNI_OnLoad when the library is
// loaded, and the natives of jp.co.Tessra.GameRunner that run the game and hand work to
// its thread.
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "JniHost.h"
#include "JniStrings.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Director.h"

namespace {
std::atomic<bool> g_running{false};
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return JniHost::onLoad(vm); }

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) { JniHost::onUnload(vm); }

// GameRunner.nativeRun(String[] args): the tessra command line on the calling thread,
// which becomes the game's main thread; gives the exit code. One run at a time.
JNIEXPORT jint JNICALL Java_jp_co_Tessra_GameRunner_nativeRun(JNIEnv* env, jclass, jobjectArray args) {
    std::vector<std::string> options;
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        options.push_back(JniStrings::fromJava(env, s));
        if (s) env->DeleteLocalRef(s);
    }
    if (g_running.exchange(true)) {
        ENGINE_LOG("GameRunner: a game is already running in this process");
        return 1;
    }
    const int rc = DesktopApp::run(options);
    g_running = false;
    return rc;
}

// GameRunner.runOnGameThread(Runnable task): task.run() on the game's thread at the start
// of its next frame, as a host delivers its callbacks. Without a running game the task
// is dropped.
JNIEXPORT void JNICALL Java_jp_co_Tessra_GameRunner_runOnGameThread(JNIEnv* env, jclass, jobject task) {
    if (!task || !g_running.load() || !engine::Director::exists()) return;
    jobject global = env->NewGlobalRef(task);
    if (!global) return;
    std::shared_ptr<_jobject> ref(global, [](jobject r) {
        if (JNIEnv* e = JniHost::env()) e->DeleteGlobalRef(r);
    });
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([ref] {
        JNIEnv* e = JniHost::env();
        if (!e) return;
        jclass cls = e->GetObjectClass(ref.get());
        jmethodID run = cls ? e->GetMethodID(cls, "run", "()V") : nullptr;
        if (run) e->CallVoidMethod(ref.get(), run);
        if (e->ExceptionCheck()) {
            e->ExceptionClear();
            ENGINE_LOG("GameRunner: a task run on the game thread threw a Java exception (cleared)");
        }
        if (cls) e->DeleteLocalRef(cls);
    });
}

}  // extern "C"
