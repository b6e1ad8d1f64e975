/*
 * Builds a mode's button and holds the unlock rule as static functions that work without a button.
 * The result of the rule is cached in isRelease, which decides both the key picture and where a
 * press goes. After stars or a review mark change, checkReleaseGameMode has to run again to
 * refresh it. The star text is written once in init and is not updated by that check.
 */
#include "DifficultyButton.h"

#include <cstdio>

#include "Common.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "StageManager.h"
#include "UDManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

// Relies on the modes being consecutive values from Easy to Ultimate.
bool isMode(int m) { return m >= Enums::Easy && m <= Enums::Ultimate; }

// Stars a full page holds: 20 stages of three stars.
constexpr int kStarsPerPage = 60;
// Ultimate's last page is three stars short: its stage 680 is the coming-soon placeholder.
constexpr int kUltimateMissingStars = 3;

}  // namespace

engine::RefPtr<DifficultyButton> DifficultyButton::create(Enums::DifficultyMode mode) {
    return engine::makeRef<DifficultyButton>(mode);
}

bool DifficultyButton::init(Enums::DifficultyMode m) {
    // Checked first, so the rest of init can count on a mode that has pictures.
    if (!isMode(m)) {
        ENGINE_LOG("DifficultyButton: there is no mode %d", static_cast<int>(m));
        return false;
    }
    if (!engine::Button::init()) return false;
    mode = m;
    // Needs mode to be set, and comes before the size is read because the star and label positions
    // are worked out from that size.
    setButtonTexture();
    const engine::Size size = getContentSize();

    if (auto star = engine::Sprite::create("button_star.png")) {
        star->setPosition(size.width - 200, size.height / 2);
        addChild(star.get(), 1);
    }
    if (auto label = engine::Label::createWithTTF(getStarCount(), Common::standardFontName, 30)) {
        starLabel = label.get();
        starLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
        // Anchored at the left edge, so longer counts grow to the right and keep their distance
        // from the star.
        starLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        starLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        starLabel->setPosition(size.width - 110, size.height / 2);
        addChild(starLabel, 1);
    }
    checkReleaseGameMode();

    // isRelease is read at each press, so a later recheck redirects the button without a new
    // handler.
    SoundManager::setTapAction(this, [this] {
        if (isRelease) {
            if (releasedCallback) releasedCallback();
        } else if (lockedCallback) {
            lockedCallback();
        }
    });
    return true;
}

std::string DifficultyButton::pictureBase(Enums::DifficultyMode m) {
    switch (m) {
        case Enums::Easy: return "button_easy";
        case Enums::Normal: return "button_nomal";
        case Enums::Hard: return "button_hard";
        case Enums::Super: return "button_super";
        case Enums::Special: return "button_special";
        case Enums::God: return "button_god";
        case Enums::Ultimate: return "button_ultimate";
        default: return "";
    }
}

void DifficultyButton::setButtonTexture() {
    const std::string base = pictureBase(mode);
    // An unknown mode keeps whatever textures the button had.
    if (base.empty()) return;
    loadTextures(base + "_off.png", base + "_on.png");
}

int DifficultyButton::openedPageCount(Enums::DifficultyMode m) {
    const auto& counts = StageManager::getInstance()->releasedPageCounts;
    // Looked up with find, as operator[] would insert a zero count for a mode not yet counted.
    auto it = counts.find(static_cast<int>(m));
    return it != counts.end() ? it->second : 2;
}

std::string DifficultyButton::getStarCount() {
    // Three opened pages give 3 x 60 = 180, so 45 collected stars read "45/180".
    int most = openedPageCount(mode) * kStarsPerPage;
    if (mode == Enums::Ultimate) most -= kUltimateMissingStars;
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", GameManager::getInstance()->getGameModeSumStarCount(mode), most);
    return text;
}

Enums::DifficultyMode DifficultyButton::lowerMode(Enums::DifficultyMode m) {
    switch (m) {
        case Enums::Super: return Enums::Hard;
        case Enums::Special: return Enums::Super;
        case Enums::God: return Enums::Special;
        case Enums::Ultimate: return Enums::God;
        default: return static_cast<Enums::DifficultyMode>(0);
    }
}

// The God and Ultimate constants say Super in their names, but isModeReleased compares them with
// the stars of Special and God, as lowerMode decides.
int DifficultyButton::neededStarCount(Enums::DifficultyMode m) {
    switch (m) {
        case Enums::Super: return Common::playSuperModeToNeesHardStarCount;
        case Enums::Special: return Common::playSpecialModeToNeesSuperStarCount;
        case Enums::God: return Common::playGodModeToNeesSuperStarCount;
        case Enums::Ultimate: return Common::playUltimateModeToNeesSuperStarCount;
        default: return 0;
    }
}

// Has to cover the same modes as lowerMode and neededStarCount: a mode without a key here stays
// closed however many stars there are.
const char* DifficultyButton::reviewKey(Enums::DifficultyMode m) {
    switch (m) {
        case Enums::Super: return UDManager::reviewSuperModeKey;
        case Enums::Special: return UDManager::reviewSpecialModeKey;
        case Enums::God: return UDManager::reviewGodModeKey;
        case Enums::Ultimate: return UDManager::reviewUltimateModeKey;
        default: return nullptr;
    }
}

// A non-zero review mark opens the mode before stars are looked at. Otherwise the sum in the mode
// below has to reach the threshold, and exactly reaching it is enough. Values outside the modes
// have no key and count as closed, so the star sum is never asked for mode 0.
bool DifficultyButton::isModeReleased(Enums::DifficultyMode m) {
    if (m >= Enums::Easy && m <= Enums::Hard) return true;
    const char* key = reviewKey(m);
    if (!key) return false;
    if (UDManager::shareUDManager()->getDataInt(key, 0) != 0) return true;
    return GameManager::getInstance()->getGameModeSumStarCount(lowerMode(m)) >= neededStarCount(m);
}

void DifficultyButton::checkReleaseGameMode() {
    isRelease = isModeReleased(mode);
    // The old key goes first, so repeated checks don't stack keys and a newly opened mode loses
    // its own.
    removeChildByTag(keySpriteTag);
    if (isRelease) return;
    // The lock doesn't depend on this picture: if it fails to load, presses still go to
    // lockedCallback.
    if (auto key = engine::Sprite::create("button_key.png")) {
        const engine::Size size = getContentSize();
        key->setPosition(size.width / 2, size.height / 2);
        addChild(key.get(), 2, keySpriteTag);
    }
}
