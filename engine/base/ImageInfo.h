#pragma once
// Image sizes without decoding: reads the PNG header once per file and caches it.
#include <string>

#include "engine/base/Types.h"

namespace engine {

class ImageInfo {
public:
    // Size in pixels of a PNG at a full path; Size::ZERO when unreadable.
    static Size pngSize(const std::string& fullPath);
    static void clearCache();
};

}  // namespace engine
