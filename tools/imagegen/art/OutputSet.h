#pragma once

#include <set>
#include <string>

#include "art/Painter.h"

namespace art {

// Where a generator writes: a resource root with one subfolder per search folder.
// Remembers every "<folder>/<file>" it wrote so the build can list what ships, and refuses a
// file name that was already written to another folder (names are found by bare name).
class OutputSet {
public:
    explicit OutputSet(std::string root);

    // Writes the picture as root/folder/name; false (and a message) on failure.
    bool save(const Painter& p, const std::string& folder, const std::string& name);
    // Writes a text or binary file as root/folder/name.
    bool writeFile(const std::string& folder, const std::string& name, const std::string& bytes);
    // Records a file written by other means.
    bool record(const std::string& folder, const std::string& name);

    // Writes the sorted "<folder>/<file>" list, one per line.
    bool writeList(const std::string& path) const;
    int failures() const { return failures_; }
    size_t count() const { return entries_.size(); }
    const std::string& root() const { return root_; }

private:
    bool ensureFolder(const std::string& folder);

    std::string root_;
    std::set<std::string> entries_;
    std::set<std::string> names_;
    int failures_ = 0;
};

}  // namespace art
