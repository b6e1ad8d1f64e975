/*
 * Drives SoundManager against a backend that records calls instead of playing them, then compares
 * the recorded calls, their arguments and currentBGM with what is expected. The on/off setting
 * goes through UDManager into a UserDefault store that sits in a temporary folder made for each
 * test. SoundManager itself is a singleton that outlives a test, so SetUp has to reset it after
 * the store and the backend are in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundManager.h"
#include "UDManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/UserDefault.h"

// The silent recording backend and a fresh store in a temporary folder.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tessra-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::UserDefault::setDirectory(dir);
        engine::AudioEngine::useNullBackend();
        // Teardown does not destroy the SoundManager, so the music remembered from the previous
        // test has to be cleared here; otherwise a first playBGM with the same constant would
        // record nothing.
        sound()->fileReset();
    }
    void TearDown() override {
        // Both instances go before the folder does, so neither is left working on a deleted
        // directory. The error_code overload keeps a failed removal from throwing.
        engine::AudioEngine::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static SoundManager* sound() { return SoundManager::getInstance(); }
    static engine::NullAudioBackend* audio() { return engine::AudioEngine::getInstance()->getNullBackend(); }
    // "name file" per recorded call, in order.
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        // Calls without a file, such as stopBackgroundMusic, are listed by name alone, with no
        // trailing space.
        for (const auto& c : audio()->calls()) out.push_back(c.file.empty() ? c.call : c.call + " " + c.file);
        return out;
    }
    static void setSound(int v) { UDManager::shareUDManager()->setDataInt(UDManager::PlaySoundKey, v); }
    using Calls = std::vector<std::string>;
    std::string dir;
};

TEST_F(Sound, SameConstantStartsTheMusicOnceAndAlwaysLooping) {
    ASSERT_NE(audio(), nullptr);
    sound()->playBGM(SoundManager::TopBGM, false);
    sound()->playBGM(SoundManager::TopBGM, true);
    // Two requests leave one stop and one play: the second passes the same pointer as currentBGM
    // and is ignored, even though its loop flag differs.
    EXPECT_EQ(calls(), (Calls{"stopBackgroundMusic", "playBackgroundMusic bgm_top.mp3"}));
    const auto plays = audio()->callsNamed("playBackgroundMusic");
    EXPECT_EQ(plays[0].args, std::vector<double>{1.0});  // loops although false was asked
    EXPECT_EQ(audio()->callsNamed("stopBackgroundMusic")[0].args, std::vector<double>{0.0});  // data kept
    EXPECT_EQ(sound()->currentBGM, SoundManager::TopBGM);

    sound()->playBGM(SoundManager::ClearBGM, true);
    EXPECT_EQ(audio()->currentMusic(), "bgm_clear.mp3");
    EXPECT_EQ(sound()->currentBGM, SoundManager::ClearBGM);
}

TEST_F(Sound, AnotherTextWithTheSameContentRestartsTheMusic) {
    sound()->playBGM(SoundManager::TopBGM, true);
    const std::string copy = SoundManager::TopBGM;
    audio()->clearCalls();
    // The copy has the same characters at another address. The restart shows that playBGM compares
    // pointers, not text.
    sound()->playBGM(copy.c_str(), true);
    EXPECT_EQ(calls(), (Calls{"stopBackgroundMusic", "playBackgroundMusic bgm_top.mp3"}));
    // EXPECT_EQ on two const char* values compares addresses too, so this checks that the new
    // pointer was taken over.
    EXPECT_EQ(sound()->currentBGM, copy.c_str());
}

TEST_F(Sound, SoundOffPlaysNothingAndKeepsTheCurrentMusic) {
    sound()->playBGM(SoundManager::ClearBGM, true);
    setSound(0);
    // Clearing after the setup calls means that whatever is recorded from here on comes from the
    // two requests made with sound off.
    audio()->clearCalls();
    sound()->playBGM(SoundManager::TopBGM, true);
    sound()->PlaySE(SoundManager::ButtonSE);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(sound()->currentBGM, SoundManager::ClearBGM);
}

TEST_F(Sound, StoppedMusicStaysSilentUntilTheFileIsReset) {
    sound()->playBGM(SoundManager::TopBGM, true);
    sound()->stopBGM();
    // stopBGM leaves currentBGM set, which is why the next request for the same constant counts as
    // already playing. Only after fileReset sets it to null does the music start again.
    EXPECT_EQ(sound()->currentBGM, SoundManager::TopBGM);
    audio()->clearCalls();
    sound()->playBGM(SoundManager::TopBGM, true);
    EXPECT_TRUE(calls().empty());
    sound()->fileReset();
    EXPECT_EQ(sound()->currentBGM, nullptr);
    sound()->playBGM(SoundManager::TopBGM, true);
    EXPECT_EQ(calls(), (Calls{"stopBackgroundMusic", "playBackgroundMusic bgm_top.mp3"}));
}

TEST_F(Sound, SwitchOnAFreshInstallTurnsSoundOffAndBackOn) {
    sound()->playBGM(SoundManager::TopBGM, true);
    // Nothing has been stored yet, so a first switch that returns 0 shows that a missing setting
    // counts as on.
    EXPECT_EQ(sound()->soundOnOffChange(), 0);
    // Reading the raw bytes pins the stored form: the number is kept as the text 0.
    auto raw = engine::UserDefault::getInstance()->getDataForKey(UDManager::PlaySoundKey);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), "0");
    EXPECT_EQ(sound()->currentBGM, nullptr);

    EXPECT_EQ(sound()->soundOnOffChange(), 1);
    // The default of -1 tells a stored 1 apart from a missing key.
    EXPECT_EQ(UDManager::shareUDManager()->getDataInt(UDManager::PlaySoundKey, -1), 1);
    // Back on: the same music starts again.
    audio()->clearCalls();
    sound()->playBGM(SoundManager::TopBGM, true);
    EXPECT_EQ(calls(), (Calls{"stopBackgroundMusic", "playBackgroundMusic bgm_top.mp3"}));
}

TEST_F(Sound, EffectsPlayOnceAtNeutralPitchPanAndGain) {
    sound()->PlaySE(SoundManager::StarSE);
    const auto effects = audio()->callsNamed("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "se_star.mp3");
    // In order: 0 for no loop, pitch 1, pan 0 and gain 1.
    EXPECT_EQ(effects[0].args, (std::vector<double>{0.0, 1.0, 0.0, 1.0}));
}

TEST_F(Sound, PauseAndResumeWithEffectsPreloadedInOrder) {
    sound()->pauseBGM();
    sound()->resumeBGM();
    // The whole list is compared, so an extra, missing or reordered preload fails. The preloads
    // belong to resumeBGM and come before resumeAllEffects.
    EXPECT_EQ(calls(), (Calls{"pauseBackgroundMusic", "resumeBackgroundMusic", "preloadEffect se_button.mp3",
                              "preloadEffect se_star.mp3", "preloadEffect se_hit.mp3", "preloadEffect se_clear.mp3",
                              "preloadEffect se_fill.mp3", "preloadEffect se_conect.mp3",
                              "preloadEffect se_wimble.mp3", "preloadEffect se_fill2.mp3", "resumeAllEffects"}));
}
