#pragma once
// The engine's random numbers: a 64-bit Mersenne Twister (its output is fixed by the
// C++ standard) with our own mappings to integers and reals, so a seed gives the same
// numbers with every compiler and standard library. The standard distributions do not
// promise that, and seeded stage files must come out the same everywhere.
//
// One shared source serves the game (unseeded unless a test or tool seeds it); tools
// and tests that want their own stream make a Random of their own.
#include <cstdint>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    Random();  // seeded from the random device
    explicit Random(uint64_t seed) : bits_(seed) {}

    void reseed(uint64_t seed) { bits_.seed(seed); }
    // The next 64 raw bits.
    uint64_t next() { return bits_(); }
    // Uniform integer in [lo, hi], both ends included; lo > hi swaps them.
    int uniform(int lo, int hi);
    // Uniform real in [0, 1) with 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform float in [0, 1).
    float unitFloat();
    bool chance(double p) { return unit() < p; }

    template <class T>
    void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(uniform(0, static_cast<int>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(uniform(0, static_cast<int>(items.size()) - 1))];
    }

    // A seed made from a name (FNV-1a), so each named output has its own stream.
    static uint64_t seedFrom(std::string_view text);

    // The shared source.
    static Random& shared();
    static int randomInt(int min, int max) { return shared().uniform(min, max); }
    static float random01() { return shared().unitFloat(); }
    static void seed(uint64_t seed) { shared().reseed(seed); }

private:
    std::mt19937_64 bits_;
};

}  // namespace engine
