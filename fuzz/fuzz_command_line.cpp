// The command line: any bytes as the argument list (split at zero bytes and new lines).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FuzzSupport.h"
#include "engine/backend/headless/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // --touch-file reads the file it names: keep the run off devices that never end.
    if (text.find("/dev") != std::string::npos || text.find("/proc") != std::string::npos) return 0;
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n')
            args.emplace_back();
        else
            args.back() += c;
    }
    CommandLine options;
    std::string error;
    if (options.parse(args, error)) {
        // The scripted touches the options gathered go on to the script reader, as in a run.
        engine::TouchScript script;
        script.parse(options.touchScript, error);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    fuzzsupport::endInput();
    return 0;
}
