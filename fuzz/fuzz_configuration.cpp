// The configuration document: any bytes as the downloaded file, read, checked, kept in the
// store and applied from there (as a start with the stored copy does).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SplashScene.h"
#include "engine/io/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    // The store runs in memory (no folder is set), so flushes cost nothing.
    static SplashScene* splash = new SplashScene();  // never entered: no download starts
    const std::string path = fuzzsupport::writeScratch("configuration.json", data, size);
    splash->parseJson(path);
    engine::UserDefault::getInstance()->deleteValueForKey(SplashScene::initJsonKey);
    fuzzsupport::endInput();
    return 0;
}
