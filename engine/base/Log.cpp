/*
 * Formats a message outside the lock, then writes the finished line under g_mutex to stderr, the
 * open file and an in-memory copy, the state that the other methods change or read under the same
 * mutex.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_quiet = false;
std::string g_captured;
constexpr size_t kCaptureLimit = 4u << 20;
}  // namespace

void Log::write(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so the second vsnprintf needs one of its own.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // The extra byte takes vsnprintf's terminating zero and is then cut off: "abc" needs 4,
        // then 3.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, ap);
        line.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_quiet) std::fputs(line.c_str(), stderr);
    if (g_file) {
        std::fputs(line.c_str(), g_file);
        std::fflush(g_file);
    }
    // The limit is tested before appending, so the last line kept may run past 4 MiB.
    if (g_captured.size() < kCaptureLimit) g_captured += line;
}

bool Log::setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || g_file;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quiet = quiet;
}

std::string Log::captured() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_captured;
}

void Log::clearCaptured() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_captured.clear();
}

}  // namespace engine
