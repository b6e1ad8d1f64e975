/*
 * Builds three animation packs in memory from keyframed parts; pictures are referred to by file
 * name, and nothing is drawn or saved here. Each pack method fills a fresh AnimPack and returns it
 * by value, after which main validates it, looks for its pictures and writes it as JSON. Frames
 * count from 0, so a 60-frame animation ends on frame 59, and part names are numbered inside loops
 * to stay distinct. Scattered pieces draw from a fixed seed, so each run gives the same packs.
 */
#include "PackScenes.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Deterministic spread for confetti and snow.
class Spread {
public:
    explicit Spread(uint32_t seed) : s_(seed) {}
    double next(double lo, double hi) {
        // Linear congruential step; the unsigned arithmetic wraps at 32 bits, which serves as the
        // modulus. The same seed therefore repeats the same sequence.
        s_ = s_ * 1664525u + 1013904223u;
        // Drops the 8 low bits, the least random ones in such a generator, and divides the other
        // 24 by 2^24. The fraction stays below 1, so lo can come out but hi is the open end.
        return lo + (hi - lo) * ((s_ >> 8) / 16777216.0);
    }

private:
    uint32_t s_;
};

// For std::cos and std::sin; the angles handed to key() stay in degrees.
double rad(double deg) { return deg * M_PI / 180.0; }

// A twinkle: hidden, then a quick star flash at (x, y) starting at frame t0.
void twinkle(AnimPack::Animation& a, const std::string& name, int z, double x, double y, int t0, double size) {
    // The key at t0 repeats the hidden state of frame 0, so the star waits there instead of
    // growing slowly from the start. t0 must be above 0 and t0 + 8 must still lie inside the
    // animation: 46 ends at 54 of 60.
    a.part(name, "anime_sparkle.png", z)
        .key(0, x, y, 0, 0, 0)
        .key(t0, x, y, 0, 0, 0)
        .key(t0 + 4, x, y, size, 45, 255)
        .key(t0 + 8, x, y, 0, 90, 0);
}

// The pop of a collected item icon: it swells and fades with a ring and four sparks.
void itemPop(AnimPack& pack, const std::string& name, const std::string& icon) {
    auto& a = pack.animation(name, 30, 14);
    a.part("ring", "anime_ring.png", 0).key(0, 0, 0, 0.3, 0, 0).key(2, 0, 0, 0.3, 0, 220).key(13, 0, 0, 0.9, 0, 0);
    a.part("icon", icon, 1).key(0, 0, 0, 1.0, 0, 255).key(4, 0, 0, 1.3, 0, 255).key(13, 0, 0, 1.8, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // The sparks leave on the diagonals at 45, 135, 225 and 315 degrees, moving from radius 20
        // out to 62.
        double ang = rad(45 + 90 * i);
        a.part("spark" + std::to_string(i), "anime_sparkle.png", 2)
            .key(0, 0, 0, 0, 0, 0)
            .key(2, 20 * std::cos(ang), 20 * std::sin(ang), 0.5, 0, 255)
            .key(12, 62 * std::cos(ang), 62 * std::sin(ang), 0.2, 90, 0);
    }
}

}  // namespace

AnimPack PackScenes::clearPack() {
    AnimPack pack;
    auto& a = pack.animation("popup_anime/anime_1", 30, 60);
    a.part("rays", "anime_burst_rays.png", 0).key(0, 0, 0, 0.2, 0, 0).key(8, 0, 0, 1.0, 20, 210).key(59, 0, 0, 1.05, 75, 150);
    a.part("ring", "anime_ring.png", 1).key(0, 0, 0, 0.3, 0, 0).key(4, 0, 0, 0.3, 0, 255).key(20, 0, 0, 2.4, 0, 0);
    // The logo overshoots to 1.22, dips to 0.93 and settles at 1.0 on frame 18. Repeating 1.0 at
    // frame 44 holds it still until the small pulse.
    a.part("logo", "anime_clear_logo.png", 3)
        .key(0, 0, 0, 0, 0, 0)
        .key(2, 0, 0, 0.2, -8, 255)
        .key(8, 0, 0, 1.22, 3, 255)
        .key(12, 0, 0, 0.93, -1, 255)
        .key(15, 0, 0, 1.04, 0, 255)
        .key(18, 0, 0, 1.0, 0, 255)
        .key(44, 0, 0, 1.0, 0, 255)
        .key(48, 0, 0, 1.05, 0, 255)
        .key(52, 0, 0, 1.0, 0, 255);
    // Sparks shoot out of the logo's centre.
    for (int i = 0; i < 8; ++i) {
        double ang = rad(i * 45 + 20);
        // Each spark starts one frame after the one before, from 6 to 13, so the last has faded by
        // frame 29. The wider x radius makes the burst an ellipse.
        int s = 6 + i;
        a.part("spark" + std::to_string(i), "anime_sparkle.png", 4)
            .key(0, 0, 0, 0, 0, 0)
            .key(s, 0, 0, 0.3, 0, 0)
            .key(s + 4, 130 * std::cos(ang), 90 * std::sin(ang), 1.0, 45, 255)
            .key(s + 16, 250 * std::cos(ang), 170 * std::sin(ang), 0.3, 120, 0);
    }
    // Confetti bursts up and drifts down.
    const char* colours[] = {"aqua", "pink", "purple", "yellow", "green"};
    Spread rnd(20240611u);
    for (int i = 0; i < 16; ++i) {
        int s = 5 + i % 5;
        // Three draws per piece, in this order; adding or swapping one changes the scatter of the
        // pieces after it. Neighbouring pieces spin in opposite directions.
        double x = rnd.next(-270, 270), y = rnd.next(70, 180), spin = rnd.next(180, 540) * (i % 2 ? 1 : -1);
        std::string img = std::string("anime_confetti_") + colours[i % 5] + ".png";
        a.part("confetti" + std::to_string(i), img, 2)
            .key(0, 0, 10, 0, 0, 0)
            .key(s, 0, 10, 1, 0, 255)
            .key(s + 10, x, y, 1.1, spin * 0.3, 255)
            .key(std::min(59, s + 44), x * 1.15, y - 250, 1.0, spin, 0);
    }
    // Twinkles around the settled logo.
    twinkle(a, "twinkle0", 5, -215, 52, 28, 0.9);
    twinkle(a, "twinkle1", 5, 228, 40, 34, 0.8);
    twinkle(a, "twinkle2", 5, -150, -62, 40, 0.7);
    twinkle(a, "twinkle3", 5, 180, -56, 46, 0.9);
    return pack;
}

AnimPack PackScenes::effectPack() {
    AnimPack pack;
    {
        // Freeze: played at 1.5 times speed; the descent stops for as long as it runs.
        auto& a = pack.animation("effect_freeze/anime_1", 30, 150);
        a.part("frost", "anime_frost_ring.png", 0).key(0, 0, 0, 0.2, 0, 0).key(2, 0, 0, 0.3, 0, 220).key(18, 0, 0, 2.0, 0, 0);
        // The flake swings past its size and settles by frame 14, then turns slowly until it
        // swells and fades from frame 120, when the text begins to fade as well.
        a.part("flake", "anime_snowflake.png", 1)
            .key(0, 0, 20, 0, 0, 0)
            .key(6, 0, 20, 1.15, 30, 235)
            .key(10, 0, 20, 0.95, 40, 235)
            .key(14, 0, 20, 1.0, 45, 235)
            .key(120, 0, 20, 1.0, 120, 235)
            .key(149, 0, 20, 1.3, 135, 0);
        a.part("text", "anime_freeze_text.png", 3)
            .key(0, 0, -100, 0, 0, 0)
            .key(8, 0, -100, 0, 0, 0)
            .key(13, 0, -100, 1.2, 0, 255)
            .key(17, 0, -100, 1.0, 0, 255)
            .key(120, 0, -100, 1.0, 0, 255)
            .key(140, 0, -100, 1.1, 0, 0);
        Spread rnd(7u);
        for (int i = 0; i < 10; ++i) {
            auto& part = a.part("snow" + std::to_string(i), "anime_snow_small.png", 2);
            part.key(0, 0, 160, 0.6, 0, 0);
            for (int cycle = 0; cycle < 2; ++cycle) {
                // Flakes start 6 frames apart, and a second fall begins 70 frames after the first.
                // A fall takes 62 frames, which leaves 8 hidden frames for the jump back to the
                // top.
                int t0 = 3 + i * 6 + cycle * 70;
                // A fall that would pass frame 149 is left out before its numbers are drawn. Flake
                // 2 starts again at 85 and ends at 147, so it falls twice; flake 3 would end at
                // 153 and falls once.
                if (t0 + 62 > 149) break;
                double x = rnd.next(-240, 240), dx = rnd.next(-40, 40), s = rnd.next(0.6, 1.2);
                part.key(t0, x, 150, s, 0, 0)
                    .key(t0 + 6, x, 130, s, 20, 230)
                    .key(t0 + 54, x + dx, -110, s, 200, 200)
                    .key(t0 + 62, x + dx, -140, s, 230, 0);
            }
        }
    }
    {
        // Fire: loops round a ball; the ball's "up" points where it flies, flames trail below.
        auto& a = pack.animation("effect_fire/anime_1", 30, 12);
        // The three references are used side by side below, so a part must stay in place while
        // later ones are added.
        auto& core = a.part("core", "anime_flame.png", 1);
        auto& left = a.part("left", "anime_flame.png", 0);
        auto& right = a.part("right", "anime_flame.png", 0);
        for (int f = 0; f < 12; ++f) {
            // Frame 12 would equal frame 0, so the loop closes without a doubled frame.
            double ph = f * 2 * M_PI / 12;
            // This key form takes separate x and y scales. The core flickers twice per loop,
            // growing narrower as it grows taller: at frame 1 it is about 0.91 wide and 1.16 high.
            // The side flames use shifted phases so that they don't flicker in step.
            core.key(f, 0, -20 - 2 * std::sin(2 * ph), 1.0 - 0.1 * std::sin(2 * ph), 1.0 + 0.18 * std::sin(2 * ph), 0, 235);
            left.key(f, -10, -14, 0.7, 0.75 + 0.2 * std::sin(ph + 1), -30 + 5 * std::sin(ph), 215);
            right.key(f, 10, -14, 0.7, 0.75 + 0.2 * std::sin(ph + 3), 30 - 5 * std::sin(ph), 215);
        }
        for (int e = 0; e < 3; ++e) {
            auto& ember = a.part("ember" + std::to_string(e), "anime_ember.png", 2);
            double side = (e - 1) * 6;
            for (int f = 0; f < 12; ++f) {
                // The embers run a third of a loop apart and wrap from the end of the trail to the
                // ball. Ember 1 wraps at frame 8, where 8/12 + 1/3 gives 0. As each frame has its
                // own key, the jump isn't stretched over several frames.
                double t = std::fmod(f / 12.0 + e / 3.0, 1.0);
                ember.key(f, side * (1 + t), -14 - 30 * t, 1.0 - 0.5 * t, 0, 255 * (1 - t));
            }
        }
    }
    {
        auto& a = pack.animation("icon_plus/anime_1", 30, 30);
        // Ends at the scale it began with, so a repeat doesn't jump.
        a.part("icon", "anime_icon_plus.png", 0).key(0, 0, 0, 1.0, 0, 255).key(15, 0, 0, 1.12, 0, 255).key(29, 0, 0, 1.0, 0, 255);
        twinkle(a, "twinkle", 1, 20, 20, 10, 0.45);
    }
    itemPop(pack, "icon_freeze/anime_1", "anime_icon_freeze.png");
    itemPop(pack, "icon_diffuse/anime_1", "anime_icon_diffuse.png");
    itemPop(pack, "icon_fire/anime_1", "anime_icon_fire.png");
    itemPop(pack, "icon_big/anime_1", "anime_icon_big.png");
    return pack;
}

AnimPack PackScenes::titlePack() {
    AnimPack pack;
    auto& a = pack.animation("title_anime/anime_1", 30, 60);
    // Rises 5 units and returns to its first position for a smooth repeat.
    a.part("logo", "title_0063.png", 0).key(0, 0, 0, 1.0, 0, 255).key(30, 0, 5, 1.0, 0, 255).key(59, 0, 0, 1.0, 0, 255);
    twinkle(a, "twinkle0", 1, -250, 25, 4, 0.7);
    twinkle(a, "twinkle1", 1, 270, 45, 18, 0.8);
    twinkle(a, "twinkle2", 1, -60, 20, 32, 0.6);
    twinkle(a, "twinkle3", 1, 150, -90, 46, 0.7);
    return pack;
}
