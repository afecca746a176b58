/*
 * Works out the corners of a rotated box in world space and tests whether a box is usable.
 */
#include "engine/nav/NavGeometry.h"

#include <cmath>

namespace engine {

std::array<glm::vec3, 8> NavBox::Corners() const {
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z signs: i = 5 gives +x, -y, +z.
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corners[i] = center + glm::normalize(rotation) * (sign * halfExtents);
    }
    return corners;
}

bool NavBox::IsValid() const {
    const auto finite = [](const auto& v) {
        for (int i = 0; i < v.length(); ++i) {
            if (!std::isfinite(v[i])) {
                return false;
            }
        }
        return true;
    };
    // A zero quaternion is finite, but Corners could not normalize it.
    return finite(center) && finite(halfExtents) && finite(rotation) && halfExtents.x > 0.0f &&
           halfExtents.y > 0.0f && halfExtents.z > 0.0f && glm::length(rotation) > 0.0f;
}

} // namespace engine
