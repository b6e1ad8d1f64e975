#pragma once
// The engine's uniform random numbers. Unseeded (random device) unless a test or
// tool seeds it.
#include <cstdint>

namespace engine {

class Random {
public:
    // Uniform integer in [min, max], both ends included; min > max swaps them.
    static int randomInt(int min, int max);
    // Uniform real in [0, 1).
    static float random01();
    static void seed(uint64_t seed);
};

}  // namespace engine
