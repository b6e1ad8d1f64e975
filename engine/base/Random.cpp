#include "engine/base/Random.h"

#include <cmath>

namespace engine {

Random::Random() : bits_(std::random_device{}()) {}

Random& Random::shared() {
    static Random instance;
    return instance;
}

int Random::uniform(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Multiply-and-shift with rejection of the short low band (Lemire), on the full
    // 64 bits: every value equally likely, one draw almost always.
    const uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;  // 1 .. 2^32
    auto multiply = [range](uint64_t x, uint64_t& low) {
        // 64 x 64 -> 128 bits from 32-bit halves (range has at most 33 bits).
        const uint64_t xl = x & 0xffffffffu, xh = x >> 32;
        const uint64_t rl = range & 0xffffffffu, rh = range >> 32;
        const uint64_t ll = xl * rl, hl = xh * rl, lh = xl * rh, hh = xh * rh;
        const uint64_t mid = (ll >> 32) + (hl & 0xffffffffu) + (lh & 0xffffffffu);
        low = (mid << 32) | (ll & 0xffffffffu);
        return hh + (hl >> 32) + (lh >> 32) + (mid >> 32);
    };
    uint64_t low = 0;
    uint64_t high = multiply(next(), low);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) high = multiply(next(), low);
    }
    return static_cast<int>(static_cast<uint64_t>(lo) + high);
}

float Random::unitFloat() {
    // The nearest float to the 64 bits, scaled; rounding up to 1 steps back below it.
    const float f = static_cast<float>(next()) * 0x1p-64f;
    return f < 1.f ? f : std::nextafter(1.f, 0.f);
}

uint64_t Random::seedFrom(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
