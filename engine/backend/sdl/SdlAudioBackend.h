#pragma once
// Sound through SDL_mixer: music streams from its file (MP3), effects are decoded
// once into a cache and mixed on their own channels.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;

    // Opens the audio device; false with SDL's reason in *error when none opens.
    bool open(std::string* error);

    const char* getName() const override { return "sdl"; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;

    // Decoded effects held in the cache, for tests.
    size_t cachedEffectCount() const { return chunks_.size(); }

private:
    void close();
    // Full path through the search folders, "" (logged once per name) when missing.
    std::string resolve(const std::string& file);
    Mix_Chunk* chunkFor(const std::string& file);
    // Channel now playing the voice with that id, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    bool opened_ = false;
    _Mix_Music* music_ = nullptr;
    std::string musicFile_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> reported_;  // names already logged as unusable
    std::vector<unsigned> channelIds_;         // voice id last started on each channel
    std::vector<float> channelGains_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.f;
    bool pitchReported_ = false;
    bool busyReported_ = false;
};

}  // namespace engine
