#include "JniClassLoader.h"

#include <algorithm>
#include <atomic>

#include "JniStrings.h"
#include "engine/base/Log.h"

namespace {

// A weak reference: a strong one would keep the loader, and with it this library,
// loaded for good, so JNI_OnUnload could never come. While the host's classes are in
// use their loader is alive anyway.
std::atomic<jweak> g_loader{nullptr};

// The pending exception says the class is not there (rather than, say, failed to
// initialise); cleared either way.
bool clearNotFound(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    env->ExceptionClear();
    bool notFound = false;
    for (const char* type : {"java/lang/NoClassDefFoundError", "java/lang/ClassNotFoundException"}) {
        jclass cls = env->FindClass(type);
        if (!cls) {
            env->ExceptionClear();
            continue;
        }
        notFound = notFound || env->IsInstanceOf(thrown, cls);
        env->DeleteLocalRef(cls);
    }
    env->DeleteLocalRef(thrown);
    return notFound;
}

// ClassLoader.loadClass wants the binary name, with dots.
jobject loadThroughKeptLoader(JNIEnv* env, const std::string& classPath) {
    jobject loader = g_loader.load() ? env->NewLocalRef(g_loader.load()) : nullptr;
    if (!loader) return nullptr;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (!loadClass) {
        env->ExceptionClear();
        return nullptr;
    }
    std::string binaryName = classPath;
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = JniStrings::toJava(env, binaryName);
    jobject cls = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return cls;
}

}  // namespace

bool JniClassLoader::remember(JNIEnv* env, std::initializer_list<const char*> classPaths) {
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return false;
    }
    jweak kept = nullptr;
    for (const char* classPath : classPaths) {
        jclass cls = env->FindClass(classPath);
        if (!cls) {
            env->ExceptionClear();
            continue;
        }
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getClassLoader =
            classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        jobject loader = getClassLoader ? env->CallObjectMethod(cls, getClassLoader) : nullptr;
        env->ExceptionClear();
        // A class of the boot loader has none; FindClass sees those from every thread.
        if (loader) kept = env->NewWeakGlobalRef(loader);
        break;
    }
    env->PopLocalFrame(nullptr);
    if (jweak old = g_loader.exchange(kept)) env->DeleteWeakGlobalRef(old);
    if (!kept) ENGINE_LOG("JniHost: no class loader of the host's classes; native threads find only the system's classes");
    return kept != nullptr;
}

void JniClassLoader::forget(JNIEnv* env) {
    if (jweak old = g_loader.exchange(nullptr)) env->DeleteWeakGlobalRef(old);
}

jclass JniClassLoader::find(JNIEnv* env, const std::string& classPath) {
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject cls = env->FindClass(classPath.c_str());
    if (!cls && clearNotFound(env)) cls = loadThroughKeptLoader(env, classPath);
    if (env->ExceptionCheck()) env->ExceptionClear();
    return static_cast<jclass>(env->PopLocalFrame(cls));
}
