/*
 * Produces a repeatable 64-bit stream from one state word and maps it to ranges and fractions
 * using integer steps.
 */
#include "stagedata/Rng.h"

namespace stagedata {

uint64_t Rng::seedFrom(std::string_view text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::uniform(int lo, int hi) {
    if (hi <= lo) return lo;
    // The difference also holds for a negative lo: -2 to 3 gives a span of 6.
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return lo + static_cast<int>(r % span);
}

double Rng::unit() {
    // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2^53 keeps the result
    // below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace stagedata
