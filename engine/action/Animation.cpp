/*
 * Creates animations, either empty for frames to be added later or filled from a list; the
 * duration is derived from the frames, not stored.
 */
#include "engine/action/Animation.h"

namespace engine {

RefPtr<Animation> Animation::create() { return makeRef<Animation>(); }

RefPtr<Animation> Animation::create(const std::vector<std::string>& frames, float delay, unsigned loops) {
    return makeRef<Animation>(frames, delay, loops);
}

bool Animation::init(const std::vector<std::string>& frames, float delay, unsigned loops) {
    frames_ = frames;
    delay_ = delay;
    loops_ = loops;
    return true;
}

}  // namespace engine
