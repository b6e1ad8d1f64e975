#pragma once
// File access: bare resource names resolve through the search folders in order
// (the earlier folder wins) under the resource root; plus the writable directory.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    // Folders relative to the resource root (or absolute), replacing the list.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of a resource, or "" when no folder has it. Absolute paths are
    // taken as they are. Names with ".." segments are refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    void setWritablePath(const std::string& dir);
    // Always ends with '/'; created on demand.
    std::string getWritablePath() const;
    // Writes through a temporary file and a rename, so readers never see half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    void purgeCachedEntries() { cache_.clear(); }

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace engine
