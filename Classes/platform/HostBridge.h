#pragma once
// The table of static host methods the game can call, keyed the way the Android host
// looks them up: class path, method name and JNI signature ("jp/co/Tessra/AppActivity",
// "showAdmobBanner", "(Z)V"). The desktop host and the test host fill it; the JNI host
// finds methods in the Java VM instead (a resolver); the game only calls. A method that
// is neither in the table nor found by the resolver is not there on this host: the call
// does nothing and gives an empty value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A host object handed back by a host method (the alert instance); handle 0 is null.
struct HostObject {
    std::string classPath;
    int64_t handle = 0;
    // Keeps the host's object alive while the game holds it (the JNI host's global
    // reference); empty for hosts whose handles need no keeping.
    std::shared_ptr<void> keep = {};
    explicit operator bool() const { return handle != 0; }
    bool operator==(const HostObject&) const = default;
};

// One argument or result: nothing (void), Z, I, F, D, a String (UTF-8) or an object.
using HostValue = std::variant<std::monostate, bool, int32_t, float, double, std::string, HostObject>;
using HostArgs = std::vector<HostValue>;

class HostBridge {
public:
    using Method = std::function<HostValue(const HostArgs& args)>;

    // Adds or replaces a method. Instance methods are registered the same way under
    // their object's class; they receive the receiver as args[0].
    static void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                               Method fn);
    static void unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    static bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    // Forgets every method (a host going away).
    static void clear();

    // Finds a method that is not in the table, or gives an empty Method: static ones by
    // class path, instance ones by the receiver's class path. One resolver at a time;
    // an empty one removes it.
    using Resolver = std::function<Method(const std::string& classPath, const std::string& name,
                                          const std::string& signature, bool instance)>;
    static void setResolver(Resolver resolver);

    // Calls a static method; not registered: nothing happens and the result is empty.
    static HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                                const HostArgs& args = {});
    // Calls an instance method of receiver's class, receiver first. A null receiver or a
    // missing method does nothing.
    static HostValue callMethod(const HostObject& receiver, const std::string& name, const std::string& signature,
                                const HostArgs& args = {});

    // Typed reads of a value; anything of another type gives the fallback.
    static int32_t toInt(const HostValue& v, int32_t fallback = 0);
    static bool toBool(const HostValue& v, bool fallback = false);
    static std::string toString(const HostValue& v);
    static HostObject toObject(const HostValue& v);
};
