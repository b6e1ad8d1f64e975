#pragma once
// The one place that plays music and sound effects. Honours the stored sound setting
// and remembers which music constant was started last, so asking for the same music
// again does not restart it.
#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Button;
}

class SoundManager : public engine::Node {
public:
    static constexpr const char* TopBGM = "bgm_top.mp3";
    static constexpr const char* ClearBGM = "bgm_clear.mp3";
    static constexpr const char* ButtonSE = "se_button.mp3";
    static constexpr const char* StarSE = "se_star.mp3";
    static constexpr const char* HitSE = "se_hit.mp3";
    static constexpr const char* ClearSE = "se_clear.mp3";
    static constexpr const char* touchReleaseSE = "se_fill.mp3";
    static constexpr const char* fadeOutBlockSE = "se_conect.mp3";
    static constexpr const char* logoSE = "se_wimble.mp3";
    static constexpr const char* completedAllBlockSE = "se_fill2.mp3";

    // Created on first use, kept until the process ends.
    static SoundManager* getInstance();

    // The music always loops; file is compared with currentBGM by identity, not content.
    void playBGM(const char* file, bool loop);
    void stopBGM();
    void pauseBGM();
    // Resumes the music, preloads the effects and resumes paused effects.
    void resumeBGM();
    void PlaySE(const char* file);
    void preLoadSE();
    // Flips the stored sound setting and returns the new value (1 on, 0 off).
    int soundOnOffChange();
    // Forgets the current music so the next playBGM starts it.
    void fileReset();

    // How every button of the game answers a touch: the button sound as the touch begins,
    // tapped() as it ends on the button (a touch that slides off runs nothing).
    static void setTapAction(engine::Button* button, std::function<void()> tapped);

    // Last music constant started; nullptr for none.
    const char* currentBGM = nullptr;

    bool init() { return true; }

private:
    bool soundOn();
};
