/*
 * Requests to start music or an effect first check the stored setting, while stop, pause and
 * resume go straight to the audio engine. currentBGM links the music calls: playBGM() compares
 * with it and sets it, and switching the sound off or fileReset() clears it.
 */
#include "SoundManager.h"

#include "UDManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Button.h"

SoundManager* SoundManager::getInstance() {
    // Kept for the whole run on purpose: never released, so it outlives the director.
    static SoundManager* instance = engine::makeRef<SoundManager>().detach();
    return instance;
}

bool SoundManager::soundOn() {
    // A setting never written reads as 1, so sound is on until the player turns it off.
    return UDManager::shareUDManager()->getDataInt(UDManager::PlaySoundKey, 1) != 0;
}

void SoundManager::playBGM(const char* file, bool /*loop*/) {
    // With sound off the request is dropped and currentBGM is unchanged, so the caller must ask
    // again after switching on.
    if (!soundOn()) return;
    // Same constant: already playing, do not restart. The music always loops.
    if (file != currentBGM) {
        auto* audio = engine::AudioEngine::getInstance();
        // The old music stops even when file is nullptr, so playBGM(nullptr) means silence with
        // nothing remembered.
        audio->stopBackgroundMusic(false);
        if (file) audio->playBackgroundMusic(file, true);
    }
    currentBGM = file;
}

// currentBGM is kept, so starting the same music again after this needs fileReset() first.
void SoundManager::stopBGM() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

void SoundManager::pauseBGM() { engine::AudioEngine::getInstance()->pauseBackgroundMusic(); }

void SoundManager::resumeBGM() {
    auto* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    preLoadSE();
    audio->resumeAllEffects();
}

void SoundManager::PlaySE(const char* file) {
    if (!file || !soundOn()) return;
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::preLoadSE() {
    // A new effect constant must be added here too if it is to be preloaded.
    static constexpr const char* kEffects[] = {ButtonSE,       StarSE,         HitSE,  ClearSE,
                                               touchReleaseSE, fadeOutBlockSE, logoSE, completedAllBlockSE};
    auto* audio = engine::AudioEngine::getInstance();
    for (const char* file : kEffects) audio->preloadEffect(file);
}

// Changes only the setting; music already playing goes on until the caller stops it.
int SoundManager::soundOnOffChange() {
    UDManager* ud = UDManager::shareUDManager();
    const int next = ud->getDataInt(UDManager::PlaySoundKey, 1) == 0 ? 1 : 0;
    ud->setDataInt(UDManager::PlaySoundKey, next);
    // Switching back on must let the next playBGM start the music again.
    if (next == 0) currentBGM = nullptr;
    return next;
}

void SoundManager::fileReset() { currentBGM = nullptr; }

void SoundManager::setTapAction(engine::Button* button, std::function<void()> tapped) {
    if (!button) return;
    // The listener owns its copy of tapped. With an empty tapped the button still makes its sound.
    button->addTouchEventListener([tapped = std::move(tapped)](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::BEGAN)
            getInstance()->PlaySE(ButtonSE);
        else if (type == engine::Button::TouchEventType::ENDED && tapped)
            tapped();
    });
}
