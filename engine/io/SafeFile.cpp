/*
 * Loads whole files into memory under a byte cap and replaces files by way of a synced temporary,
 * using plain POSIX calls. A failed read or write closes its descriptor, removes the temporary it
 * made, puts the reason in error and returns false. A write runs in a fixed order, from
 * temporaryNameFor through write, fsync and rename to syncDirectoryOf, so a failure before the
 * rename leaves the old file untouched.
 */
#include "engine/io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/io/FilePath.h"

namespace engine {

bool SafeFile::readAll(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open (") + std::strerror(errno) + ")";
        return false;
    }
    // fstat looks at the descriptor already open, so the type and size checks hold for the very
    // file that is read, even if path is renamed meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        error = "file is " + std::to_string(st.st_size) + " bytes, more than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("read failed (") + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The file may grow between fstat and read: the cap still holds.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            error = "file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
            out.clear();
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string SafeFile::temporaryNameFor(const std::string& path, const char* tag) {
    // One generator per thread, seeded once, so concurrent writers need no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    return path + "." + tag + "-" + suffix;
}

void SafeFile::syncDirectoryOf(const std::string& path) {
    std::string dir = FilePath::directoryOf(path);
    if (dir.empty()) dir = ".";
    // An fsync of the file does not cover its directory entry, so the folder is opened and synced
    // by itself. This is best effort: a folder that cannot be opened is skipped without an error.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SafeFile::writeAtomically(const std::string& path, const std::string& data, std::string& error) {
    const std::string tmp = temporaryNameFor(path, "tmp");
    // O_EXCL makes the call fail if the name already exists, so another writer's temporary is
    // never overwritten.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp + " (" + std::strerror(errno) + ")";
        return false;
    }
    // write may take fewer bytes than asked, so done advances by what was accepted and the loop
    // sends the rest.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("write failed (") + std::strerror(errno) + ")";
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave path naming an empty
    // or partial file.
    if (::fsync(fd) != 0) {
        error = std::string("fsync failed (") + std::strerror(errno) + ")";
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::string("rename failed (") + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

}  // namespace engine
