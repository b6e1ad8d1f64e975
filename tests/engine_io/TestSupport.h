/*
 * Tests build paths with TempDir::file, put bytes there with writeFile and compare what readFile
 * returns, all in binary mode so the content stays exact. The folder lives as long as its TempDir
 * object, so code using those files has to finish before that object is destroyed. Folder creation
 * and compression throw on failure, while the file helpers raise nothing.
 */
#pragma once
// Shared helpers for the I/O tests: scratch folders, whole-file reads and writes, zlib.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace iotest {

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/tessra-io-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { removeTree(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Gives bare names, subfolders included, in whatever order readdir yields; a folder that
    // cannot be opened gives an empty list.
    std::vector<std::string> list() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(path_.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") names.push_back(n);
            }
            closedir(d);
        }
        return names;
    }

private:
    // Works depth first, because rmdir removes only an empty folder.
    static void removeTree(const std::string& path) {
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                const std::string child = path + "/" + n;
                struct stat st {};
                // lstat does not follow links, so a symlink to a folder is unlinked and its target
                // stays untouched.
                if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    removeTree(child);
                } else {
                    unlink(child.c_str());
                }
            }
            closedir(d);
        }
        rmdir(path.c_str());
    }
    std::string path_;
};

// A missing file gives an empty string, just like an empty one; use exists to tell them apart.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// windowBits 15 gives a zlib stream, 15 + 16 a gzip one.
inline std::string deflateBytes(const std::string& in, int windowBits) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // All input goes in with one Z_FINISH call, so any result but Z_STREAM_END means the stream is
    // incomplete.
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace iotest
