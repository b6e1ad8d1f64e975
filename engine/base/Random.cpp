#include "engine/base/Random.h"

#include <random>
#include <utility>

namespace engine {
namespace {
std::mt19937_64& engineRng() {
    static std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
}  // namespace

int Random::randomInt(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> dist(min, max);
    return dist(engineRng());
}

float Random::random01() {
    std::uniform_real_distribution<float> dist(0.f, 1.f);
    return dist(engineRng());
}

void Random::seed(uint64_t s) { engineRng().seed(s); }

}  // namespace engine
