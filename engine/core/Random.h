#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one random generator; tests seed it so runs repeat exactly.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }

    // Uniform in [0, 1]; both ends can come up.
    float Value();
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max);

private:
    std::mt19937 generator_;
};

} // namespace engine
