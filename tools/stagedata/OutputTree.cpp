/*
 * Saves generated bytes below a root folder and remembers the relative name of each save that
 * succeeded. copy() loads its source into memory and passes it to write(), and writeManifest()
 * does the same with the joined list, so all three share the unchanged-content test and the
 * rename. A failure is printed to stderr, counted and returned as false, and the name stays out of
 * the list. The manifest has to be written last, since it holds just what was written before it.
 */
#include "stagedata/OutputTree.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace stagedata {

namespace {

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

OutputTree::OutputTree(std::filesystem::path root) : root_(std::move(root)) {}

bool OutputTree::write(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::filesystem::path dir = folder.empty() ? root_ : root_ / folder;
    const std::filesystem::path path = dir / name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string old;
    // A missing or unreadable old file counts as changed. An unchanged file skips the writing but
    // is still listed below.
    if (!(readFile(path, old) && old == bytes)) {
        // Write beside and rename, so a reader never sees half a file.
        const std::filesystem::path tmp = path.string() + ".tmp";
        {
            // The inner block ends the stream's life, which closes the file before it is renamed.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "stagedata: cannot write %s\n", tmp.string().c_str());
                ++failures_;
                return false;
            }
        }
        std::filesystem::rename(tmp, path, ec);
        if (ec) {
            std::fprintf(stderr, "stagedata: cannot write %s: %s\n", path.string().c_str(), ec.message().c_str());
            ++failures_;
            return false;
        }
    }
    files_.push_back(folder.empty() ? name : folder + "/" + name);
    return true;
}

bool OutputTree::copy(const std::string& folder, const std::string& name, const std::filesystem::path& source) {
    std::string bytes;
    if (!readFile(source, bytes)) {
        std::fprintf(stderr, "stagedata: cannot read %s\n", source.string().c_str());
        ++failures_;
        return false;
    }
    return write(folder, name, bytes);
}

bool OutputTree::writeManifest(const std::string& name) {
    std::ostringstream out;
    for (const auto& f : files_) out << f << '\n';
    // write() appends to files_ when it succeeds, so the list is saved here and put back
    // afterwards.
    const std::vector<std::string> keep = files_;
    const bool ok = write("", name, out.str());
    files_ = keep;  // the manifest does not list itself
    return ok;
}

}  // namespace stagedata
