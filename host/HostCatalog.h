#pragma once
// Every method the host activity and the alert class offer the game, by class path,
// name and JNI signature. Both hosts register exactly this list.
#include <string>
#include <vector>

class HostCatalog {
public:
    struct Entry {
        const char* classPath;
        const char* name;
        const char* signature;
        bool instance = false;  // called on an object: the receiver comes before the Java arguments
    };

    static constexpr const char* ActivityClass = "jp/co/Tessra/AppActivity";
    static constexpr const char* AlertClass = "jp/co/norima/AlertViewAndroid";

    static const std::vector<Entry>& methods();
    // The entry of a method name (names are unique in the catalogue), or nullptr.
    static const Entry* find(const std::string& name);
};
