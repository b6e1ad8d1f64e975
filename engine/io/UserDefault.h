#pragma once
// The persistent key-value store: one SQLite database in the writable folder, one
// connection, WAL journal, synchronous=FULL.
//
// Durability: writes collect in one open transaction that flush() commits, so flush()
// makes every earlier write durable and a process killed at any moment loses nothing that
// was flushed (unflushed writes of that moment are rolled back as a whole). Destroying the
// store also commits. Writes are also kept in memory until a commit holds them: when a
// commit fails (disk full, I/O error) SQLite rolls the transaction back, yet reads still
// see every write, flush() reports the failure, and the next flush writes them all again.
//
// A damaged database is salvaged: its indexes are rebuilt; if that is not enough it is
// renamed "<file>.corrupt-<timestamp>" and every row that can still be read is copied into
// a fresh store. Only a file with nothing readable gives an empty store.
//
// Values are kept as bytes: strings as their bytes, integers and reals as decimal text,
// booleans as "true" / "false", so every getter reads what any setter wrote where that
// makes sense. A missing or unreadable value reads as the caller's default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";

    // Folder of the store file; set once at start-up, before the first getInstance().
    static void setDirectory(const std::string& dir);
    static UserDefault* getInstance();
    // Commits and closes the store; the next getInstance() opens it again.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool fallback = false);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    double getDoubleForKey(const std::string& key, double fallback = 0.0);
    float getFloatForKey(const std::string& key, float fallback = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    std::vector<uint8_t> getDataForKey(const std::string& key);  // empty when missing
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setDataForKey(const std::string& key, const std::vector<uint8_t>& value);
    void setDataForKey(const std::string& key, const void* bytes, size_t size);
    void deleteValueForKey(const std::string& key);

    // Commits every earlier write to disk. False (with a log line) if the commit failed.
    bool flush();
    // Called after every successful flush that committed writes: where the file system
    // itself is not durable (the browser's), this copies the store to lasting storage.
    static void setFlushListener(std::function<void()> listener);

    // Path of the database, or "" when the store runs in memory (no folder set, or the
    // folder cannot hold a database).
    const std::string& getFilePath() const { return path_; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(const std::string& dir);
    bool open(const std::string& path, std::string& error, bool& damaged);
    void close();
    void openOrRecover(const std::string& path);
    std::string moveAside(const std::string& path, const std::string& reason);
    std::string copyAside(const std::string& path);
    static void removeWithJournals(const std::string& path);
    void salvageFrom(const std::string& damagedCopy, const std::string& reason);
    bool read(const std::string& key, std::string& out);
    void write(const std::string& key, const std::optional<std::string>& value);
    bool store(const std::string& key, const std::optional<std::string>& value);
    bool commit();
    bool beginIfNeeded();

    std::mutex mutex_;
    // Every write since the last commit that reached the disk (nullopt: deleted). Reads
    // look here first; after a failed commit these are written again at the next flush.
    std::map<std::string, std::optional<std::string>> unflushed_;
    // The open transaction may lack some of unflushed_ (a commit or a write failed).
    bool replay_ = false;
    // The damaged file as found, copied before a repair that did not succeed.
    std::string damagedCopy_;
    // Inside a run of failed commits: logged once when it starts and once when it ends.
    bool failing_ = false;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace engine
