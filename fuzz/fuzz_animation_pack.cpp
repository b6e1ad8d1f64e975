// Animation packs: any bytes as a pack file; a pack that reads is played through every
// part at frames before, between and after its keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/anim/AnimationPack.h"
#include "engine/anim/AnimationPackManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<const engine::AnimationPack> pack = engine::AnimationPack::parse(text, error);
    if (pack) {
        for (const auto& [name, animation] : pack->animations()) {
            pack->find(name);
            (void)animation.duration();
            for (const engine::AnimationPack::Part& part : animation.parts)
                for (double frame : {-1.0, 0.0, 0.5, 1.0, animation.frameCount * 0.5, animation.frameCount - 1.0,
                                     animation.frameCount + 10.0})
                    engine::AnimationPack::evaluate(part, frame);
        }
    }
    // The same text through the registry the game uses.
    engine::AnimationPackManager* packs = engine::AnimationPackManager::getInstance();
    packs->registerPackData("fuzz_anime", text, "fuzz_anime.ssbp");
    packs->unregisterAll();
    fuzzsupport::endInput();
    return 0;
}
