// What the Java side calls besides the host callbacks: JNI_OnLoad when the library is
// loaded, and the natives of jp.co.Tessra.GameRunner that run the game and hand work to
// its thread.
#include <jni.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "HostBridge.h"
#include "HostCatalog.h"
#include "JniHost.h"
#include "JniStrings.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/SurfaceFit.h"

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
    if (!task || !g_running.load()) return;
    jobject global = env->NewGlobalRef(task);
    if (!global) return;
    std::shared_ptr<_jobject> ref(global, [](jobject r) {
        if (JNIEnv* e = JniHost::env()) e->DeleteGlobalRef(r);
    });
    DesktopApp::postToGameThread([ref] {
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

// GameRunner.touch(phase, pointerId, x, y): a finger on the surface, in its pixels (x
// right, y down). The surface is the run's window size; the game's thread maps it to the
// design the way the window maps the mouse, so a touch lands where the picture is.
JNIEXPORT void JNICALL Java_jp_co_Tessra_GameRunner_touch(JNIEnv*, jclass, jint phase, jint pointerId, jfloat x,
                                                          jfloat y) {
    using Phase = engine::EventDispatcher::TouchPhase;
    if (phase < static_cast<jint>(Phase::Began) || phase > static_cast<jint>(Phase::Cancelled)) {
        ENGINE_LOG("GameRunner: touch phase %d is none of began 0, moved 1, ended 2, cancelled 3; dropped",
                   static_cast<int>(phase));
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        ENGINE_LOG("GameRunner: a touch at a position that is not a number; dropped");
        return;
    }
    DesktopApp::postToGameThread([phase, pointerId, x, y] {
        const CommandLine& o = DesktopApp::options();
        engine::Director* d = engine::Director::getInstance();
        const engine::SurfaceFit fit(
            engine::Size(static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)), d->getVisibleSize());
        d->getEventDispatcher()->dispatchTouch(static_cast<Phase>(phase), pointerId, fit.toDesign(engine::Vec2(x, y)));
    });
}

// GameRunner.backKey(): the back key, as Escape on the desktop. Returns at once; when
// nothing in the game had a use for it, the game's thread calls the host's
// backKeyNotTaken() so the activity can finish.
JNIEXPORT void JNICALL Java_jp_co_Tessra_GameRunner_backKey(JNIEnv*, jclass) {
    DesktopApp::postToGameThread([] {
        if (!DesktopApp::pressBack()) HostBridge::callStatic(HostCatalog::ActivityClass, "backKeyNotTaken", "()V");
    });
}

// GameRunner.enterBackground() / enterForeground(): the activity paused and resumed.
JNIEXPORT void JNICALL Java_jp_co_Tessra_GameRunner_enterBackground(JNIEnv*, jclass) {
    DesktopApp::postToGameThread([] { DesktopApp::enterBackground(); });
}

JNIEXPORT void JNICALL Java_jp_co_Tessra_GameRunner_enterForeground(JNIEnv*, jclass) {
    DesktopApp::postToGameThread([] { DesktopApp::enterForeground(); });
}

}  // extern "C"
