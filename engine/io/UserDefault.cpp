#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/io/FilePath.h"

namespace engine {
namespace {

std::mutex g_instanceMutex;
std::string g_directory;
std::unique_ptr<UserDefault> g_instance;
std::function<void()> g_flushListener;

bool isDamageCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void UserDefault::setDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_instance) ENGINE_LOG("UserDefault: directory set to %s while the store is open; used after the next reopen", dir.c_str());
    g_directory = dir;
}

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance.reset(new UserDefault(g_directory));
    return g_instance.get();
}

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

void UserDefault::openOrRecover(const std::string& path) {
    std::string error;
    bool damaged = false;
    if (!path.empty()) {
        if (open(path, error, damaged)) {
            path_ = path;
            return;
        }
        close();
        if (damaged) {
            moveAside(path, error);
            error.clear();
            damaged = false;
            if (open(path, error, damaged)) {
                path_ = path;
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
}

bool UserDefault::open(const std::string& path, std::string& error, bool& damaged) {
    damaged = false;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto failed = [&](const char* step) {
        error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        damaged = isDamageCode(rc);
        return false;
    };
    if (rc != SQLITE_OK) return failed("open");
    sqlite3_extended_result_codes(db_, 1);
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
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return failed("synchronous");
        }
        // A damaged page may sit anywhere; quick_check reads them all (the store is small).
        st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        std::string verdict;
        if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return failed("quick_check");
        if (verdict != "ok") {
            for (char& ch : verdict) {
                if (ch == '\n') ch = ' ';
            }
            error = "integrity check: " + verdict;
            damaged = true;
            return false;
        }
    }
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("create table");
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

void UserDefault::close() {
    if (!db_) return;
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) ENGINE_LOG("UserDefault: commit on close failed: %s", sqlite3_errmsg(db_));
    }
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void UserDefault::moveAside(const std::string& path, const std::string& reason) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".corrupt-" + stamp;
    for (int n = 2; fileExists(target); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    // The journal files belong to the damaged database: a fresh one must not replay them.
    bool moved = ::rename(path.c_str(), target.c_str()) == 0;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (fileExists(side) && ::rename(side.c_str(), (target + suffix).c_str()) != 0) ::unlink(side.c_str());
    }
    if (moved) {
        ENGINE_LOG("UserDefault: %s is damaged (%s); moved it to %s and started a fresh store", path.c_str(),
                   reason.c_str(), target.c_str());
    } else {
        ENGINE_LOG("UserDefault: %s is damaged (%s) and cannot be moved aside (%s); removing it", path.c_str(),
                   reason.c_str(), std::strerror(errno));
        ::unlink(path.c_str());
    }
}

bool UserDefault::read(const std::string& key, std::string& out) {
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(select_, 0);
        const int size = sqlite3_column_bytes(select_, 0);
        out.assign(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(size));
        found = true;
    } else if (rc != SQLITE_DONE) {
        ENGINE_LOG("UserDefault: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

bool UserDefault::beginIfNeeded() {
    if (!sqlite3_get_autocommit(db_)) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ENGINE_LOG("UserDefault: cannot start a transaction: %s", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

void UserDefault::write(const std::string& key, const void* bytes, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!upsert_ || !beginIfNeeded()) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A zero-length blob must still be a blob, not NULL.
    sqlite3_bind_blob(upsert_, 2, size ? bytes : "", static_cast<int>(size), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        ENGINE_LOG("UserDefault: writing \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

bool UserDefault::flush() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!db_ || sqlite3_get_autocommit(db_)) return db_ != nullptr;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            ENGINE_LOG("UserDefault: flush failed: %s", sqlite3_errmsg(db_));
            return false;
        }
    }
    if (g_flushListener && !path_.empty()) g_flushListener();
    return true;
}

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

std::vector<uint8_t> UserDefault::getDataForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string value;
    if (!read(key, value)) return {};
    return std::vector<uint8_t>(value.begin(), value.end());
}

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
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(value.c_str(), &end, 10);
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
    std::snprintf(buf, sizeof buf, "%.17g", value);
    setStringForKey(key, buf);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    setStringForKey(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, value.data(), value.size());
}

void UserDefault::setDataForKey(const std::string& key, const std::vector<uint8_t>& value) {
    write(key, value.data(), value.size());
}

void UserDefault::setDataForKey(const std::string& key, const void* bytes, size_t size) { write(key, bytes, size); }

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!delete_ || !beginIfNeeded()) return;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(delete_) != SQLITE_DONE) {
        ENGINE_LOG("UserDefault: deleting \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
}

}  // namespace engine
