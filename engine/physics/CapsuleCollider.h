#pragma once

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

// Upright along the object's Y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    // End to end, caps included.
    float height = 2.0f;

    Shape WorldShape(const glm::vec3& scale) const override {
        return CapsuleShape{radius * std::max(scale.x, scale.z), height * scale.y};
    }
};

} // namespace engine
