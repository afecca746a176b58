/*
 * Tests a sphere against one collider shape, picked by visiting the shape variant. Boxes and
 * capsules are tested in their own space: the sphere's centre is turned into it, the nearest point
 * found, and squared distances compared, so no square root is needed.
 */
#include "engine/physics/SphereOverlap.h"

#include <algorithm>

namespace engine {

namespace {

float LengthSquared(const glm::vec3& v) {
    return glm::dot(v, v);
}

struct Test {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 center;
    float radius;

    bool operator()(const SphereShape& sphere) const {
        const float reach = radius + sphere.radius;
        return LengthSquared(center - position) <= reach * reach;
    }
    bool operator()(const BoxShape& box) const {
        const glm::vec3 local = glm::inverse(rotation) * (center - position);
        const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
        return LengthSquared(local - closest) <= radius * radius;
    }
    bool operator()(const CapsuleShape& capsule) const {
        // The height includes both round caps. Height 2 with radius 0.5 leaves a core segment from
        // -0.5 to 0.5; a height under twice the radius leaves a single point, a sphere.
        const float halfSegment = std::max(0.0f, 0.5f * capsule.height - capsule.radius);
        const glm::vec3 local = glm::inverse(rotation) * (center - position);
        const glm::vec3 closest{0.0f, std::clamp(local.y, -halfSegment, halfSegment), 0.0f};
        const float reach = radius + capsule.radius;
        return LengthSquared(local - closest) <= reach * reach;
    }
};

} // namespace

bool SphereOverlap::Touches(const Shape& shape, const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& center, float radius) {
    return std::visit(Test{position, rotation, center, radius}, shape);
}

} // namespace engine
