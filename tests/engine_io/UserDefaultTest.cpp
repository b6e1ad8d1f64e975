// The persistent store: typed values, restarts, a process killed after flush, and damaged
// database files moved aside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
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

TEST_F(UserDefaultTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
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
        EXPECT_NE(log.find("started a fresh store"), std::string::npos) << log;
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
