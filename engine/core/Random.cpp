#include "engine/core/Random.h"

#include <limits>

namespace engine {

float Random::Value() {
    return static_cast<float>(static_cast<double>(generator_()) / std::numeric_limits<uint32_t>::max());
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Draw in 64 bits so the widest int range has no overflow.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(min + static_cast<int64_t>(dist(generator_)));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace engine
