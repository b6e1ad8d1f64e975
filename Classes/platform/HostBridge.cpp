/*
 * Routes calls by class path, method name and signature to host functions kept in one process-wide
 * table, with an optional resolver for those the table lacks. Registration and look-up share a
 * mutex, but the function found runs after the mutex is released. Static and instance calls both
 * go through find(), and an unmatched call gives an empty value, which the typed readers turn into
 * their fallback.
 */
#include "HostBridge.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Table {
    std::mutex mutex;
    std::map<Key, HostBridge::Method> methods;
    HostBridge::Resolver resolver;
};

// Built on first use, so a registration made during static initialisation already finds it
// complete.
Table& table() {
    static Table t;
    return t;
}

// Copies the method out so it runs without the lock: a host method may call back into
// the game, and the game may call the host again.
HostBridge::Method find(const std::string& classPath, const std::string& name, const std::string& signature,
                        bool instance = false) {
    Table& t = table();
    HostBridge::Resolver resolver;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.methods.find(Key(classPath, name, signature));
        if (it != t.methods.end()) return it->second;
        // Reached only when the table has no entry, so a registered method wins over the resolver.
        // The copy stays usable if setResolver() replaces the original meanwhile.
        resolver = t.resolver;
    }
    return resolver ? resolver(classPath, name, signature, instance) : HostBridge::Method();
}

}  // namespace

void HostBridge::registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                Method fn) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (fn)
        t.methods[Key(classPath, name, signature)] = std::move(fn);
    else
        t.methods.erase(Key(classPath, name, signature));
}

void HostBridge::unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.methods.erase(Key(classPath, name, signature));
}

// Asks the resolver too, but as for a static method.
bool HostBridge::hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
    return static_cast<bool>(find(classPath, name, signature));
}

void HostBridge::setResolver(Resolver resolver) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.resolver = std::move(resolver);
}

// Empties the table only; the resolver stays, so methods it finds can still be called.
void HostBridge::clear() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.methods.clear();
}

HostValue HostBridge::callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                                 const HostArgs& args) {
    Method fn = find(classPath, name, signature);
    if (!fn) return {};
    return fn(args);
}

HostValue HostBridge::callMethod(const HostObject& receiver, const std::string& name, const std::string& signature,
                                 const HostArgs& args) {
    if (!receiver) return {};
    // The object's own class path forms the key, and true tells the resolver to look for an
    // instance method.
    Method fn = find(receiver.classPath, name, signature, true);
    if (!fn) return {};
    // The receiver takes slot 0, so the caller's first argument arrives as args[1].
    HostArgs all;
    all.reserve(args.size() + 1);
    all.emplace_back(receiver);
    all.insert(all.end(), args.begin(), args.end());
    return fn(all);
}

// Nothing is converted: a float 3.0 or a bool read as an int gives the fallback.
int32_t HostBridge::toInt(const HostValue& v, int32_t fallback) {
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    return fallback;
}

bool HostBridge::toBool(const HostValue& v, bool fallback) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    return fallback;
}

std::string HostBridge::toString(const HostValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

HostObject HostBridge::toObject(const HostValue& v) {
    if (const auto* o = std::get_if<HostObject>(&v)) return *o;
    return {};
}
