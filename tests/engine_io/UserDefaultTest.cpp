// The persistent store: typed values, restarts, a process killed after flush or at random
// moments, a full disk, and damaged database files salvaged or moved aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "support/FailingVfs.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

using engine::Log;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setDirectory(dir.path()); }
    void TearDown() override { UserDefault::destroyInstance(); }
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::vector<std::string> corruptCopies() const {
        std::vector<std::string> found;
        for (const auto& n : dir.list()) {
            if (n.find(".corrupt-") != std::string::npos) found.push_back(n);
        }
        return found;
    }
    iotest::TempDir dir;
};

// Straight SQLite on the store's file, past the store's own checks.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawDatabase() { sqlite3_close(db_); }
    // The rows of a query, each row's columns joined by '|'; "error: ..." when it fails.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(row);
        }
        if (rc != SQLITE_DONE) out.push_back(std::string("error: ") + sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return out;
    }
    std::string integrity() {
        const auto r = rows("PRAGMA integrity_check");
        return r.size() == 1 ? r[0] : "several problems";
    }

private:
    sqlite3* db_ = nullptr;
};

int logLines(const std::string& needle) {
    const std::string log = Log::captured();
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getFilePath(), dir.file("UserDefault.sqlite"));
    const std::vector<uint8_t> bytes{0, 1, 2, 0xFF, 0, 'x'};
    ud->setDataForKey("blob", bytes);
    ud->setDataForKey("emptyBlob", std::vector<uint8_t>{});
    ud->setStringForKey("init_json", "{\"a\":\"日本語\"}");
    ud->setBoolForKey("local_save", true);
    ud->setIntegerForKey("starEasy_1", -8);
    ud->setDoubleForKey("ratio", 0.1);
    ud->setStringForKey("x'); DROP TABLE entries; --", "still a key");
    ud->setIntegerForKey("gone", 5);
    ud->deleteValueForKey("gone");
    ASSERT_TRUE(ud->flush());
    ud->setStringForKey("unflushed", "kept by a clean close");

    ud = reopen();
    EXPECT_EQ(ud->getDataForKey("blob"), bytes);
    EXPECT_TRUE(ud->hasKey("emptyBlob"));
    EXPECT_TRUE(ud->getDataForKey("emptyBlob").empty());
    EXPECT_EQ(ud->getStringForKey("init_json"), "{\"a\":\"日本語\"}");
    EXPECT_TRUE(ud->getBoolForKey("local_save", false));
    EXPECT_EQ(ud->getIntegerForKey("starEasy_1", 1), -8);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("ratio"), 0.1);
    EXPECT_EQ(ud->getStringForKey("x'); DROP TABLE entries; --"), "still a key");
    EXPECT_EQ(ud->getStringForKey("unflushed"), "kept by a clean close");
    EXPECT_FALSE(ud->hasKey("gone"));
    EXPECT_EQ(ud->getIntegerForKey("gone", 77), 77);
}

TEST_F(UserDefaultTest, MissingOrUnreadableValuesGiveTheDefault) {
    auto* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getDataForKey("none").empty());
    EXPECT_EQ(ud->getStringForKey("none", "fallback"), "fallback");
    EXPECT_TRUE(ud->getBoolForKey("none", true));
    EXPECT_EQ(ud->getIntegerForKey("none", 3), 3);

    ud->setStringForKey("text", "abc");
    ud->setStringForKey("big", "99999999999");
    ud->setStringForKey("padded", " 12 ");
    EXPECT_EQ(ud->getIntegerForKey("text", 4), 4);
    EXPECT_EQ(ud->getIntegerForKey("big", 4), 4);
    EXPECT_EQ(ud->getIntegerForKey("padded", 4), 12);
    EXPECT_FALSE(ud->getBoolForKey("text", false));
    EXPECT_EQ(ud->getDoubleForKey("text", 1.5), 1.5);
    // Every value is bytes underneath: numbers read back as their text.
    ud->setIntegerForKey("n", 42);
    EXPECT_EQ(ud->getStringForKey("n"), "42");
    const std::string raw = "7";
    ud->setDataForKey("d", raw.data(), raw.size());
    EXPECT_EQ(ud->getIntegerForKey("d"), 7);
}

TEST_F(UserDefaultTest, KillAfterFlushLosesNothingFlushed) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto* ud = UserDefault::getInstance();
            const std::string filler(512, 'f');
            for (int i = 1;; ++i) {
                ud->setIntegerForKey("counter", i);
                ud->setStringForKey("filler_" + std::to_string(i % 200), filler);
                if (i % 3 == 0) {
                    if (!ud->flush()) _exit(3);
                    if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
                }
            }
        }
        close(fds[1]);
        int lastFlushed = 0, value = 0, reports = 0;
        while (reports < 20 + round * 7 && read(fds[0], &value, sizeof value) == sizeof value) {
            lastFlushed = value;
            ++reports;
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(fds[0], &value, sizeof value) == sizeof value) lastFlushed = value;
        close(fds[0]);
        ASSERT_GT(lastFlushed, 0);

        Log::clearCaptured();
        auto* ud = reopen();
        EXPECT_EQ(ud->getFilePath(), dir.file("UserDefault.sqlite"));
        EXPECT_GE(ud->getIntegerForKey("counter", 0), lastFlushed);
        EXPECT_TRUE(corruptCopies().empty());
        EXPECT_EQ(Log::captured().find("damaged"), std::string::npos) << Log::captured();
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    // A real store with enough pages that cutting it leaves the schema pointing past the end.
    {
        auto* ud = UserDefault::getInstance();
        for (int i = 0; i < 400; ++i) ud->setStringForKey("key_" + std::to_string(i), std::string(200, 'v'));
        ud->flush();
        UserDefault::destroyInstance();
    }
    const std::string path = dir.file("UserDefault.sqlite");
    const std::string good = iotest::readFile(path);
    ASSERT_GT(good.size(), 16384u);

    std::string scrambled = good;
    for (size_t i = 4096; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(i * 31);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(5000, '\x5A')},
        {"truncated", good.substr(0, good.size() / 2 + 100)},
        {"scrambled pages", scrambled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& n : corruptCopies()) unlink(dir.file(n).c_str());
        iotest::writeFile(path, c.bytes);
        Log::clearCaptured();
        auto* ud = reopen();
        EXPECT_EQ(ud->getFilePath(), path);
        const std::string log = Log::captured();
        EXPECT_NE(log.find("UserDefault: " + path + " is damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("could be read"), std::string::npos) << log;
        EXPECT_NE(log.find("the store starts empty"), std::string::npos) << log;
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].rfind("UserDefault.sqlite.corrupt-", 0), 0u);
        EXPECT_EQ(iotest::readFile(dir.file(copies[0])), c.bytes);

        EXPECT_FALSE(ud->hasKey("key_1"));
        ud->setStringForKey("after", "fresh");
        ASSERT_TRUE(ud->flush());
        ud = reopen();
        EXPECT_EQ(ud->getStringForKey("after"), "fresh");
        EXPECT_EQ(corruptCopies().size(), 1u);  // the fresh store is not moved again
    }
}

// A commit that cannot reach the disk rolls SQLite's transaction back; the writes must live
// on in the session, the failure must be reported, and the next good flush writes them.
TEST_F(UserDefaultTest, FullDiskKeepsEveryWriteUntilAFlushSucceeds) {
    testsupport::FailingVfs::install();
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("starEasy_1", 2);
    ud->setIntegerForKey("gone", 1);
    ASSERT_TRUE(ud->flush());

    testsupport::FailingVfs::setFull(true);
    Log::clearCaptured();
    ud->setIntegerForKey("starEasy_1", 8);
    ud->setIntegerForKey("starEasy_2", 4);
    EXPECT_FALSE(ud->flush()) << "a flush that wrote nothing must say so";
    EXPECT_GT(testsupport::FailingVfs::failedWrites(), 0);
    // Later writes of the same episode, and a second failed flush.
    ud->deleteValueForKey("gone");
    ud->setStringForKey("releaseEasy_4", "1");
    EXPECT_FALSE(ud->flush());
    const struct {
        const char* key;
        const char* value;  // nullptr: absent
    } expected[] = {{"starEasy_1", "8"}, {"starEasy_2", "4"}, {"releaseEasy_4", "1"}, {"gone", nullptr}};
    auto check = [&](UserDefault* store) {
        for (const auto& e : expected) {
            SCOPED_TRACE(e.key);
            EXPECT_EQ(store->hasKey(e.key), e.value != nullptr);
            if (e.value) {
                EXPECT_EQ(store->getStringForKey(e.key), e.value);
            }
        }
    };
    check(ud);
    EXPECT_EQ(logLines("UserDefault: flush failed"), 1) << "one line per failure episode\n" << Log::captured();

    testsupport::FailingVfs::setFull(false);
    EXPECT_TRUE(ud->flush());
    check(ud);
    EXPECT_EQ(logLines("flush succeeded again"), 1) << Log::captured();
    // Durable now: a crash here would lose nothing; the reopened file holds every value.
    UserDefault::destroyInstance();
    RawDatabase raw(dir.file("UserDefault.sqlite"));
    EXPECT_EQ(raw.rows("SELECT key, value FROM entries ORDER BY key"),
              (std::vector<std::string>{"releaseEasy_4|1", "starEasy_1|8", "starEasy_2|4"}));
}

// A store of 600 entries with one page damaged: a damaged index is rebuilt and nothing is
// lost; a damaged table page costs only the rows on that page, the rest is copied into a
// fresh store, and the damaged file is kept aside.
TEST_F(UserDefaultTest, DamagedStoresAreSalvaged) {
    constexpr int kRows = 600;
    auto key = [](int i) { return "starEasy_" + std::to_string(i); };
    auto value = [](int i) { return std::to_string(i) + std::string(150, 'v'); };
    {
        auto* ud = UserDefault::getInstance();
        for (int i = 0; i < kRows; ++i) ud->setStringForKey(key(i), value(i));
        ASSERT_TRUE(ud->flush());
        UserDefault::destroyInstance();  // the last close folds the journal into the file
    }
    const std::string path = dir.file("UserDefault.sqlite");
    const std::string good = iotest::readFile(path);
    // Leaf pages of the table and of its key index, with their row counts.
    std::vector<std::pair<int, int>> tableLeaves, indexLeaves;
    int pageSize = 0;
    {
        RawDatabase raw(path);
        pageSize = std::stoi(raw.rows("PRAGMA page_size").at(0));
        for (const std::string& row : raw.rows("SELECT name, pageno, ncell FROM dbstat WHERE pagetype = 'leaf'")) {
            const size_t a = row.find('|'), b = row.rfind('|');
            ASSERT_NE(a, b) << row;
            const std::pair<int, int> page{std::stoi(row.substr(a + 1, b - a - 1)), std::stoi(row.substr(b + 1))};
            if (row.rfind("entries|", 0) == 0) tableLeaves.push_back(page);
            if (row.rfind("sqlite_autoindex_entries_1|", 0) == 0) indexLeaves.push_back(page);
        }
    }
    ASSERT_GE(tableLeaves.size(), 8u);
    ASSERT_GE(indexLeaves.size(), 2u);
    // Whole pages overwritten with garbage.
    auto damaged = [&](std::vector<std::pair<int, int>> pages) {
        std::string bytes = good;
        for (const auto& [page, cells] : pages) {
            for (int i = 0; i < pageSize; ++i) bytes[static_cast<size_t>(page - 1) * pageSize + i] = static_cast<char>(i * 37 + 11);
        }
        return bytes;
    };
    // Two cell pointers of a leaf sent out of the page.
    std::string badPointers = good;
    badPointers.replace(static_cast<size_t>(indexLeaves[1].first - 1) * pageSize + 8 + 20, 4, "\xff\xff\x00\x01", 4);
    const auto& t = tableLeaves;
    const struct {
        const char* name;
        std::string bytes;
        int lost;
        bool movedAside;
        std::string logPart;
    } cases[] = {
        {"index leaf cell pointers", badPointers, 0, false, "rebuilt its indexes and kept every row"},
        {"index leaf garbage", damaged({indexLeaves[1]}), 0, true, "; none lost"},
        {"table leaf", damaged({t[3]}), t[3].second, true, "; " + std::to_string(t[3].second) + " lost"},
        {"two table leaves apart", damaged({t[1], t[6]}), t[1].second + t[6].second, true, " lost"},
        {"first and last table leaves", damaged({t.front(), t.back()}), t.front().second + t.back().second, true,
         "; " + std::to_string(t.front().second + t.back().second) + " lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& n : corruptCopies()) unlink(dir.file(n).c_str());
        iotest::writeFile(path, c.bytes);
        Log::clearCaptured();
        auto* ud = reopen();
        EXPECT_EQ(ud->getFilePath(), path);
        auto readable = [&](UserDefault* store) {
            int n = 0;
            for (int i = 0; i < kRows; ++i) {
                if (!store->hasKey(key(i))) continue;
                ++n;
                EXPECT_EQ(store->getStringForKey(key(i)), value(i));
            }
            return n;
        };
        EXPECT_EQ(readable(ud), kRows - c.lost);
        EXPECT_NE(Log::captured().find(c.logPart), std::string::npos) << Log::captured();
        const auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            EXPECT_EQ(iotest::readFile(dir.file(copies[0])), c.bytes) << "the damaged file is kept as found";
            const std::string counts =
                "salvaged " + std::to_string(kRows - c.lost) + " rows of " + dir.file(copies[0]) + " into a fresh store";
            EXPECT_NE(Log::captured().find(counts), std::string::npos) << Log::captured();
        }
        // What was saved is on disk in a sound file, and opens without any repair.
        UserDefault::destroyInstance();
        EXPECT_EQ(RawDatabase(path).integrity(), "ok");
        Log::clearCaptured();
        EXPECT_EQ(readable(reopen()), kRows - c.lost);
        EXPECT_EQ(Log::captured().find("damaged"), std::string::npos) << Log::captured();
        UserDefault::destroyInstance();
    }
}

// A child writes numbered values in batches, flushing each batch and then reporting it; it
// is killed at random moments. After every kill each reported value is there, the batch in
// flight is all there or not at all, the file passes integrity_check and nothing was moved
// aside. TESSRA_STORE_CRASH_CYCLES sets the number of kills (scripts/store-crash runs many).
TEST_F(UserDefaultTest, KilledAtRandomMomentsKeepsEveryAcknowledgedValue) {
    const char* env = std::getenv("TESSRA_STORE_CRASH_CYCLES");
    const int cycles = env ? std::max(1, std::atoi(env)) : 30;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string path = dir.file("UserDefault.sqlite");
    int acknowledged = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto* ud = UserDefault::getInstance();
            for (int next = ud->getIntegerForKey("last", 0) + 1;;) {
                const int last = next + next % 5;  // batches of 1 to 5 values
                for (int n = next; n <= last; ++n) ud->setIntegerForKey("n" + std::to_string(n), n);
                ud->setIntegerForKey("last", last);
                if (!ud->flush()) _exit(3);
                if (write(fds[1], &last, sizeof last) != sizeof last) _exit(4);
                next = last + 1;
            }
        }
        close(fds[1]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        for (int v = 0; read(fds[0], &v, sizeof v) == sizeof v;) acknowledged = v;
        close(fds[0]);
        ASSERT_TRUE(corruptCopies().empty());
        if (!iotest::exists(path)) {
            ASSERT_EQ(acknowledged, 0);
            continue;
        }
        RawDatabase raw(path);
        ASSERT_EQ(raw.integrity(), "ok");
        if (raw.rows("SELECT name FROM sqlite_master WHERE name = 'entries'").empty()) {
            ASSERT_EQ(acknowledged, 0);  // killed before the store was set up
            continue;
        }
        const auto last = raw.rows("SELECT value FROM entries WHERE key = 'last'");
        const int stored = last.empty() ? 0 : std::stoi(last[0]);
        ASSERT_GE(stored, acknowledged);
        // Exactly n1 .. n<last>, each holding its number.
        const auto count = raw.rows("SELECT count(*), coalesce(sum(CAST(value AS INTEGER) = CAST(substr(key, 2) AS INTEGER)), 0) "
                                    "FROM entries WHERE key GLOB 'n[0-9]*'");
        ASSERT_EQ(count, std::vector<std::string>{std::to_string(stored) + "|" + std::to_string(stored)});
    }
    EXPECT_GT(acknowledged, 0) << "no cycle got as far as one flush";
}

TEST(UserDefaultNoDirectory, RunsInMemory) {
    UserDefault::setDirectory("");
    Log::clearCaptured();
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getFilePath(), "");
    EXPECT_NE(Log::captured().find("no directory set; values are kept in memory only"), std::string::npos);
    ud->setIntegerForKey("k", 9);
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(ud->getIntegerForKey("k"), 9);
    UserDefault::destroyInstance();
}

// The browser build copies the store to lasting storage from this listener: it must hear
// every flush that committed writes of the file store, and nothing else.
TEST_F(UserDefaultTest, FlushListenerHearsFlushesThatCommittedToTheFile) {
    int heard = 0;
    UserDefault::setFlushListener([&heard] { ++heard; });
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("starEasy_1", 3);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(ud->flush());  // nothing new to commit
    EXPECT_EQ(heard, 1);
    ud->setIntegerForKey("starEasy_2", 1);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(heard, 2);

    UserDefault::destroyInstance();
    UserDefault::setDirectory("");  // a store in memory has nothing to copy
    ud = UserDefault::getInstance();
    ud->setIntegerForKey("starEasy_3", 1);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(heard, 2);
    UserDefault::setFlushListener({});
}
