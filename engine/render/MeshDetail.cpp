#include "engine/render/MeshDetail.h"

#include <cmath>
#include <numbers>

namespace engine {

size_t DetailLevel(float radius) {
    // A circle cut into n straight segments falls short of the true one by r (1 - cos(pi / n)) at their
    // middles: the largest radius each cut draws within the error.
    static const std::array<float, DETAIL_SEGMENTS.size()> largestRadius = [] {
        std::array<float, DETAIL_SEGMENTS.size()> radii{};
        for (size_t level = 0; level < DETAIL_SEGMENTS.size(); ++level) {
            const float shortfall =
                1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(DETAIL_SEGMENTS[level]));
            radii[level] = MAX_OUTLINE_ERROR / shortfall;
        }
        return radii;
    }();
    for (size_t level = DETAIL_SEGMENTS.size(); level-- > 1;) {
        if (radius <= largestRadius[level]) {
            return level;
        }
    }
    return 0;
}

} // namespace engine
