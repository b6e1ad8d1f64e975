#pragma once
// What plays sound: one music channel plus any number of effect voices. The
// AudioEngine facade picks one at start-up and forwards every call to it.
// Files arrive as the bare names the game uses; a backend that reads files
// resolves them through FileUtils itself.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Short name for logs and tests ("sdl", "null").
    virtual const char* getName() const = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // releaseData frees the decoded music; otherwise a replay of the same file reuses it.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Returns an id for stopEffect and friends; 0 when nothing could be played.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Scales every effect's own gain.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
