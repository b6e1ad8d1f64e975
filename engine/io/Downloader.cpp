/*
 * Runs queued downloads one at a time on a worker thread. download adds a task, run takes it out
 * and passes it to transfer, and deliver hands the outcome to the poster, or calls back directly
 * if there is none. mutex_ guards the queue and stopping_, while the mutex in Delivery is held
 * during a callback so that the destructor can wait for it. abort_ is atomic because curl's
 * progress callback reads it without either lock.
 */
#include "engine/io/Downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/DownloadPoster.h"
#include "engine/io/SafeFile.h"

namespace engine {
namespace {

std::once_flag g_curlInit;

bool hasScheme(const std::string& url, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

// Links the curl callbacks to transfer: they can only tell curl to stop, so the reason is left
// here for the error message.
struct Sink {
    int fd = -1;
    size_t written = 0;
    size_t maxBytes = 0;
    bool tooLarge = false;
    int writeErrno = 0;
    const std::atomic<bool>* abort = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<Sink*>(userdata);
    const size_t total = size * count;
    // Checked before writing, so the file does not grow past the limit even when the server
    // announced no size.
    if (sink->written + total > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::write(sink->fd, data + done, total - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            sink->writeErrno = errno;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    sink->written += total;
    return total;
}

// A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int onProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Sink*>(userdata)->abort->load() ? 1 : 0;
}

}  // namespace

void Downloader::setDefaultPoster(MainThreadPoster poster) { DownloadPoster::setDefault(std::move(poster)); }

Downloader::Downloader(MainThreadPoster poster, Limits limits)
    : poster_(DownloadPoster::orDefault(std::move(poster))), limits_(limits) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, since run uses the other members at once.
    worker_ = std::thread([this] { run(); });
}

Downloader::~Downloader() {
    {
        // Waits for a callback running inline on the worker; re-entrant for one running here.
        std::lock_guard<std::recursive_mutex> lock(delivery_->mutex);
        // Cleared first: callbacks already posted will find it false and do nothing.
        delivery_->alive = false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, or the worker could test the condition, miss the notify and sleep on
        // while join waits.
        stopping_ = true;
        queue_.clear();
    }
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable()) {
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();
        } else {
            worker_.join();
        }
    }
}

void Downloader::download(const std::string& url, const std::string& targetPath, SuccessCallback onSuccess,
                          ErrorCallback onError) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    queue_.push_back(Task{url, targetPath, std::move(onSuccess), std::move(onError)});
    wake_.notify_one();
}

void Downloader::deliver(std::function<void()> fn) {
    // The lambda holds its own reference to the shared state and not this, so it can run after the
    // downloader is gone. alive is tested when the callback runs, not when it is posted.
    auto delivery = delivery_;
    auto guarded = [delivery, fn = std::move(fn)] {
        std::lock_guard<std::recursive_mutex> lock(delivery->mutex);
        if (delivery->alive) fn();
    };
    if (poster_) {
        poster_(std::move(guarded));
    } else {
        guarded();
    }
}

void Downloader::run() {
    for (;;) {
        Task task;
        {
            // The lock covers only taking the task, so download does not block during a transfer.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        std::string error;
        if (transfer(task, error)) {
            deliver([cb = std::move(task.onSuccess), path = task.target] {
                if (cb) cb(path);
            });
        } else {
            if (abort_) return;  // shutting down: nobody is listening
            ENGINE_LOG("Downloader: %s", error.c_str());
            deliver([cb = std::move(task.onError), error] {
                if (cb) cb(error);
            });
        }
    }
}

bool Downloader::transfer(const Task& task, std::string& error) {
    const std::string& url = task.url;
    if (url.empty()) {
        error = "no URL to download from";
        return false;
    }
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://") && !hasScheme(url, "file://")) {
        error = url + ": only http, https and file URLs can be downloaded";
        return false;
    }
    if (task.target.empty()) {
        error = url + ": no target path";
        return false;
    }
    const std::string part = SafeFile::temporaryNameFor(task.target, "part");
    Sink sink;
    sink.maxBytes = limits_.maxFileBytes;
    sink.abort = &abort_;
    // O_EXCL refuses a name that exists, so no other file is overwritten here or unlinked by
    // discard.
    sink.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        error = url + ": cannot create " + part + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Ends a failed download: closes and removes the part file and returns false. Callers build
    // the message first, so errno is read before close and unlink can change it.
    auto discard = [&](std::string message) {
        if (sink.fd >= 0) ::close(sink.fd);
        sink.fd = -1;
        ::unlink(part.c_str());
        error = url + ": " + std::move(message);
        return false;
    };

    CURL* curl = curl_easy_init();
    if (!curl) return discard("cannot start libcurl");
    char curlError[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send us elsewhere on the web, never into the local file system.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
    // curl_easy_setopt is variadic and converts nothing, so the argument must already be a
    // curl_off_t.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxFileBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tessra");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // Without this curl would not call onProgress, and abort_ would go unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    // Worked out before the cleanup, since the scheme string belongs to the handle.
    const bool overHttp = scheme && (hasScheme(scheme, "http") || hasScheme(scheme, "https"));
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        // A stop asked for by onData reaches us only as a write error, so the reasons kept in sink
        // are tried before curl's own text.
        if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            return discard("larger than the limit of " + std::to_string(limits_.maxFileBytes) + " bytes");
        }
        if (rc == CURLE_ABORTED_BY_CALLBACK && abort_) return discard("cancelled");
        if (rc == CURLE_HTTP_RETURNED_ERROR) return discard("HTTP status " + std::to_string(status));
        if (sink.writeErrno) return discard(std::string("cannot write ") + part + " (" + std::strerror(sink.writeErrno) + ")");
        return discard(curlError[0] ? curlError : curl_easy_strerror(rc));
    }
    // FAILONERROR covers 400 and above; this catches the rest, such as a 304 without a body. A
    // file URL has no status and skips the test.
    if (overHttp && (status < 200 || status > 299)) return discard("HTTP status " + std::to_string(status));
    // The content must be on disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (::fsync(sink.fd) != 0) return discard(std::string("cannot sync ") + part + " (" + std::strerror(errno) + ")");
    ::close(sink.fd);
    sink.fd = -1;
    if (::rename(part.c_str(), task.target.c_str()) != 0) {
        return discard("cannot rename " + part + " to " + task.target + " (" + std::strerror(errno) + ")");
    }
    SafeFile::syncDirectoryOf(task.target);
    return true;
}

}  // namespace engine
