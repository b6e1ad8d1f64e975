#pragma once
// Lexical path helpers for data files that name other files (maps naming tilesets, ...).
#include <string>

namespace engine {

class FilePath {
public:
    // Folder part of a path including the trailing '/', or "" for a bare name.
    static std::string directoryOf(const std::string& path);
    // Last component of a path.
    static std::string fileNameOf(const std::string& path);
    // dir + name, inserting a '/' when dir does not end in one.
    static std::string join(const std::string& dir, const std::string& name);
    // True for a plain file name or a relative path that cannot leave its folder:
    // not empty, not absolute, no "..", no backslashes, no drive letters, no empty components.
    static bool isContainedRelative(const std::string& path);
};

}  // namespace engine
