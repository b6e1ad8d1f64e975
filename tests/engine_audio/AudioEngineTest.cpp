/*
 * Checks AudioEngine with its two backends: one that records calls in silence and one that plays
 * through SDL. Engine calls go to whichever backend is active, and the tests read the result from
 * the recorded calls, the returned effect ids, the cache count or the log. The SDL tests choose
 * the audio driver through an environment variable, which must be set before the backend is
 * started. The fixture destroys the engine after each test, so the next one starts with the
 * default backend.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Call = NullAudioBackend::Call;

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class AudioTest : public ::testing::Test {
protected:
    // The engine goes first, so it no longer uses any sound when the files are deleted. dir_ stays
    // empty in tests that never asked for a folder, and then there is nothing to remove.
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A fresh folder on the search path.
    const fs::path& soundDir() {
        // The folder is made on first use and then kept, so later calls return the same one.
        // Making it also replaces the search paths, which is how sounds are found by bare name.
        if (dir_.empty()) {
            dir_ = fs::temp_directory_path() / ("tessra_audio_" + std::to_string(::getpid()));
            fs::create_directories(dir_);
            FileUtils::getInstance()->setSearchPaths({dir_.string()});
        }
        return dir_;
    }

    // Half a second of a 440 Hz tone, 16-bit mono, encoded to MP3 with lame.
    void writeToneMp3(const std::string& name) {
        // The ASSERT checks return from this helper alone, so a test that calls it carries on
        // after a failure here.
        const fs::path wav = soundDir() / "tone.wav";
        // Half of 22050 gives 11025 samples, and at 2 bytes each that is 22050 bytes of sound
        // data.
        const uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
        std::ofstream out(wav, std::ios::binary);
        // Numbers are written as they lie in memory, which matches the WAV layout on a
        // little-endian machine.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of the 44-byte header remain,
        // plus the data.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        // Bytes per second, then bytes per sample frame, then bits per sample. For 16-bit mono
        // these are rate * 2, 2 and 16.
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (uint32_t i = 0; i < samples; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate))));
        // Closed before lame runs, or the end of the file could still be in the stream's buffer.
        out.close();
        const std::string cmd = "lame --quiet " + wav.string() + " " + (soundDir() / name).string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "lame failed";
        // Catches an encoder that reports success but writes next to nothing.
        ASSERT_GT(fs::file_size(soundDir() / name), 1000u);
    }

    fs::path dir_;
};

}  // namespace

using NullAudio = AudioTest;

// The recorder also keeps a playing state, so the music queries answer as if sound were running.
TEST_F(NullAudio, IsTheDefaultAndRecordsEveryCallInOrder) {
    AudioEngine* audio = AudioEngine::getInstance();
    NullAudioBackend* rec = audio->getNullBackend();
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(audio->getBackend()->getName(), "null");

    audio->playBackgroundMusic("bgm_top.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->preloadEffect("se_button.mp3");
    const unsigned a = audio->playEffect("se_button.mp3", false, 1.0f, 0.0f, 1.0f);
    // After the loop flag come pitch, pan and gain. Pan 3 is recorded as 1 and gain -2 as 0, while
    // pitch 1.5 passes unchanged.
    const unsigned b = audio->playEffect("se_hit.mp3", true, 1.5f, 3.0f, -2.0f);  // pan and gain clamped
    EXPECT_GT(a, 0u);
    EXPECT_NE(a, b);
    audio->stopEffect(a);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Queries such as isBackgroundMusicPlaying leave no record, so eleven calls are expected.
    // Flags are recorded as 0 or 1, and stopEffect records the id that playEffect returned.
    const std::vector<Call> want = {
        {"playBackgroundMusic", "bgm_top.mp3", {1}},
        {"pauseBackgroundMusic", "", {}},
        {"resumeBackgroundMusic", "", {}},
        {"preloadEffect", "se_button.mp3", {}},
        {"playEffect", "se_button.mp3", {0, 1, 0, 1}},
        {"playEffect", "se_hit.mp3", {1, 1.5, 1, 0}},
        {"stopEffect", "", {static_cast<double>(a)}},
        {"pauseAllEffects", "", {}},
        {"resumeAllEffects", "", {}},
        {"stopAllEffects", "", {}},
        {"stopBackgroundMusic", "", {0}},
    };
    const auto& got = rec->calls();
    // Must stop the test on a mismatch, because the loop indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].call, want[i].call) << i;
        EXPECT_EQ(got[i].file, want[i].file) << i;
        EXPECT_EQ(got[i].args, want[i].args) << i;
    }
    EXPECT_EQ(rec->callsNamed("playEffect").size(), 2u);
}

// Volumes belong to the engine and not to the backend, so a new backend has to be told them when
// it takes over.
TEST_F(NullAudio, VolumesAreClampedAndCarriedToANewBackend) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    audio->setBackgroundMusicVolume(0.25f);
    audio->setEffectsVolume(-1.f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.f);
    // The new recorder starts empty, so the two calls found in it are the volumes handed over at
    // the switch, music first. They carry the clamped values: -1 arrives as 0.
    AudioEngine::useNullBackend();  // a fresh recorder
    const auto& calls = audio->getNullBackend()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, "setBackgroundMusicVolume");
    // 0.25 is exact in binary, so the float equals this double without a tolerance.
    EXPECT_EQ(calls[0].args, std::vector<double>{0.25});
    EXPECT_EQ(calls[1].call, "setEffectsVolume");
    EXPECT_EQ(calls[1].args, std::vector<double>{0.0});
}

using SdlAudio = AudioTest;

// Goes through the real decoder and mixer, while the dummy driver needs no sound device.
TEST_F(SdlAudio, PlaysPausesResumesAndStopsARealMp3OnTheDummyDriver) {
    writeToneMp3("tone.mp3");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::clearCaptured();
    ASSERT_TRUE(AudioEngine::useSdlBackend());
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio->getBackend()->getName(), "sdl");
    // The cast relies on the name check above, which ends the test if another backend is active.
    auto* sdl = static_cast<SdlAudioBackend*>(audio->getBackend());

    audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.5f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("tone.mp3", false);  // kept data, played again
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->preloadEffect("tone.mp3");
    // Preloading fills the cache, and the two plays below must share that one entry.
    EXPECT_EQ(sdl->cachedEffectCount(), 1u);
    const unsigned a = audio->playEffect("tone.mp3");
    const unsigned b = audio->playEffect("tone.mp3", true, 1.f, -0.5f, 0.8f);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(sdl->cachedEffectCount(), 1u);  // decoded once
    audio->setEffectsVolume(0.3f);
    audio->pauseEffect(b);
    audio->resumeEffect(b);
    audio->stopEffect(a);
    audio->stopEffect(a);  // already stopped: nothing happens
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    // Unloading comes after all effects are stopped and empties the cache, so the next play has to
    // decode the file again.
    audio->unloadEffect("tone.mp3");
    EXPECT_EQ(sdl->cachedEffectCount(), 0u);
    EXPECT_GT(audio->playEffect("tone.mp3"), 0u);  // decoded again on demand
    // The stop of an already stopped effect is covered too: it must not leave a message.
    EXPECT_EQ(countOf(Log::captured(), "Audio:"), 0u) << Log::captured();
    AudioEngine::destroyInstance();  // closes the device cleanly
}

TEST_F(SdlAudio, MissingAndUndecodableFilesLogOnceAndPlayNothing) {
    // Called for its side effect, so the missing files are looked up in a real folder on the
    // search path.
    soundDir();
    {
        std::ofstream bad(soundDir() / "broken.mp3", std::ios::binary);
        bad << "this is not audio";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioEngine::useSdlBackend());
    AudioEngine* audio = AudioEngine::getInstance();
    Log::clearCaptured();
    EXPECT_EQ(audio->playEffect("missing.mp3"), 0u);
    // The second try must fail with id 0 like the first but stay quiet, since effects can be asked
    // for many times during play.
    EXPECT_EQ(audio->playEffect("missing.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("broken.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("broken.mp3"), 0u);
    audio->playBackgroundMusic("missing_bgm.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    const std::string log = Log::captured();
    EXPECT_EQ(countOf(log, "\"missing.mp3\" not found"), 1u) << log;
    EXPECT_EQ(countOf(log, "cannot decode"), 1u) << log;
    EXPECT_EQ(countOf(log, "\"missing_bgm.mp3\" not found"), 1u) << log;
}

// A failed start must leave a working engine: later calls still go to a backend, and the second
// failure adds no log line.
TEST_F(SdlAudio, NoDeviceFallsBackToTheSilentBackendWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Log::clearCaptured();
    EXPECT_FALSE(AudioEngine::useSdlBackend());
    EXPECT_FALSE(AudioEngine::useSdlBackend());
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(audio->getNullBackend(), nullptr);
    audio->playEffect("se_button.mp3");
    EXPECT_EQ(audio->getNullBackend()->callsNamed("playEffect").size(), 1u);
    EXPECT_EQ(countOf(Log::captured(), "no output device"), 1u) << Log::captured();
    // The environment belongs to the whole process and outlasts this test, so a driver that works
    // is put back.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
