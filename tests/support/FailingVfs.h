/*
 * Wraps SQLite's default file system so that a test can switch disk writes to failing and back.
 * Installing copies the default's function table, replaces its open function and registers the
 * copy as the new default. Each file opened through it gets a small record in front of the real
 * file's own data, and its method table passes calls on to that real file. Only the write method
 * looks at the shared full flag, and it counts what it refuses. Reads, locks and syncs keep
 * working while writes fail.
 */
#pragma once
// A SQLite file system over the default one whose writes can be made to fail as on a full
// disk, so tests can see what the store does when a commit cannot reach the disk.
#include <sqlite3.h>

#include <atomic>

namespace testsupport {

class FailingVfs {
public:
    // Makes the wrapper the default file system (once per process); connections opened
    // after this use it.
    static void install() {
        // The static's initializer runs once, so repeated calls do not register the wrapper again.
        static const bool registered = [] {
            // Must be looked up before the registration below. Afterwards the default would be the
            // wrapper itself, and open would call itself without end.
            real() = sqlite3_vfs_find(nullptr);
            sqlite3_vfs& v = vfs();
            // The copy keeps the default's other functions, such as deleting and checking files,
            // so only open needs replacing. The list link belongs to SQLite and is cleared before
            // registering.
            v = *real();
            v.pNext = nullptr;
            v.zName = "failing";
            // SQLite allocates this many bytes per file, so it must cover the record and the real
            // file behind it.
            v.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
            v.xOpen = &open;
            return sqlite3_vfs_register(&v, 1) == SQLITE_OK;
        }();
        (void)registered;
    }
    // While full, every write to any file fails with SQLITE_FULL.
    static void setFull(bool full) { full_() = full; }
    static int failedWrites() { return failed_(); }

private:
    // base must stay the first member, because SQLite hands the record around as a plain
    // sqlite3_file pointer.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };

    static sqlite3_vfs*& real() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static sqlite3_vfs& vfs() {
        static sqlite3_vfs v{};
        return v;
    }
    // Atomic, so a test may switch it while another thread is writing.
    static std::atomic<bool>& full_() {
        static std::atomic<bool> f{false};
        return f;
    }
    static std::atomic<int>& failed_() {
        static std::atomic<int> n{0};
        return n;
    }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        // The real file starts right after the record, in the extra room reserved by szOsFile.
        f->inner = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = real()->xOpen(real(), name, f->inner, flags, outFlags);
        // SQLite calls xClose after a failed open if pMethods is set, so a null left by the real
        // open has to be passed on.
        f->base.pMethods = f->inner->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        // Static because open files keep pointing at this table.
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            // Version 3 tells SQLite that the shared memory and fetch entries are present too.
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
            io.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                return inner(f)->pMethods->xRead(inner(f), buf, n, off);
            };
            io.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
                // Refused before the real file is touched, so its contents stay as they were.
                if (full_()) {
                    ++failed_();
                    return SQLITE_FULL;
                }
                return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return inner(f)->pMethods->xTruncate(inner(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return inner(f)->pMethods->xFileSize(inner(f), size);
            };
            io.xLock = [](sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); };
            io.xUnlock = [](sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return inner(f)->pMethods->xFileControl(inner(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
                return inner(f)->pMethods->xFetch(inner(f), off, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
                return inner(f)->pMethods->xUnfetch(inner(f), off, p);
            };
            return io;
        }();
        return m;
    }
};

}  // namespace testsupport
