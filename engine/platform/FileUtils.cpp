/*
 * Resolves resource names to full paths, and reads and writes whole files. Reads go through
 * fullPathForFilename, which tries the search folders, then the resource root, then the writable
 * folder; a miss gives an empty string. Hits in the first two places are cached, and changing the
 * root or the folder list clears that cache. Writes take their full path as given, without any
 * search.
 */
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
FileUtils* g_instance = nullptr;

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    // The error_code form turns a missing or unreadable path into false instead of an exception; a
    // folder is false too.
    return fs::is_regular_file(p, ec);
}

bool hasParentSegment(const std::string& name) {
    // Compares whole segments, so "a/../b" is caught while "a..b.png" passes.
    for (const auto& part : fs::path(name))
        if (part == "..") return true;
    return false;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_instance) {
        g_instance = new FileUtils();
        g_instance->root_ = "Resources";
    }
    return g_instance;
}

void FileUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = dir;
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
    cache_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    // Absolute names bypass the segment check, the search folders and the cache.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (hasParentSegment(name)) {
        ENGINE_LOG("FileUtils: refusing resource name with '..': %s", name.c_str());
        return {};
    }
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::string found;
    for (const auto& sp : searchPaths_) {
        // With root "Resources" and folder "hd", "a.png" is tried as "Resources/hd/a.png" and,
        // after all folders fail, as "Resources/a.png". An absolute folder is used without the
        // root.
        fs::path base = (!sp.empty() && sp.front() == '/') ? fs::path(sp) : fs::path(root_) / sp;
        std::string candidate = (base / name).string();
        if (isRegularFile(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        std::string candidate = (fs::path(root_) / name).string();
        if (isRegularFile(candidate)) found = candidate;
    }
    if (found.empty() && !writable_.empty()) {
        // Files the game wrote itself (downloads, generated stages) are found too.
        std::string candidate = (fs::path(writable_) / name).string();
        if (isRegularFile(candidate)) return candidate;  // not cached: may change
    }
    // Misses are not stored, so a file that appears later is found. A stored hit is not checked
    // again: it stands until the cache is cleared, even if an earlier folder gains the same name.
    if (!found.empty()) cache_[name] = found;
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // An empty result can mean a missing file or an empty one; isFileExist tells them apart.
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s = getStringFromFile(name);
    return std::vector<uint8_t>(s.begin(), s.end());
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
    if (!writable_.empty() && writable_.back() != '/') writable_.push_back('/');
    createDirectory(writable_);
}

std::string FileUtils::getWritablePath() const {
    if (writable_.empty()) {
        const char* home = std::getenv("HOME");
        // Default used when no path was set: under HOME, or under /tmp when HOME is unset. The
        // cast lets this const getter store the choice, so later calls return the same folder.
        std::string dir = std::string(home ? home : "/tmp") + "/.local/share/tessra/";
        const_cast<FileUtils*>(this)->setWritablePath(dir);
    }
    return writable_;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::random_device rd;
    // The temporary file sits beside the target, which keeps the rename within one folder; the
    // random suffix keeps concurrent writers off each other's file.
    std::string tmp = fullPath + ".tmp-" + std::to_string(rd());
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            ENGINE_LOG("FileUtils: cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.good()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, fullPath, ec);
    if (ec) {
        // Logged before the removal, which overwrites ec.
        ENGINE_LOG("FileUtils: cannot replace %s: %s", fullPath.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& p) const {
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories returns false for a folder that already exists, so success is read from
    // ec instead.
    return !ec;
}

bool FileUtils::removeFile(const std::string& p) const {
    std::error_code ec;
    // False covers both a failure and a file that was not there.
    return fs::remove(p, ec);
}

}  // namespace engine
