/*
 * Puts generated files under one root and keeps the record of what was produced. Both write
 * methods go through the same steps: make the folder, claim the name, then write, and a failure at
 * any step is printed, counted and returned as false.
 */
#include "art/OutputSet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace art {

OutputSet::OutputSet(std::string root) : root_(std::move(root)) {}

bool OutputSet::ensureFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(root_) / folder, ec);
    // Tests the error code and not the return value, because create_directories also returns false
    // when the folder already exists.
    if (ec) {
        std::fprintf(stderr, "cannot create %s/%s: %s\n", root_.c_str(), folder.c_str(), ec.message().c_str());
        ++failures_;
        return false;
    }
    return true;
}

bool OutputSet::record(const std::string& folder, const std::string& name) {
    // Keyed by bare name: after game/a.png, a later tileAnime/a.png is refused and stays out of
    // entries_. Repeating a name in the same folder is refused too.
    if (!names_.insert(name).second) {
        std::fprintf(stderr, "%s is written twice (second time into %s)\n", name.c_str(), folder.c_str());
        ++failures_;
        return false;
    }
    entries_.insert(folder + "/" + name);
    return true;
}

bool OutputSet::save(const Painter& p, const std::string& folder, const std::string& name) {
    // The claim comes before the write, so a duplicate cannot overwrite the first file.
    if (!ensureFolder(folder) || !record(folder, name)) return false;
    std::string path = (std::filesystem::path(root_) / folder / name).string();
    if (!p.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures_;
        return false;
    }
    return true;
}

bool OutputSet::writeFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (!ensureFolder(folder) || !record(folder, name)) return false;
    std::string path = (std::filesystem::path(root_) / folder / name).string();
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures_;
        return false;
    }
    return true;
}

bool OutputSet::writeList(const std::string& path) const {
    // Writes beside the target and renames, so a failed write leaves an existing list untouched.
    // The inner block closes the stream before the rename.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        for (const auto& e : entries_) out << e << '\n';
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace art
