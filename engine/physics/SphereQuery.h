#pragma once

#include "engine/physics/BodyId.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQuery.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <span>
#include <vector>

namespace engine {

// Sphere overlap queries: a walk of both broadphase trees on a stack kept between calls, then exact tests.
class SphereQuery {
public:
    SphereQuery(const btDbvtBroadphase& broadphase, const std::vector<PhysicsBody>& bodies)
        : broadphase_(broadphase), bodies_(bodies) {}

    // Fills `out` in id order, keeping the lowest ids when more bodies touch than it holds.
    size_t Overlap(const glm::vec3& center, float radius, std::span<BodyId> out, LayerMask mask,
                   QueryTriggers triggers);

private:
    const btDbvtBroadphase& broadphase_;
    const std::vector<PhysicsBody>& bodies_;
    btNodeStack stack_;
};

} // namespace engine
