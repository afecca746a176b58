#pragma once

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    // A sphere stays round: the largest scale axis sizes it.
    Shape WorldShape(const glm::vec3& scale) const override {
        return SphereShape{radius * std::max({scale.x, scale.y, scale.z})};
    }
};

} // namespace engine
