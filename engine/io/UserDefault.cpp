/*
 * Stores settings as text or raw bytes in one SQLite table, with the map unflushed_ in front of
 * it. A setter records its value in that map and in an open transaction; flush commits the
 * transaction and then empties the map, and reads look in the map first, so a failed write stays
 * visible and is retried. On opening, a damaged file has its indexes rebuilt or is set aside and
 * its readable rows are copied into a fresh store; when no file can be used, an in-memory database
 * takes its place. Once the store is built, mutex_ serializes use of the connection and its
 * statements.
 */
#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FilePath.h"

namespace engine {
namespace {

// Guards g_directory and g_instance; the contents of a store are under its own mutex_.
std::mutex g_instanceMutex;
std::string g_directory;
std::unique_ptr<UserDefault> g_instance;
std::function<void()> g_flushListener;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xFF is 11, SQLITE_CORRUPT. Busy, permission or disk-full errors give false, so they don't
// cause a file to be set aside.
bool isDamageCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Runs PRAGMA quick_check(1): the step's result, and its verdict ("ok" or the first problem).
int quickCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    verdict.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        if (text) verdict = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(st);
    // The verdict ends up inside a single log line, so its line breaks become spaces.
    for (char& ch : verdict) {
        if (ch == '\n') ch = ' ';
    }
    return rc;
}

// Whether a scan of entries from rowid `from` gets past its first step: false inside a
// damaged page.
bool scanStarts(sqlite3_stmt* scan, sqlite3_int64 from) {
    sqlite3_reset(scan);
    sqlite3_bind_int64(scan, 1, from);
    const int rc = sqlite3_step(scan);
    // SQLITE_DONE counts as a good start too: no rows are left from there on, and the caller's
    // next scan ends normally.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Every row of a damaged store's table that can still be read, in rowid order; true when
// the table read to its end without a damaged page. A damaged page ends a scan; the next
// scan starts at the first rowid past it that reads (found by doubling the jump, then
// halving back), so each page that is intact is read.
bool readableRows(sqlite3* db, std::map<std::string, std::string>& rows) {
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM entries WHERE rowid >= ?1 ORDER BY rowid", -1, &scan,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(scan);
        return false;
    }
    bool complete = true;
    constexpr sqlite3_int64 kLast = INT64_MAX;
    sqlite3_int64 from = INT64_MIN;
    for (;;) {
        sqlite3_reset(scan);
        sqlite3_bind_int64(scan, 1, from);
        sqlite3_int64 next = from;  // first rowid not read yet
        int rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(scan, 0);
            const unsigned char* key = sqlite3_column_text(scan, 1);
            const void* value = sqlite3_column_blob(scan, 2);
            const int size = sqlite3_column_bytes(scan, 2);
            // Rows without a key are skipped, and if damage makes a key show up twice, the row
            // with the higher rowid wins.
            if (key) rows[reinterpret_cast<const char*>(key)].assign(static_cast<const char*>(value ? value : ""),
                                                                     static_cast<size_t>(size));
            // Stops before rowid + 1 would overflow; rc stays SQLITE_ROW, which the test below
            // takes as a normal end.
            if (rowid == kLast) break;
            next = rowid + 1;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && next != kLast) {
            complete = false;
            // This store never writes rowids below 1: no jumping through the negative ones.
            next = std::max<sqlite3_int64>(next, 0);
            // `next` lies in a damaged page: find where reading works again.
            auto at = [next](int k) {
                const __int128 r = static_cast<__int128>(next) + (static_cast<__int128>(1) << k);
                return r > kLast ? kLast : static_cast<sqlite3_int64>(r);
            };
            int k = 0;
            // Say next is 100 and reading works again at 137. The probes 101, 102, 104, 108, 116
            // and 132 fail and 164 reads, so the halving starts with bad 132 and good 164, tries
            // 148, 140, 136, 138 and 137, and ends with good at 137.
            while (!scanStarts(scan, at(k))) {
                // Even the highest rowid cannot be reached, so there is nothing further to scan;
                // the rows gathered so far stay in the map.
                if (at(k) == kLast) {
                    sqlite3_finalize(scan);
                    return false;
                }
                ++k;
            }
            // When the first probe already reads, next itself is the last rowid known to fail.
            sqlite3_int64 bad = k == 0 ? next : at(k - 1), good = at(k);
            while (static_cast<__int128>(good) - bad > 1) {
                const auto mid = static_cast<sqlite3_int64>((static_cast<__int128>(bad) + good) / 2);
                if (scanStarts(scan, mid)) good = mid; else bad = mid;
            }
            // good is above next, so each round starts further on and the loop must end.
            from = good;
            continue;
        }
        break;
    }
    sqlite3_finalize(scan);
    return complete;
}

// The keys a damaged store's index still names, with their rows' rowids; false when the
// index could not be read to its end.
bool indexedKeys(sqlite3* db, std::vector<std::pair<std::string, sqlite3_int64>>& keys) {
    sqlite3_stmt* st = nullptr;
    // This is the index SQLite makes for the primary key. It holds both the key and the rowid, so
    // the query is answered without touching the table's damaged pages. Keys read before an error
    // stay in the list.
    int rc = sqlite3_prepare_v2(db, "SELECT key, rowid FROM entries INDEXED BY sqlite_autoindex_entries_1", -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (const unsigned char* key = sqlite3_column_text(st, 0))
                keys.emplace_back(reinterpret_cast<const char*>(key), sqlite3_column_int64(st, 1));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Reads one row by its rowid into rows; false when its page is damaged too.
bool readRow(sqlite3* db, sqlite3_int64 rowid, std::map<std::string, std::string>& rows) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries WHERE rowid = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(st, 0);
            const void* value = sqlite3_column_blob(st, 1);
            const int size = sqlite3_column_bytes(st, 1);
            if (key) {
                rows[reinterpret_cast<const char*>(key)].assign(static_cast<const char*>(value ? value : ""),
                                                                static_cast<size_t>(size));
                found = true;
            }
        }
    }
    sqlite3_finalize(st);
    return found;
}

// Blank input gives an empty string, which the number getters treat like a missing value.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The directory is read when getInstance creates the store, so set it before the first call.
void UserDefault::setDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_instance) ENGINE_LOG("UserDefault: directory set to %s while the store is open; used after the next reopen", dir.c_str());
    g_directory = dir;
}

// The store is opened on first use. The pointer is valid until destroyInstance, after which the
// next call opens a new store.
UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance.reset(new UserDefault(g_directory));
    return g_instance.get();
}

// Deleting the store commits what is still pending, by way of the destructor and close.
void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_instance.reset();
}

UserDefault::UserDefault(const std::string& dir) {
    if (dir.empty()) {
        ENGINE_LOG("UserDefault: no directory set; values are kept in memory only");
        openOrRecover(std::string());
        return;
    }
    openOrRecover(FilePath::join(dir, kFileName));
}

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(mutex_);
    close();
}

// Tries the file, then a fresh file in place of a damaged one, then memory. A failure that is not
// damage, such as a lock or a missing permission, leaves the file where it is. path_ is set only
// for a store on disk. The caller must not hold mutex_, since salvageFrom takes it.
void UserDefault::openOrRecover(const std::string& path) {
    std::string error;
    bool damaged = false;
    std::string aside, reason;
    if (!path.empty()) {
        if (open(path, error, damaged)) {
            path_ = path;
            return;
        }
        // A failed open can leave a connection and some statements behind; they must go before the
        // file is moved or replaced.
        close();
        if (damaged) {
            reason = error;
            if (!damagedCopy_.empty()) {
                // The file was changed by a failed repair; the copy taken before it is
                // the one to keep and to read from.
                aside = damagedCopy_;
                damagedCopy_.clear();
                removeWithJournals(path);
                ENGINE_LOG("UserDefault: %s is damaged (%s); kept it as %s", path.c_str(), reason.c_str(), aside.c_str());
            } else {
                aside = moveAside(path, reason);
            }
            error.clear();
            damaged = false;
            // With the damaged file out of the way, this creates an empty database under the usual
            // name.
            if (open(path, error, damaged)) {
                path_ = path;
                if (!aside.empty()) salvageFrom(aside, reason);
                return;
            }
            close();
        }
        ENGINE_LOG("UserDefault: cannot open %s (%s); values are kept in memory only", path.c_str(), error.c_str());
    }
    // A store that forgets at exit beats no store: the game keeps running.
    path_.clear();
    if (!open(":memory:", error, damaged)) {
        close();
        ENGINE_LOG("UserDefault: cannot open an in-memory store either (%s)", error.c_str());
    }
    // Rows are salvaged into the in-memory store as well. If even that did not open, commit fails
    // and they stay in unflushed_, where reads still find them.
    if (!aside.empty()) salvageFrom(aside, reason);
}

// On false the connection may still be open, and the caller has to call close. damaged separates a
// broken file, which may be replaced, from one that merely could not be used now.
bool UserDefault::open(const std::string& path, std::string& error, bool& damaged) {
    damaged = false;
    // SQLite's own locking is off for this connection, so its users must be serialized by mutex_.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // Reads rc by reference, so rc must hold the failing call's code when this runs. db_ can be
    // null if SQLite had no memory for a connection, hence the text made from the code alone.
    auto failed = [&](const char* step) {
        error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        damaged = isDamageCode(rc);
        return false;
    };
    if (rc != SQLITE_OK) return failed("open");
    sqlite3_extended_result_codes(db_, 1);
    // Another connection's lock is waited for up to two seconds before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);

    const bool onDisk = path != ":memory:";
    if (onDisk) {
        // journal_mode is the first statement that reads the file: garbage shows up here.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const bool wal = rc == SQLITE_ROW &&
                         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return failed("journal_mode");
        if (!wal) {
            error = "cannot switch to the WAL journal";
            return false;
        }
        // In WAL mode FULL syncs the journal at each commit, so a flush that returned true is
        // meant to survive a power cut.
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return failed("synchronous");
        }
        // A damaged page may sit anywhere; quick_check reads them all (the store is small).
        std::string verdict;
        rc = quickCheck(db_, verdict);
        if (rc != SQLITE_ROW) return failed("quick_check");
        if (verdict != "ok") {
            // A damaged index is rebuilt from its table, losing nothing; only when that is
            // not enough is the file given up and its rows salvaged. The rebuild writes into
            // the damaged file, so a copy as found is taken first (no copy, no rebuild).
            const std::string found = verdict;
            // Set before the copy is tried, so that both early returns below report damage.
            // Without a copy damagedCopy_ stays empty, and openOrRecover moves the original file
            // aside instead.
            error = "integrity check: " + found;
            damaged = true;
            const std::string copy = copyAside(path);
            if (copy.empty()) return false;
            rc = sqlite3_exec(db_, "REINDEX", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = quickCheck(db_, verdict);
            // A failed REINDEX leaves its error in rc, which is not SQLITE_ROW, so this test
            // covers both the rebuild and the second check.
            if (rc != SQLITE_ROW || verdict != "ok") {
                damagedCopy_ = copy;
                return false;
            }
            // The repaired file holds all that the copy does, so the copy is dropped and opening
            // goes on as usual.
            removeWithJournals(copy);
            error.clear();
            damaged = false;
            ENGINE_LOG("UserDefault: %s was damaged (%s); rebuilt its indexes and kept every row", path.c_str(),
                       found.c_str());
        }
    }
    // A TEXT primary key leaves the table with a separate integer rowid and an automatic index on
    // key. The salvage code relies on both: it scans by rowid and finds missed rows through the
    // index.
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("create table");
    // Prepared once and reused by each read and write. If one fails, those after it stay null,
    // which close can finalize without harm.
    if ((rc = sqlite3_prepare_v3(db_, "SELECT value FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &select_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                                 nullptr)) != SQLITE_OK) {
        return failed("prepare");
    }
    return true;
}

// Makes a last attempt to commit, then releases everything; a second call does nothing. Once the
// store is in use, mutex_ must be held.
void UserDefault::close() {
    if (!db_) return;
    // Autocommit is off while a transaction is open, so this also catches a transaction that has
    // no entry left in the map.
    if ((!unflushed_.empty() || !sqlite3_get_autocommit(db_)) && !commit()) {
        ENGINE_LOG("UserDefault: closing without %zu unsaved values", unflushed_.size());
    }
    unflushed_.clear();
    replay_ = false;
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

namespace {

// "<path>.corrupt-<timestamp>", numbered when taken.
std::string asideName(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".corrupt-" + stamp;
    // The stamp is only exact to the second, so a further copy within the same second gets "-2",
    // then "-3".
    for (int n = 2; fileExists(target); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    return target;
}

}  // namespace

// The empty suffix stands for the database itself. Files that don't exist are no problem, as the
// results of unlink are not looked at.
void UserDefault::removeWithJournals(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

std::string UserDefault::copyAside(const std::string& path) {
    const std::string target = asideName(path);
    std::error_code ec;
    // The database and its journal as they are now; nothing writes them while this runs.
    std::filesystem::copy_file(path, target, ec);
    // Committed pages may still be in the journal alone, so the copy needs it as well. The -shm
    // file is left out because SQLite rebuilds it from the journal.
    const std::string wal = path + "-wal";
    if (!ec && fileExists(wal) && std::filesystem::file_size(wal, ec) > 0 && !ec) {
        std::filesystem::copy_file(wal, target + "-wal", ec);
    }
    if (ec) {
        ENGINE_LOG("UserDefault: cannot copy the damaged %s aside (%s); it is not repaired in place", path.c_str(),
                   ec.message().c_str());
        // Removes a half-made copy. The empty result tells open not to start the rebuild.
        removeWithJournals(target);
        return std::string();
    }
    return target;
}

std::string UserDefault::moveAside(const std::string& path, const std::string& reason) {
    const std::string target = asideName(path);
    // The journal files belong to the damaged database: a fresh one must not replay them.
    bool moved = ::rename(path.c_str(), target.c_str()) == 0;
    // The side files get the new base name too, so SQLite still finds them beside the moved
    // database. One that cannot be renamed is deleted, to keep it away from the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (fileExists(side) && ::rename(side.c_str(), (target + suffix).c_str()) != 0) ::unlink(side.c_str());
    }
    if (moved) {
        ENGINE_LOG("UserDefault: %s is damaged (%s); moved it to %s", path.c_str(), reason.c_str(), target.c_str());
        return target;
    }
    ENGINE_LOG("UserDefault: %s is damaged (%s) and cannot be moved aside (%s); removing it and starting empty",
               path.c_str(), reason.c_str(), std::strerror(errno));
    ::unlink(path.c_str());
    return std::string();
}

// Collects rows from the damaged copy in two passes, by table scan and then by index, and sends
// them through unflushed_ and commit like ordinary writes. It takes mutex_ itself, so the caller
// must not hold it.
void UserDefault::salvageFrom(const std::string& damagedCopy, const std::string& reason) {
    std::map<std::string, std::string> rows;
    std::vector<std::pair<std::string, sqlite3_int64>> keys;
    bool tableRead = false, indexRead = false;
    size_t lost = 0;
    sqlite3* old = nullptr;
    // Read-only, and the journal files a reader makes are removed again: the damaged file
    // stays aside as it was found.
    std::vector<std::string> madeByReading;
    // Noted before the open, because opening a WAL database may create these files; those already
    // there belong to the copy and stay.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fileExists(damagedCopy + suffix)) madeByReading.push_back(damagedCopy + suffix);
    }
    if (sqlite3_open_v2(damagedCopy.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        tableRead = readableRows(old, rows);
        if (!tableRead) {
            // The scan may have jumped over intact pages next to damaged ones: the index
            // leads to each row it still names.
            indexRead = indexedKeys(old, keys);
            for (const auto& [key, rowid] : keys) {
                // For example, if the scan found 90 rows, the index names 100 keys and readRow
                // brings back 4 of the missing 10, lost ends at 6.
                if (rows.count(key) == 0 && !readRow(old, rowid, rows)) ++lost;
            }
        }
    }
    // The connection is closed before its side files are deleted.
    sqlite3_close(old);
    for (const std::string& side : madeByReading) ::unlink(side.c_str());

    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, value] : rows) unflushed_[key] = value;
    // The rows went straight into the map and not through store, so commit writes them only if
    // told to replay it.
    replay_ = true;
    const bool saved = commit();
    // Rows of damaged table pages are known from the index, as far as it can be read.
    const std::string lostText = tableRead ? "none" : indexRead ? std::to_string(lost) : "at least " + std::to_string(lost);
    if (rows.empty()) {
        ENGINE_LOG("UserDefault: nothing of %s could be read (%s); the store starts empty", damagedCopy.c_str(),
                   reason.c_str());
    } else {
        ENGINE_LOG("UserDefault: salvaged %zu rows of %s into a fresh store%s; %s lost", rows.size(),
                   damagedCopy.c_str(), saved ? "" : " (kept in memory until a flush succeeds)", lostText.c_str());
    }
}

// False means absent, deleted or unreadable, and then out is left alone. The caller must hold
// mutex_.
bool UserDefault::read(const std::string& key, std::string& out) {
    if (const auto it = unflushed_.find(key); it != unflushed_.end()) {
        // An entry without a value is a pending delete. It has to hide the row, which may still be
        // in the table if the delete statement failed.
        if (!it->second) return false;
        out = *it->second;
        return true;
    }
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(select_, 0);
        const int size = sqlite3_column_bytes(select_, 0);
        // Copied before the reset below, which ends the life of the blob pointer. The explicit
        // size keeps zero bytes inside the value.
        out.assign(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(size));
        found = true;
    } else if (rc != SQLITE_DONE) {
        ENGINE_LOG("UserDefault: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    // Without the reset the finished SELECT could stay active and hold its read lock on the
    // database.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

// The first write after a flush opens a transaction and later writes join it, so a flush commits
// them together. IMMEDIATE takes the write lock at once, so a busy database shows up here.
// failing_ mutes repeated log lines during a run of failures.
bool UserDefault::beginIfNeeded() {
    if (!sqlite3_get_autocommit(db_)) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!failing_) ENGINE_LOG("UserDefault: cannot start a transaction: %s", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// One write into the open transaction; false when it did not get there.
bool UserDefault::store(const std::string& key, const std::optional<std::string>& value) {
    // No value means delete. Deleting a key that isn't there also ends in SQLITE_DONE and counts
    // as success.
    sqlite3_stmt* st = value ? upsert_ : delete_;
    if (!st || !beginIfNeeded()) return false;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A zero-length blob must still be a blob, not NULL.
    if (value) sqlite3_bind_blob(st, 2, value->empty() ? "" : value->data(), static_cast<int>(value->size()),
                                 SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok && !failing_) {
        ENGINE_LOG("UserDefault: %s \"%s\" failed: %s; kept in memory", value ? "writing" : "deleting", key.c_str(),
                   sqlite3_errmsg(db_));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

void UserDefault::write(const std::string& key, const std::optional<std::string>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the database is tried, so no failure below can lose the value. A second
    // write to the same key replaces the first.
    unflushed_[key] = value;
    // A failed statement may have rolled back the whole transaction.
    if (!store(key, value)) {
        // If A and B were written and C's failure rolled the transaction back, all three are
        // missing from it. The next commit therefore replays the whole map, not just C.
        replay_ = true;
        failing_ = true;
    }
}

// Makes everything in unflushed_ durable, or keeps it all for another try. Needs mutex_ held.
bool UserDefault::commit() {
    if (!db_) return false;
    bool ok = beginIfNeeded();
    if (ok && replay_) {
        // Replaying is harmless for entries already in the transaction, since both the upsert and
        // the delete give the same row state when repeated.
        for (const auto& [key, value] : unflushed_) {
            if (!(ok = store(key, value))) break;
        }
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!failing_) ENGINE_LOG("UserDefault: flush failed: %s", sqlite3_errmsg(db_));
        ok = false;
    }
    if (!ok) {
        // Start clean; the values live on in unflushed_ and go into the next transaction.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        replay_ = true;
        if (!failing_) {
            ENGINE_LOG("UserDefault: %zu values are kept in memory until a flush succeeds", unflushed_.size());
        }
        failing_ = true;
        return false;
    }
    if (failing_) ENGINE_LOG("UserDefault: flush succeeded again; %zu kept values written", unflushed_.size());
    failing_ = false;
    replay_ = false;
    // Emptied only after COMMIT succeeded; until then the map is the one sure copy of these
    // values.
    unflushed_.clear();
    return true;
}

// Returns true without telling the listener when nothing is pending. The listener runs after
// mutex_ is released, so it may call back into the store without a deadlock. An in-memory store
// has an empty path_ and doesn't call it.
bool UserDefault::flush() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_) return false;
        if (unflushed_.empty() && sqlite3_get_autocommit(db_)) return true;
        if (!commit()) return false;
    }
    // Only a flush that wrote something tells the listener (the page copies the file out).
    if (g_flushListener && !path_.empty()) g_flushListener();
    return true;
}

// Replaces the earlier listener; an empty function turns the notice off.
void UserDefault::setFlushListener(std::function<void()> listener) { g_flushListener = std::move(listener); }

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string value;
    return read(key, value);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string value;
    return read(key, value) ? value : fallback;
}

// A missing key and a stored empty value both give an empty vector; hasKey tells them apart.
std::vector<uint8_t> UserDefault::getDataForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string value;
    if (!read(key, value)) return {};
    return std::vector<uint8_t>(value.begin(), value.end());
}

// Other spellings, such as "True" or "yes", give the fallback. Accepting 1 and 0 lets a value
// stored by setIntegerForKey be read as a bool.
bool UserDefault::getBoolForKey(const std::string& key, bool fallback) {
    std::string value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!read(key, value)) return fallback;
    }
    value = trimmed(value);
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return fallback;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) {
    std::string value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!read(key, value)) return fallback;
    }
    value = trimmed(value);
    if (value.empty()) return fallback;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(value.c_str(), &end, 10);
    // The whole text must be a number in the 32-bit range: "12abc" and "3.5" stop early, and
    // 3000000000 is too large, so each gives the fallback and not a cut or wrapped value.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

double UserDefault::getDoubleForKey(const std::string& key, double fallback) {
    std::string value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!read(key, value)) return fallback;
    }
    value = trimmed(value);
    if (value.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // Trailing text gives the fallback, while exponents are fine: "1e3" reads as 1000.
    return *end == '\0' ? v : fallback;
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) {
    return static_cast<float>(getDoubleForKey(key, fallback));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char buf[64];
    // Seventeen significant digits are enough to get the same double back: 0.1 is stored as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    setStringForKey(key, buf);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[64];
    // Nine digits do the same for a float: 0.1f is stored as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    setStringForKey(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { write(key, value); }

// The bytes are stored unchanged with their length, so zero bytes and empty data survive.
void UserDefault::setDataForKey(const std::string& key, const std::vector<uint8_t>& value) {
    write(key, std::string(value.begin(), value.end()));
}

void UserDefault::setDataForKey(const std::string& key, const void* bytes, size_t size) {
    write(key, std::string(static_cast<const char*>(bytes), size));
}

// The key reads as missing at once, but the row is gone from the file only after a successful
// flush.
void UserDefault::deleteValueForKey(const std::string& key) { write(key, std::nullopt); }

}  // namespace engine
