/*
 * Splits and joins paths as plain text at '/', without asking the file system. directoryOf keeps
 * the slash, so "maps/a.tmx" splits into "maps/" and "a.tmx" and joins back unchanged.
 */
#include "engine/io/FilePath.h"

namespace engine {

std::string FilePath::directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FilePath::fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FilePath::join(const std::string& dir, const std::string& name) {
    // A slash after an empty dir would make the name absolute.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool FilePath::isContainedRelative(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be noticed: for "a/" start reaches 2, the size, and the empty
    // last component is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
