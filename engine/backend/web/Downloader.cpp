// The downloader in the browser: the page's fetch (through emscripten's fetch API) in
// place of libcurl on a worker thread. The browser runs the transfer and calls back on
// the main thread, so no worker is started; the rest of the contract is the native one:
// one download after another in call order, the body written to a temporary file and
// renamed over the target only after a 2xx answer within the size limit, callbacks through
// the poster, none after the downloader is gone.
#include "engine/io/Downloader.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/DownloadPoster.h"
#include "engine/io/SafeFile.h"

namespace engine {
namespace {

bool hasScheme(const std::string& url, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

// A file:// URL names a path in the page's own file system (the packaged resources).
std::string filePathOf(const std::string& url) {
    std::string path;
    for (size_t i = std::strlen("file://"); i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// The queue of one downloader. It outlives the downloader while a fetch is still on its
// way, so a late answer finds it (and delivers nothing).
struct WebQueue {
    struct Item {
        std::string url;
        std::string target;
        Downloader::SuccessCallback onSuccess;
        Downloader::ErrorCallback onError;
    };
    std::deque<Item> items;
    bool busy = false;
    bool alive = true;
    Downloader::Limits limits;
    std::function<void(std::function<void()>)> deliver;
};

std::map<const Downloader*, std::shared_ptr<WebQueue>>& queues() {
    static std::map<const Downloader*, std::shared_ptr<WebQueue>> all;
    return all;
}

void startNext(const std::shared_ptr<WebQueue>& q);

void finish(const std::shared_ptr<WebQueue>& q, WebQueue::Item item, bool ok, const std::string& message) {
    q->busy = false;
    if (q->alive) {
        if (ok) {
            q->deliver([cb = std::move(item.onSuccess), path = item.target] {
                if (cb) cb(path);
            });
        } else {
            ENGINE_LOG("Downloader: %s", message.c_str());
            q->deliver([cb = std::move(item.onError), message] {
                if (cb) cb(message);
            });
        }
    }
    startNext(q);
}

// Carried through the fetch as its user data.
struct Flight {
    std::shared_ptr<WebQueue> queue;
    WebQueue::Item item;
};

void onFetchDone(emscripten_fetch_t* fetch) {
    auto* flight = static_cast<Flight*>(fetch->userData);
    std::shared_ptr<WebQueue> q = std::move(flight->queue);
    WebQueue::Item item = std::move(flight->item);
    delete flight;
    const unsigned short status = fetch->status;
    std::string error;
    bool ok = false;
    if (status < 200 || status > 299) {
        error = status ? "HTTP status " + std::to_string(status) : "the request failed (network error or timeout)";
    } else if (fetch->numBytes > q->limits.maxFileBytes) {
        error = "larger than the limit of " + std::to_string(q->limits.maxFileBytes) + " bytes";
    } else if (q->alive) {
        const std::string body(fetch->data, static_cast<size_t>(fetch->numBytes));
        ok = SafeFile::writeAtomically(item.target, body, error);
        if (!ok) error = "cannot write " + item.target + " (" + error + ")";
    }
    emscripten_fetch_close(fetch);
    const std::string message = ok ? std::string() : item.url + ": " + error;
    finish(q, std::move(item), ok, message);
}

void startNext(const std::shared_ptr<WebQueue>& q) {
    while (!q->busy && q->alive && !q->items.empty()) {
        WebQueue::Item item = std::move(q->items.front());
        q->items.pop_front();
        if (item.target.empty()) {
            const std::string message = item.url + ": no target path";
            finish(q, std::move(item), false, message);
            return;
        }
        if (hasScheme(item.url, "file://")) {
            std::string body, error;
            bool ok = SafeFile::readAll(filePathOf(item.url), q->limits.maxFileBytes, body, error) &&
                      SafeFile::writeAtomically(item.target, body, error);
            const std::string message = ok ? std::string() : item.url + ": " + error;
            finish(q, std::move(item), ok, message);
            return;
        }
        if (!hasScheme(item.url, "http://") && !hasScheme(item.url, "https://")) {
            const std::string message = item.url + ": only http, https and file URLs can be downloaded";
            finish(q, std::move(item), false, message);
            return;
        }
        q->busy = true;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = static_cast<unsigned long>(q->limits.totalTimeoutSeconds) * 1000u;
        attr.onsuccess = onFetchDone;
        attr.onerror = onFetchDone;
        const std::string url = item.url;
        attr.userData = new Flight{q, std::move(item)};
        emscripten_fetch(&attr, url.c_str());
    }
}

}  // namespace

void Downloader::setDefaultPoster(MainThreadPoster poster) { DownloadPoster::setDefault(std::move(poster)); }

Downloader::Downloader(MainThreadPoster poster, Limits limits)
    : poster_(DownloadPoster::orDefault(std::move(poster))), limits_(limits) {
    auto q = std::make_shared<WebQueue>();
    q->limits = limits_;
    auto delivery = delivery_;
    q->deliver = [poster = poster_, delivery](std::function<void()> fn) {
        auto guarded = [delivery, fn = std::move(fn)] {
            if (delivery->alive) fn();
        };
        if (poster) {
            poster(std::move(guarded));
        } else {
            guarded();
        }
    };
    queues()[this] = q;
}

Downloader::~Downloader() {
    delivery_->alive = false;
    auto it = queues().find(this);
    if (it != queues().end()) {
        // A fetch on its way still answers; it then finds the queue closed.
        it->second->alive = false;
        it->second->items.clear();
        queues().erase(it);
    }
}

void Downloader::download(const std::string& url, const std::string& targetPath, SuccessCallback onSuccess,
                          ErrorCallback onError) {
    auto it = queues().find(this);
    if (it == queues().end()) return;
    it->second->items.push_back(WebQueue::Item{url, targetPath, std::move(onSuccess), std::move(onError)});
    startNext(it->second);
}

}  // namespace engine
