/*
 * Helpers shared by the game's screens: colour animations, popup backdrops and a date text. Both
 * public animation getters go through one builder, which asks the pattern lookup for a file-name
 * pattern and fills in the frame numbers. The popup frame is built on the screen cover, and both
 * put up with a missing picture.
 */
#include "Common.h"

#include <cstdio>
#include <vector>

#include "engine/action/FadeIn.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

// The frame number is padded to four digits behind a fixed 1, so frame 3 becomes
// tile_anime_aqua_anime_10003.png.
constexpr const char* kAquaPattern = "tile_anime_aqua_anime_1%04d.png";

// Indexed by (value - 8) / 8; the slots of 24, 40, 48 and 56 are no colour of the game.
constexpr const char* kColorPatterns[] = {
    "tile_anime_pink_anime_1%04d.png",    // 8
    "tile_anime_purple_anime_1%04d.png",  // 16
    kAquaPattern,                         // 24
    "tile_anime_yellow_anime_1%04d.png",  // 32
    kAquaPattern,                         // 40
    kAquaPattern,                         // 48
    kAquaPattern,                         // 56
    "tile_anime_green_anime_1%04d.png",   // 64
};

constexpr float kColorFrameDelay = 0.03f;

// Both ends are inclusive and first must not exceed last, or the reserve size would go wrong. 0 to
// 15 gives 16 names.
engine::RefPtr<engine::Animation> buildColorAnimation(Enums::ColorType color, int first, int last) {
    const char* pattern = Common::getColorAnimationPattern(color);
    std::vector<std::string> frames;
    frames.reserve(static_cast<size_t>(last - first + 1));
    char name[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof(name), pattern, i);
        frames.emplace_back(name);
    }
    return engine::Animation::create(frames, kColorFrameDelay, 1);
}

}  // namespace

// Reaches only the nodes present at the time of the call; children added later need another call.
void Common::SetCascadeOpacityEnabled(engine::Node* node, bool enabled) {
    if (!node) return;
    node->setCascadeOpacityEnabled(enabled);
    for (const auto& child : node->getChildren()) SetCascadeOpacityEnabled(child.get(), enabled);
}

engine::RefPtr<engine::Sprite> Common::createScreenCover(const char* file, const engine::Size& win) {
    engine::RefPtr<engine::Sprite> cover = engine::Sprite::create(file);
    if (!cover) return nullptr;
    cover->setPosition(win.width / 2, win.height / 2);
    // The factor is the screen size over the picture's 10 pixels: a 640 x 1136 screen gives 64 and
    // 113.6.
    cover->setScale(win.width / 10, win.height / 10);
    return cover;
}

engine::Sprite* Common::addPopupFrame(engine::Node* popup, const char* panelFile, float fadeTime) {
    const engine::Size win = WinSize;
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    if (auto backdrop = createScreenCover("popup_bg_black30.png")) {
        // Starts fully transparent so that the fade-in has something to bring up.
        backdrop->setOpacity(0);
        backdrop->runAction(engine::FadeIn::create(fadeTime));
        popup->addChild(backdrop.get());
    }
    auto panel = engine::Sprite::create(panelFile);
    if (!panel) panel = engine::Sprite::create();
    panel->setPosition(centre);
    popup->addChild(panel.get());
    return panel.get();
}

// Colour values are powers of two, but the table steps by 8: Yellow is 32, 32 - 8 = 24, slot 3.
// Aqua (4) and Empty (2) go negative and take the aqua fallback before any indexing.
const char* Common::getColorAnimationPattern(Enums::ColorType color) {
    const int value = static_cast<int>(color) - 8;
    if (value < 0 || value > 56 || value % 8 != 0) return kAquaPattern;
    return kColorPatterns[value / 8];
}

engine::RefPtr<engine::Animation> Common::getColorAnimationVector(Enums::ColorType color) {
    return buildColorAnimation(color, 0, 15);
}

engine::RefPtr<engine::Animation> Common::getTopPanelColorAnimationVector(Enums::ColorType color) {
    return buildColorAnimation(color, 1, 15);
}

void Common::formatYYYYMMDD(std::string& out, std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        ENGINE_LOG("Common::formatYYYYMMDD: time %lld cannot be converted to a local date",
                   static_cast<long long>(time));
        out.clear();
        return;
    }
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::snprintf(buf, sizeof(buf), "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    out = buf;
}
