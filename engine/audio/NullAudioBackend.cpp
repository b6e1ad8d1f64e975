/*
 * Logs each playback or volume request as name, file and numbers, and keeps just enough music
 * state to answer whether music would be playing. Effects have no state beyond the next id, so
 * stopping or pausing one is only logged.
 */
#include "engine/audio/NullAudioBackend.h"

#include <utility>

namespace engine {

void NullAudioBackend::record(const char* call, const std::string& file, std::vector<double> args) {
    calls_.push_back({call, file, std::move(args)});
}

// Matches the whole name and returns copies, which stay valid after clearCalls().
std::vector<NullAudioBackend::Call> NullAudioBackend::callsNamed(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.call == name) out.push_back(c);
    return out;
}

void NullAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file, {loop ? 1.0 : 0.0});
    music_ = file;
    musicLoaded_ = true;
    // Starting music ends a pause left from the previous track.
    musicPaused_ = false;
}

void NullAudioBackend::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "", {releaseData ? 1.0 : 0.0});
    music_.clear();
    musicLoaded_ = false;
    musicPaused_ = false;
}

void NullAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", "", {});
    // A pause with nothing loaded is logged but changes no state.
    if (musicLoaded_) musicPaused_ = true;
}

void NullAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", "", {});
    musicPaused_ = false;
}

void NullAudioBackend::setBackgroundMusicVolume(float volume) { record("setBackgroundMusicVolume", "", {volume}); }

unsigned NullAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Floats are widened to double, so 0.5 compares equal in a test but 0.1f does not equal 0.1.
    record("playEffect", file, {loop ? 1.0 : 0.0, pitch, pan, gain});
    // Ids count up from 1, as 0 means nothing was played.
    return nextId_++;
}

void NullAudioBackend::stopEffect(unsigned id) { record("stopEffect", "", {static_cast<double>(id)}); }
void NullAudioBackend::pauseEffect(unsigned id) { record("pauseEffect", "", {static_cast<double>(id)}); }
void NullAudioBackend::resumeEffect(unsigned id) { record("resumeEffect", "", {static_cast<double>(id)}); }
void NullAudioBackend::pauseAllEffects() { record("pauseAllEffects", "", {}); }
void NullAudioBackend::resumeAllEffects() { record("resumeAllEffects", "", {}); }
void NullAudioBackend::stopAllEffects() { record("stopAllEffects", "", {}); }
void NullAudioBackend::preloadEffect(const std::string& file) { record("preloadEffect", file, {}); }
void NullAudioBackend::unloadEffect(const std::string& file) { record("unloadEffect", file, {}); }
void NullAudioBackend::setEffectsVolume(float volume) { record("setEffectsVolume", "", {volume}); }

}  // namespace engine
