// Downloads from a local HTTP server and from file:// URLs; failures keep the earlier copy;
// callbacks come through the main-thread queue and never after the downloader is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "engine/io/Downloader.h"

using engine::Downloader;

namespace {

// Stands in for the scheduler's main-thread queue: the test thread pumps it.
class MainQueue {
public:
    // The returned function points back at this queue, so the queue must outlive any downloader
    // that was given it.
    Downloader::MainThreadPoster poster() {
        return [this](std::function<void()> fn) {
            // Posts can come from a worker thread while the test thread is pumping.
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(fn));
        };
    }
    void pump() {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Take the whole batch under the lock and run it after release. A callback that posts
            // again would otherwise deadlock on the mutex; its new function waits for the next
            // pump.
            ready.swap(queue_);
        }
        for (auto& fn : ready) fn();
    }
    // Pumps until done() holds; gives up after a generous while so a fault fails, not hangs.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            // The time limit is looked at between pumps, so a callback that blocks is not cut
            // short.
            if (std::chrono::steady_clock::now() > end) return false;
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// What the callbacks of one download reported. Counts rather than flags, so a second callback or a
// success followed by an error shows up.
struct Outcome {
    int successes = 0;
    int errors = 0;
    std::string path;
    std::string message;
    std::thread::id thread;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would swallow requests to 127.0.0.1.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            unsetenv(v);
        }
    }

    // Starts one download, pumps until its first callback and returns what was recorded. The
    // callbacks run inside the pump, on the calling thread, so the fields need no lock.
    Outcome run(Downloader& d, const std::string& url, const std::string& target) {
        // Shared with both callbacks: if the wait times out and this method returns, a late
        // callback still writes to live memory.
        auto out = std::make_shared<Outcome>();
        d.download(
            url, target,
            [out](const std::string& p) {
                ++out->successes;
                out->path = p;
                out->thread = std::this_thread::get_id();
            },
            [out](const std::string& m) {
                ++out->errors;
                out->message = m;
                out->thread = std::this_thread::get_id();
            });
        EXPECT_TRUE(queue.pumpUntil([&] { return out->successes + out->errors > 0; }));
        // One more round, to catch a second callback that was already queued.
        queue.pump();
        return *out;
    }

    // Looks for temporary files of a transfer, known by ".part-" in the name. None may remain
    // after a success, a failure or an abort.
    bool partFilesLeft() const {
        for (const auto& n : dir.list()) {
            if (n.find(".part-") != std::string::npos) return true;
        }
        return false;
    }

    iotest::TempDir dir;
    MainQueue queue;
    iotest::LocalHttpServer server;
};

}  // namespace

TEST_F(DownloaderTest, HttpAndFileDownloadsReplaceTheTarget) {
    // Text outside ASCII shows that the bytes reach the file unchanged.
    const std::string body = "{\"camouflage\":false,\"share_Word_JA\":\"日本語\"}";
    server.route("/config.json", {200, body, ""});
    // The location is relative, so it has to be resolved against the server's address.
    server.route("/moved", {302, "", "/config.json"});
    iotest::writeFile(dir.file("local.json"), "local copy");
    const struct {
        const char* name;
        std::string url;
        std::string expected;
    } cases[] = {
        {"http", server.url("/config.json"), body},
        {"redirect", server.url("/moved"), body},
        {"file", "file://" + dir.file("local.json"), "local copy"},
    };
    // One downloader serves all cases in turn, so state left by one download would show in the
    // next.
    Downloader d(queue.poster());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.file("camouflage_android.json");
        // The target exists beforehand in each case, so success means replacing a file and not
        // just creating one.
        iotest::writeFile(target, "earlier copy");
        const Outcome o = run(d, c.url, target);
        EXPECT_EQ(o.errors, 0) << o.message;
        EXPECT_EQ(o.successes, 1);
        EXPECT_EQ(o.path, target);
        EXPECT_EQ(o.thread, std::this_thread::get_id());  // delivered on the pumping thread
        EXPECT_EQ(iotest::readFile(target), c.expected);
        EXPECT_FALSE(partFilesLeft());
    }
}

TEST_F(DownloaderTest, FailuresKeepTheEarlierCopy) {
    // A web server must not be able to send the downloader to a local file. The file exists, so
    // the error comes from the refused protocol and not from a missing file.
    server.route("/to-file", {302, "", "file://" + dir.file("secret")});
    server.route("/server-error", {500, "oops", ""});
    server.route("/big", {200, std::string(5000, 'b'), ""});
    // The last field turns off the announced length, so the limit can be enforced only by counting
    // bytes as they arrive. The 5000-byte body above can be refused from its header.
    server.route("/big-unannounced", {200, std::string(200000, 'b'), "", false});
    // Redirects to itself, so only the redirect limit ends it.
    server.route("/loop", {302, "", "/loop"});
    iotest::writeFile(dir.file("secret"), "local only");
    // A port nobody listens on, so the connection is refused at once instead of timing out.
    const int closed = iotest::LocalHttpServer::closedPort();
    const struct {
        const char* name;
        std::string url;
        std::string expected;
    } cases[] = {
        {"404", server.url("/missing.json"), "HTTP status 404"},
        {"500", server.url("/server-error"), "HTTP status 500"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closed) + "/x.json", "Couldn't connect"},
        {"redirect into the file system", server.url("/to-file"), "Protocol \"file\" not supported"},
        {"too many redirects", server.url("/loop"), "Maximum (5) redirects"},
        {"larger than the cap", server.url("/big"), "larger than the limit of 1000 bytes"},
        {"larger than the cap, no length", server.url("/big-unannounced"), "larger than the limit of 1000 bytes"},
        {"missing local file", "file://" + dir.file("nothing-here"), "Couldn't open file"},
        {"other scheme", "ftp://127.0.0.1/x.json", "only http, https and file URLs can be downloaded"},
        {"scheme-less", "127.0.0.1/x.json", "only http, https and file URLs"},
    };
    Downloader::Limits limits;
    // Small enough that both large bodies break it: 5000 and 200000 bytes against 1000.
    limits.maxFileBytes = 1000;
    Downloader d(queue.poster(), limits);
    const std::string target = dir.file("camouflage_android.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so damage done by one cannot be blamed on the next.
        iotest::writeFile(target, "earlier copy");
        const Outcome o = run(d, c.url, target);
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(o.errors, 1);
        // Matching a part of the message leaves the surrounding text free to change.
        EXPECT_NE(o.message.find(c.expected), std::string::npos) << o.message;
        // The message must name the URL that was asked for, even when the failure came after a
        // redirect.
        EXPECT_NE(o.message.find(c.url), std::string::npos) << o.message;
        EXPECT_EQ(iotest::readFile(target), "earlier copy");
        EXPECT_FALSE(partFilesLeft());
    }
}

TEST_F(DownloaderTest, DestroyingDuringATransferDeliversNothing) {
    const std::string target = dir.file("camouflage_android.json");
    iotest::writeFile(target, "earlier copy");
    // Declared outside the block because the callbacks hold a reference to it and could still be
    // queued when the downloader is gone.
    int callbacks = 0;
    {
        Downloader d(queue.poster());
        d.download(server.url("/stall"), target, [&](const std::string&) { ++callbacks; },
                   [&](const std::string&) { ++callbacks; });
        // Waits behind the stalled transfer, so destruction has to discard a queued download as
        // well as a running one.
        d.download(server.url("/never-started"), target, [&](const std::string&) { ++callbacks; },
                   [&](const std::string&) { ++callbacks; });
        // Without this wait the downloader could be destroyed before the request was sent, and the
        // test would not cover aborting a live transfer.
        ASSERT_TRUE(queue.pumpUntil([&] { return server.stalledRequests() == 1; }));
    }  // aborts the stalled transfer and joins the worker
    // Runs whatever was posted before or during destruction; a callback that slipped through would
    // be counted here.
    queue.pump();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(iotest::readFile(target), "earlier copy");
    EXPECT_FALSE(partFilesLeft());
}

TEST_F(DownloaderTest, CallbackQueuedBeforeDestructionIsDropped) {
    server.route("/a", {200, "A", ""});
    int callbacks = 0;
    {
        Downloader d(queue.poster());
        d.download(server.url("/a"), dir.file("a"), [&](const std::string&) { ++callbacks; },
                   [&](const std::string&) { ++callbacks; });
        // Wait until the file is in place: its callback now sits in the queue, unpumped.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Watches the disk instead of using pumpUntil(), which would run the callback this test
        // needs to leave in the queue.
        while (!iotest::exists(dir.file("a")) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop also ends on timeout, so make sure the file really arrived; otherwise a
        // download that failed to finish would pass as a dropped callback.
        ASSERT_TRUE(iotest::exists(dir.file("a")));
    }
    // The queue outlives the downloader and cannot withdraw what it holds, so the queued function
    // itself has to notice that its downloader is gone and do nothing.
    queue.pump();
    EXPECT_EQ(callbacks, 0);
}
