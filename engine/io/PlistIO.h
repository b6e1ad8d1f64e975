#pragma once
// Reading and writing XML property lists (dictionaries, arrays, integers, reals, strings,
// booleans; <data> reads as its decoded bytes and <date> as its text).
// Files are untrusted: size and nesting depth are capped, and every failure is one log
// line naming the file and the problem.
#include <optional>
#include <string>

#include "engine/io/Value.h"

namespace engine {

class PlistIO {
public:
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;  // containers inside containers

    // Root must be a dictionary (readFile/readString) or an array (readArray*).
    static std::optional<ValueMap> readFile(const std::string& path);
    static std::optional<ValueMap> readString(const std::string& xml, const std::string& nameForLog = "<string>");
    static std::optional<ValueVector> readArrayFile(const std::string& path);
    static std::optional<ValueVector> readArrayString(const std::string& xml,
                                                      const std::string& nameForLog = "<string>");
    // Any root: a Value holding a map or a vector.
    static std::optional<Value> readValueString(const std::string& xml, const std::string& nameForLog);

    // Null values inside containers are left out (a property list cannot hold them).
    static std::string writeToString(const ValueMap& root);
    static std::string writeToString(const ValueVector& root);
    // Written to a temporary file beside path and renamed over it.
    static bool writeFile(const ValueMap& root, const std::string& path);
    static bool writeFile(const ValueVector& root, const std::string& path);
};

}  // namespace engine
