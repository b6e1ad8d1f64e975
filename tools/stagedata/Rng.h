#pragma once
// Deterministic random numbers for the data tools: the same seed gives the same
// maps on every machine and compiler, which the standard distributions do not promise.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace stagedata {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    // A seed made from a name, so each output file has its own stream.
    static uint64_t seedFrom(std::string_view text);

    uint64_t next();
    // Uniform in [lo, hi], both ends included; lo when hi < lo.
    int uniform(int lo, int hi);
    // Uniform in [0, 1).
    double unit();
    bool chance(double p) { return unit() < p; }

    template <class T>
    void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(uniform(0, static_cast<int>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(uniform(0, static_cast<int>(items.size()) - 1))];
    }

private:
    uint64_t state_;
};

}  // namespace stagedata
