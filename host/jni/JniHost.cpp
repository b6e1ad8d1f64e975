#include "JniHost.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "AlertView.h"
#include "JniClassLoader.h"
#include "JniSignature.h"
#include "JniStrings.h"
#include "NativeCodeLauncher.h"
#include "engine/base/Log.h"

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::atomic<int64_t> g_nextHandle{1};

std::atomic<int> g_attachedThreads{0};

// Set on the threads this layer attached; its destructor detaches them as they end.
// A key's destructor runs after every thread_local object is gone, so a last global
// reference released by one of those still finds the thread attached.
pthread_key_t g_attachKey;
std::atomic<bool> g_haveAttachKey{false};

void detachEndingThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// A global reference whose release may come on any thread.
std::shared_ptr<_jobject> globalRef(JNIEnv* env, jobject local) {
    // A null object and a failed NewGlobalRef both end in an empty pointer, so callers have one
    // case to test.
    jobject global = local ? env->NewGlobalRef(local) : nullptr;
    if (!global) return {};
    return std::shared_ptr<_jobject>(global, [](jobject ref) {
        if (JNIEnv* e = JniHost::env()) e->DeleteGlobalRef(ref);
    });
}

// Converting NaN or an out-of-range double to int is undefined in C++, hence the zero and the
// clamp before the cast. For example, 3e9 gives 2147483647 and -2.9 gives -2.
int32_t truncated(double d) {
    if (std::isnan(d)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(d, double(INT_MIN), double(INT_MAX))));
}

// Strings, objects and an empty value count as 0.
int32_t asInt(const HostValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (const auto* f = std::get_if<float>(&v)) return truncated(*f);
    if (const auto* d = std::get_if<double>(&v)) return truncated(*d);
    return 0;
}

// Floating values are read directly to keep their fraction; asInt would cut 0.5 to 0.
double asDouble(const HostValue& v) {
    if (const auto* f = std::get_if<float>(&v)) return *f;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return asInt(v);
}

// One argument as the parameter kind wants it; strings become new local references
// (released with the call's local frame).
jvalue toJava(JNIEnv* env, JniSignature::Kind kind, const HostValue& v) {
    using Kind = JniSignature::Kind;
    // Zeroed first, so a number given where Java expects a string or object is passed as null.
    jvalue j{};
    switch (kind) {
        case Kind::Boolean: j.z = asInt(v) != 0 ? JNI_TRUE : JNI_FALSE; break;
        // Narrow kinds keep the low bits instead of clamping: 300 as a byte becomes 44.
        case Kind::Byte: j.b = static_cast<jbyte>(asInt(v)); break;
        case Kind::Char: j.c = static_cast<jchar>(asInt(v)); break;
        case Kind::Short: j.s = static_cast<jshort>(asInt(v)); break;
        case Kind::Int: j.i = asInt(v); break;
        case Kind::Long: j.j = asInt(v); break;
        case Kind::Float: j.f = static_cast<jfloat>(asDouble(v)); break;
        case Kind::Double: j.d = asDouble(v); break;
        case Kind::String:
        case Kind::Object:
            // A string creates a new local reference, while an object lends the pointer it already
            // holds. The HostValue must therefore stay alive until the Java call returns.
            if (const auto* s = std::get_if<std::string>(&v))
                j.l = JniStrings::toJava(env, *s);
            else if (const auto* o = std::get_if<HostObject>(&v))
                j.l = static_cast<jobject>(o->keep.get());
            break;
        case Kind::Void: break;
    }
    return j;
}

// The incoming local reference dies with its frame, so the result carries a global one. A null
// object becomes an empty HostObject and uses up no handle.
HostValue objectValue(JNIEnv* env, jobject local) {
    std::shared_ptr<_jobject> ref = globalRef(env, local);
    if (!ref) return HostObject{};
    return HostObject{"java/lang/Object", g_nextHandle.fetch_add(1), std::move(ref)};
}

// Makes the call of the signature's return type: a static one on cls, or an instance
// one on receiver. Exceptions the Java side throws are cleared, with one log line.
HostValue invoke(JNIEnv* env, jclass cls, jobject receiver, jmethodID method, const JniSignature& sig,
                 const std::string& name, const HostArgs& args) {
    using Kind = JniSignature::Kind;
    // The JNI array calls receive no length and read one jvalue per declared parameter, so a short
    // list would be read past its end.
    if (args.size() != sig.params.size()) {
        ENGINE_LOG("JniHost: %s takes %zu arguments, not %zu; not called", name.c_str(), sig.params.size(),
                   args.size());
        return {};
    }
    // Room for one reference per argument plus a few more, such as a returned object. A failed
    // push leaves an exception pending and no frame to pop, so this path clears and returns at
    // once.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
        clearException(env);
        return {};
    }
    std::vector<jvalue> values;
    values.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) values.push_back(toJava(env, sig.params[i], args[i]));
    const jvalue* a = values.empty() ? nullptr : values.data();
    HostValue result;
// A null receiver selects the static form, so an instance call must never get here without its
// object.
#define TESSRA_JNI_CALL(Type) (receiver ? env->Call##Type##MethodA(receiver, method, a) : env->CallStatic##Type##MethodA(cls, method, a))
    switch (sig.result) {
        case Kind::Void: TESSRA_JNI_CALL(Void); break;
        case Kind::Boolean: result = TESSRA_JNI_CALL(Boolean) != JNI_FALSE; break;
        case Kind::Byte: result = int32_t(TESSRA_JNI_CALL(Byte)); break;
        case Kind::Char: result = int32_t(TESSRA_JNI_CALL(Char)); break;
        case Kind::Short: result = int32_t(TESSRA_JNI_CALL(Short)); break;
        case Kind::Int: result = int32_t(TESSRA_JNI_CALL(Int)); break;
        case Kind::Long: {
            const jlong l = TESSRA_JNI_CALL(Long);
            // A HostValue holds whole numbers as int32_t, so a Java long is clamped: 5000000000
            // becomes 2147483647.
            result = int32_t(std::clamp<jlong>(l, INT_MIN, INT_MAX));
            break;
        }
        case Kind::Float: result = float(TESSRA_JNI_CALL(Float)); break;
        case Kind::Double: result = double(TESSRA_JNI_CALL(Double)); break;
        case Kind::String: {
            jobject s = TESSRA_JNI_CALL(Object);
            // After a throw the returned reference means nothing, and most JNI functions may not
            // be called while an exception is pending. The conversion is skipped and the check
            // below clears it.
            if (!env->ExceptionCheck()) result = JniStrings::fromJava(env, static_cast<jstring>(s));
            break;
        }
        case Kind::Object: {
            jobject o = TESSRA_JNI_CALL(Object);
            // The global reference has to be taken before the frame is popped, which frees the
            // local one.
            if (!env->ExceptionCheck()) result = objectValue(env, o);
            break;
        }
    }
#undef TESSRA_JNI_CALL
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ENGINE_LOG("JniHost: %s threw a Java exception (cleared)", name.c_str());
        // Discards whatever a throwing primitive call returned, so the caller sees the same empty
        // value as for a call that was not made.
        result = HostValue();
    }
    env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace

jint JniHost::onLoad(JavaVM* vm) {
    JNIEnv* e = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!g_haveAttachKey.load() && pthread_key_create(&g_attachKey, detachEndingThread) == 0)
        g_haveAttachKey.store(true);
    // FindClass initialises what it finds, so AppActivity first: on a phone it is running
    // already, in the test hosts it only holds fields, while GameRunner's initialiser
    // loads this library (harmless only when GameRunner is what is loading it now).
    JniClassLoader::remember(e, {NativeCodeLauncher::ActivityClass, "jp/co/Tessra/GameRunner", AlertView::AlertClass});
    g_vm.store(vm);
    return JNI_VERSION_1_6;
}

void JniHost::onUnload(JavaVM* vm) {
    g_vm.store(nullptr);
    JNIEnv* e = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) JniClassLoader::forget(e);
    // The destructor is this library's code, about to be unmapped.
    if (g_haveAttachKey.exchange(false)) pthread_key_delete(g_attachKey);
}

JavaVM* JniHost::javaVM() { return g_vm.load(); }

JNIEnv* JniHost::env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_OK) return e;
    if (rc != JNI_EDETACHED) return nullptr;
    // Without the key the thread could not be detached as it ends: better not attached.
    if (!g_haveAttachKey.load()) return nullptr;
    std::string name = "tessra native " + std::to_string(g_attachedThreads.fetch_add(1) + 1);
    JavaVMAttachArgs args{JNI_VERSION_1_6, name.data(), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), &args) != JNI_OK) return nullptr;
    if (pthread_setspecific(g_attachKey, vm) != 0) {
        vm->DetachCurrentThread();
        return nullptr;
    }
    return e;
}

JniHost::JniHost() {
    HostBridge::setResolver([](const std::string& classPath, const std::string& name, const std::string& signature,
                               bool instance) {
        // The class path is not used for instance methods, since the receiver brings its own
        // class.
        return instance ? findInstance(name, signature) : findStatic(classPath, name, signature);
    });
}

JniHost::~JniHost() { HostBridge::setResolver({}); }

HostBridge::Method JniHost::findStatic(const std::string& classPath, const std::string& name,
                                       const std::string& signature) {
    JNIEnv* e = env();
    JniSignature sig;
    if (!e || !sig.parse(signature)) return {};
    if (e->PushLocalFrame(4) != 0) {
        clearException(e);
        return {};
    }
    std::shared_ptr<_jobject> cls;
    jmethodID method = nullptr;
    // A class or method that is not there throws NoClassDefFoundError or
    // NoSuchMethodError: cleared, and the call simply does not exist.
    if (jclass local = JniClassLoader::find(e, classPath)) {
        method = e->GetStaticMethodID(local, name.c_str(), signature.c_str());
        if (method) cls = globalRef(e, local);
    }
    clearException(e);
    e->PopLocalFrame(nullptr);
    if (!method || !cls) return {};
    return [cls, method, sig, name](const HostArgs& args) -> HostValue {
        JNIEnv* e = env();
        if (!e) return {};
        return invoke(e, static_cast<jclass>(cls.get()), nullptr, method, sig, name, args);
    };
}

HostBridge::Method JniHost::findInstance(const std::string& name, const std::string& signature) {
    JniSignature sig;
    if (!env() || !sig.parse(signature)) return {};
    return [sig, name, signature](const HostArgs& args) -> HostValue {
        JNIEnv* e = env();
        if (!e || args.empty()) return {};
        // The first argument is the receiver; without a Java object behind it, as when no instance
        // could be created, the call does nothing.
        const HostObject receiver = HostBridge::toObject(args[0]);
        jobject object = static_cast<jobject>(receiver.keep.get());
        if (!object) return {};
        // This outer frame holds the class reference while invoke opens and closes its own frame
        // inside it.
        if (e->PushLocalFrame(2) != 0) {
            clearException(e);
            return {};
        }
        HostValue result;
        jclass cls = e->GetObjectClass(object);
        jmethodID method = cls ? e->GetMethodID(cls, name.c_str(), signature.c_str()) : nullptr;
        clearException(e);
        // The receiver is removed before the count check in invoke, so showAlertView comes with
        // seven values and passes six.
        if (method) result = invoke(e, cls, object, method, sig, name, HostArgs(args.begin() + 1, args.end()));
        e->PopLocalFrame(nullptr);
        return result;
    };
}
