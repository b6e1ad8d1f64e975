#pragma once
// The main-thread poster that downloaders made without one use, shared by the native and
// the browser downloader. Set from the main thread, read from any.
#include "engine/io/Downloader.h"

namespace engine {

class DownloadPoster {
public:
    static void setDefault(Downloader::MainThreadPoster poster);
    // `poster`, or the default one when it is empty.
    static Downloader::MainThreadPoster orDefault(Downloader::MainThreadPoster poster);
};

}  // namespace engine
