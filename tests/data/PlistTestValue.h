#pragma once
// A small XML property-list reader for the data tests: dictionaries, arrays, integers,
// reals, strings and booleans.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlistTestValue {
public:
    enum class Kind { Integer, Real, String, Boolean, Dict, Array };

    static std::optional<PlistTestValue> load(const std::filesystem::path& path, std::string& error);

    Kind kind = Kind::Dict;
    long long integer = 0;
    double real = 0;
    std::string text;
    std::map<std::string, PlistTestValue> dict;
    std::vector<PlistTestValue> array;

    bool has(const std::string& key) const { return kind == Kind::Dict && dict.count(key) != 0; }
    // The integer under `key` of a dictionary; nothing when absent or not an integer.
    std::optional<long long> intAt(const std::string& key) const;
    const PlistTestValue* dictAt(const std::string& key) const;
};
