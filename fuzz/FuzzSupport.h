#pragma once
// Shared set-up of the fuzz targets: a quiet log (its lines are dropped after every input,
// so memory stays flat over millions of runs) and a private scratch folder for readers
// that only take files.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"

namespace fuzzsupport {

// Once per process: the log is silenced unless TESSRA_FUZZ_LOG is set.
inline void quietLog() {
    static const bool once = [] {
        engine::Log::setQuiet(std::getenv("TESSRA_FUZZ_LOG") == nullptr);
        return true;
    }();
    (void)once;
}

// Call at the end of every input.
inline void endInput() { engine::Log::clearCaptured(); }

// A folder of this process's own, made on first use and kept for the run.
inline const std::string& scratchDir() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& dir = *new std::string([] {
        const char* base = std::getenv("TMPDIR");
        std::filesystem::path p = std::filesystem::path(base && *base ? base : "/tmp") /
                                  ("tessra-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return p.string();
    }());
    return dir;
}

// Writes the input to name inside the scratch folder; returns the full path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzzsupport
