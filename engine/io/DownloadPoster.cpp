/*
 * Keeps one process-wide poster behind a mutex and hands out copies of it, so that a caller can
 * run its copy without holding the lock.
 */
#include "engine/io/DownloadPoster.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_posterMutex;
Downloader::MainThreadPoster g_defaultPoster;
}  // namespace

void DownloadPoster::setDefault(Downloader::MainThreadPoster poster) {
    std::lock_guard<std::mutex> lock(g_posterMutex);
    g_defaultPoster = std::move(poster);
}

Downloader::MainThreadPoster DownloadPoster::orDefault(Downloader::MainThreadPoster poster) {
    if (poster) return poster;
    std::lock_guard<std::mutex> lock(g_posterMutex);
    return g_defaultPoster;
}

}  // namespace engine
