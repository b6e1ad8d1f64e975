#pragma once
// The game's audio service: one background-music channel plus sound effects,
// by bare file names resolved through the resource search folders. It forwards
// to the backend chosen at start-up; until a program picks one, the silent
// recording backend is in use, so tests and tools never need a sound card.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Drops the backend (closing the device) and the instance; for tests and exit.
    static void destroyInstance();

    // SDL_mixer output. When no device opens (no sound card, a dummy or unknown
    // driver that fails) this logs once and uses the silent backend instead.
    // Returns true when SDL output is in use. Defined in the SDL backend library.
    static bool useSdlBackend();
    static void useNullBackend();

    // Installs any backend; nullptr means the silent one. Volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // The silent backend when it is the one in use, else nullptr.
    NullAudioBackend* getNullBackend() const;

    // --- music ---
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0 … 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects ---
    // pitch 1 is the recorded pitch, pan -1 (left) … 1 (right), gain 0 … 1.
    // Returns the voice id, 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Decodes a file ahead so its first play starts without a stall.
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // 0 … 1, scales every effect's gain.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace engine
