#pragma once
// Writes the generated files under the resource root, one search folder per
// subfolder, and keeps the list of everything written for the manifest. A file whose
// content did not change is left untouched so its time stamp stays.
#include <filesystem>
#include <string>
#include <vector>

namespace stagedata {

class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);

    bool write(const std::string& folder, const std::string& name, const std::string& bytes);
    bool copy(const std::string& folder, const std::string& name, const std::filesystem::path& source);
    // Writes "<folder>/<file>" per line for every file written so far.
    bool writeManifest(const std::string& name);

    const std::vector<std::string>& files() const { return files_; }
    int failures() const { return failures_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> files_;
    int failures_ = 0;
};

}  // namespace stagedata
