/*
 * Holds the one audio service and passes its calls to whichever backend is installed. A silent
 * backend is there from construction and setBackend() always puts one in place, so the forwarding
 * calls need no null check. Volumes are kept here as well as sent on, which lets them outlive a
 * change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {
AudioEngine* g_instance = nullptr;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

// The next getInstance() starts afresh, with the silent backend and both volumes at 1.
void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Installs a new silent backend even if one is already in use, so calls recorded earlier are gone.
void AudioEngine::useNullBackend() { getInstance()->setBackend(nullptr); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Close the old device before a new one opens.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Full volume is every backend's start state; only a change needs passing on.
    if (musicVolume_ != 1.f) backend_->setBackgroundMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.f) backend_->setEffectsVolume(effectsVolume_);
}

// The pointer is valid only until the next setBackend() or destroyInstance().
NullAudioBackend* AudioEngine::getNullBackend() const { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) { backend_->playBackgroundMusic(file, loop); }
void AudioEngine::stopBackgroundMusic(bool releaseData) { backend_->stopBackgroundMusic(releaseData); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

// Pan and gain are limited here, so a pan of -3 arrives as -1 and a gain of 1.2 as 1. Pitch goes
// through unchanged.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return backend_->playEffect(file, loop, pitch, std::clamp(pan, -1.f, 1.f), clamp01(gain));
}

void AudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }
void AudioEngine::pauseEffect(unsigned id) { backend_->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { backend_->resumeEffect(id); }
void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }
void AudioEngine::preloadEffect(const std::string& file) { backend_->preloadEffect(file); }
void AudioEngine::unloadEffect(const std::string& file) { backend_->unloadEffect(file); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
