/*
 * Plays one music stream and up to a fixed number of effect voices through SDL_mixer, and installs
 * itself in the audio engine when a device opens. An effect goes from file name to cached chunk to
 * a free channel, and its caller gets a voice id that later stop, pause and resume calls translate
 * back to that channel. Until open has succeeded, playback calls do nothing. Bad file names are
 * remembered, so a missing sound is logged once and not on each play.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Enough voices for a burst of effects over a looping one.
constexpr int kChannels = 32;

// Maps 0..1 to SDL_mixer's whole-number scale, where MIX_MAX_VOLUME is 128: 0.5 becomes 64, and
// values outside the range are clamped first.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

// The SDL half of the backend choice lives here so the engine core stays free of SDL.
bool AudioEngine::useSdlBackend() {
    AudioEngine* engine = getInstance();
    if (std::string(engine->getBackend()->getName()) == "sdl") return true;
    engine->setBackend(nullptr);  // releases any device held by the old backend first
    auto backend = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (!backend->open(&error)) {
        // The flag is static, so repeated attempts to start sound on a machine without a device
        // log the reason once per process.
        static bool logged = false;
        if (!logged) {
            logged = true;
            ENGINE_LOG("Audio: no output device (%s); playing silently", error.c_str());
        }
        return false;
    }
    engine->setBackend(std::move(backend));
    return true;
}

SdlAudioBackend::~SdlAudioBackend() { close(); }

bool SdlAudioBackend::open(std::string* error) {
    if (opened_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Missing MP3 support is not a failure: the device still opens, and sounds in other formats
    // can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        ENGINE_LOG("Audio: MP3 decoding unavailable (%s)", Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = Mix_AllocateChannels(kChannels);
    // Both lists are sized by the channel count SDL_mixer granted, and a channel number indexes
    // them directly. Id 0 means that no voice was given to the channel.
    channelIds_.assign(static_cast<size_t>(channels), 0);
    channelGains_.assign(static_cast<size_t>(channels), 1.f);
    opened_ = true;
    return true;
}

void SdlAudioBackend::close() {
    if (!opened_) return;
    // Playback is halted before any data is freed, and the chunks and music go before
    // Mix_CloseAudio, because the mixer may still be reading them. The opened_ test above makes a
    // second close do nothing.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
}

std::string SdlAudioBackend::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() && reported_.insert(file).second)
        ENGINE_LOG("Audio: sound file \"%s\" not found in the search folders", file.c_str());
    return path;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& file) {
    // The cache is keyed by the name asked for, not by the resolved path. A missing or undecodable
    // name lands in reported_ instead, and the test below then answers nullptr without touching
    // the disk again.
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (reported_.count(file)) return nullptr;  // known bad: do not retry every play
    const std::string path = resolve(file);
    if (path.empty()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        reported_.insert(file);
        ENGINE_LOG("Audio: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

// --- music ---

void SdlAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!opened_) return;
    Mix_HaltMusic();
    // Asking for the loaded file again skips the load and restarts it from the beginning, as the
    // music was halted above. musicFile_ is set only after a successful load, so a failed file is
    // tried again next time.
    if (!music_ || musicFile_ != file) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
        const std::string path = resolve(file);
        if (path.empty()) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            ENGINE_LOG("Audio: cannot open music \"%s\": %s", path.c_str(), Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    // SDL_mixer counts plays: 0 is once, -1 forever.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        ENGINE_LOG("Audio: cannot play music \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!opened_) return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
    }
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (opened_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (opened_) Mix_ResumeMusic();
}

bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic still reports paused music as playing, hence the second test.
    return opened_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    if (opened_) Mix_VolumeMusic(mixVolume(volume));
}

// --- effects ---

int SdlAudioBackend::channelOf(unsigned id) const {
    // Id 0 is both the failure result of playEffect and the mark of an unused channel, so without
    // this test it would match the first unused one. A sound that ends by itself leaves its id
    // here until the channel is reused or stopped.
    if (id == 0) return -1;
    for (size_t c = 0; c < channelIds_.size(); ++c)
        if (channelIds_[c] == id) return static_cast<int>(c);
    return -1;
}

void SdlAudioBackend::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixVolume(channelGains_[static_cast<size_t>(channel)] * effectsVolume_));
}

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!opened_) return 0;
    // SDL_mixer has no per-voice resampling; the game only ever asks for 1.0.
    if (pitch != 1.f && !pitchReported_) {
        pitchReported_ = true;
        ENGINE_LOG("Audio: effect pitch %.2f is not supported, playing at 1.0", pitch);
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    // Pick the channel first so volume and pan are in place before the first sample.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<size_t>(channel) >= channelIds_.size()) {
        if (!busyReported_) {
            busyReported_ = true;
            ENGINE_LOG("Audio: all %zu effect channels busy, dropping \"%s\"", channelIds_.size(), file.c_str());
        }
        return 0;
    }
    // The gain is stored apart from the effects volume, so setEffectsVolume can later recompute
    // the volume of a voice that is already playing.
    channelGains_[static_cast<size_t>(channel)] = std::clamp(gain, 0.f, 1.f);
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.f, 1.f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and pan -1 gives
    // left 255 and right 0.
    const auto left = static_cast<Uint8>(std::lround(255.f * (p > 0.f ? 1.f - p : 1.f)));
    const auto right = static_cast<Uint8>(std::lround(255.f * (p < 0.f ? 1.f + p : 1.f)));
    Mix_SetPanning(channel, left, right);  // 255/255 removes the panning stage
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ENGINE_LOG("Audio: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        return 0;
    }
    const unsigned id = nextId_++;
    // After the counter wraps round, 0 is skipped because it means that no voice was started.
    if (nextId_ == 0) nextId_ = 1;
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    const int c = channelOf(id);
    if (c >= 0) {
        Mix_HaltChannel(c);
        channelIds_[static_cast<size_t>(c)] = 0;
    }
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    const int c = channelOf(id);
    if (c >= 0) Mix_Pause(c);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    const int c = channelOf(id);
    if (c >= 0) Mix_Resume(c);
}

void SdlAudioBackend::pauseAllEffects() {
    if (opened_) Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (opened_) Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    if (opened_) chunkFor(file);
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // Mix_FreeChunk halts every channel still playing it.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // The value is kept even while the device is closed; playEffect applies it to its channel
    // before each sound starts.
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    if (!opened_) return;
    for (size_t c = 0; c < channelIds_.size(); ++c) applyChannelVolume(static_cast<int>(c));
}

}  // namespace engine
