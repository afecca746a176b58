#pragma once

#include "engine/physics/BodyDesc.h"

namespace engine {

// Exact sphere-against-shape tests: no margins, no allocation. Touching counts as overlapping.
class SphereOverlap {
public:
    static bool Touches(const Shape& shape, const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& center, float radius);
};

} // namespace engine
