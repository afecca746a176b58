#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full edge lengths in the object's local space.
    glm::vec3 size{1.0f};

    Shape WorldShape(const glm::vec3& scale) const override { return BoxShape{0.5f * size * scale}; }
};

} // namespace engine
