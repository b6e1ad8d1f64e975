/*
 * Reads a PNG's width and height from its first 24 bytes, without decoding the picture, and
 * remembers the answer per path until clearCache().
 */
#include "engine/base/ImageInfo.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::unordered_map<std::string, Size> g_cache;
}  // namespace

Size ImageInfo::pngSize(const std::string& path) {
    {
        // The lock is dropped while the file is read; two threads may then read the same file,
        // which only repeats work.
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_cache.find(path);
        if (it != g_cache.end()) return it->second;
    }
    Size result;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char h[24];
        static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (std::fread(h, 1, 24, f) == 24 && std::memcmp(h, sig, 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
            // Big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
            auto be = [&](int o) { return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | h[o + 3]; };
            result = Size(static_cast<float>(be(16)), static_cast<float>(be(20)));
        } else {
            ENGINE_LOG("Image: %s is not a PNG file", path.c_str());
        }
        std::fclose(f);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // Failures are stored too, as a default Size, so a file that appears later stays unnoticed
    // until the cache is cleared.
    g_cache[path] = result;
    return result;
}

void ImageInfo::clearCache() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cache.clear();
}

}  // namespace engine
