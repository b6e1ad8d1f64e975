// Touch scripts: any bytes as a script; a script that reads is played frame by frame to its
// end (bounded, since entries may lie far in the future).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/backend/headless/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    engine::TouchScript script;
    std::string error;
    if (script.parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        const double dt = 1.0 / 60.0;
        double now = 0.0;
        for (int frame = 0; frame < 2000 && !script.finished(); ++frame) {
            now += dt;
            script.eventsForFrame(now, dt);
        }
    }
    fuzzsupport::endInput();
    return 0;
}
