#pragma once
// File downloads on one worker thread with libcurl: http(s):// and file:// URLs.
// Each download goes to "<target>.part-<random>" and is renamed over the target only when
// it completed with a 2xx status, so a failed download never clobbers the earlier copy.
// Callbacks arrive through the main-thread poster; none arrives after the downloader is
// destroyed (the destructor aborts the running transfer and joins the worker).
// With callbacks run inline on the worker (no poster), a callback must not destroy its
// downloader.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Downloader {
public:
    using SuccessCallback = std::function<void(const std::string& targetPath)>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    // Runs a function on the main thread, later; must be safe to call from any thread.
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    struct Limits {
        long connectTimeoutSeconds = 10;
        long lowSpeedBytesPerSecond = 1;  // abort when slower than this ...
        long lowSpeedSeconds = 20;        // ... for this long
        long totalTimeoutSeconds = 60;
        long maxRedirects = 5;
        size_t maxFileBytes = 16u << 20;
    };

    // Poster used by downloaders made without one; until set, callbacks run inline on the
    // worker thread.
    static void setDefaultPoster(MainThreadPoster poster);

    explicit Downloader(MainThreadPoster poster = {}) : Downloader(std::move(poster), Limits{}) {}
    Downloader(MainThreadPoster poster, Limits limits);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Queues one download; downloads run one after another in call order.
    void download(const std::string& url, const std::string& targetPath, SuccessCallback onSuccess,
                  ErrorCallback onError);

private:
    struct Task {
        std::string url;
        std::string target;
        SuccessCallback onSuccess;
        ErrorCallback onError;
    };
    // Shared with posted callbacks, which may run after the downloader is gone.
    struct Delivery {
        std::recursive_mutex mutex;
        bool alive = true;
    };

    void run();
    bool transfer(const Task& task, std::string& error);
    void deliver(std::function<void()> fn);

    MainThreadPoster poster_;
    Limits limits_;
    std::shared_ptr<Delivery> delivery_ = std::make_shared<Delivery>();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};  // read by the transfer's progress callback
    std::thread worker_;
};

}  // namespace engine
