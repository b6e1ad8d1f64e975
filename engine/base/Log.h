#pragma once
// The engine log: plain formatted lines on stderr and, when set, appended to a file.
#include <string>

namespace engine {

class Log {
public:
    // printf-style; one call writes one line (a trailing newline is added when missing).
    static void write(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // False when the file cannot be opened for appending (then no file is written).
    static bool setFile(const std::string& path);
    static void setQuiet(bool quiet);  // keeps the file, silences stderr
    // Every line written since the last clear, for tests.
    static std::string captured();
    static void clearCaptured();
};

}  // namespace engine

#define ENGINE_LOG(...) ::engine::Log::write(__VA_ARGS__)
