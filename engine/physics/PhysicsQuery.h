#pragma once

#include "engine/physics/BodyId.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;

enum class QueryTriggers { Ignore, Collide };

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BodyId body;
    uint64_t owner = 0;
};

// What a swept move ran into. Normals point out of what was hit.
struct MoveResult {
    static constexpr int MAX_CONTACTS = 4;

    glm::vec3 moved{0.0f};
    bool grounded = false;
    glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
    int contactCount = 0;
    std::array<glm::vec3, MAX_CONTACTS> contactNormals{};
};

} // namespace engine
