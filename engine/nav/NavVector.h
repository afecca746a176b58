#pragma once

#include <glm/glm.hpp>

namespace engine {

// Detour passes points as float[3].
inline glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// Distance over the floor, height ignored.
inline float Distance2D(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace engine
