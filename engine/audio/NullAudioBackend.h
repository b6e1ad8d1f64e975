#pragma once
// Silent backend: plays nothing and records every call in order, so tests can
// check what the game asked for. Also the fallback when no audio device opens.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    // One recorded call: the method name, the file when it takes one, and its
    // other arguments as numbers in parameter order (bools as 0/1, ids as they are).
    struct Call {
        std::string call;
        std::string file;
        std::vector<double> args;
    };

    const char* getName() const override { return "null"; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicLoaded_ && !musicPaused_; }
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

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Recorded calls with that method name, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    // The music file last started, "" after a stop.
    const std::string& currentMusic() const { return music_; }

private:
    void record(const char* call, const std::string& file, std::vector<double> args);

    std::vector<Call> calls_;
    std::string music_;
    bool musicLoaded_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

}  // namespace engine
