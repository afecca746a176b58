#pragma once

#include "engine/physics/BodyDesc.h"

#include <btBulletCollisionCommon.h>
#include <memory>

namespace engine {

// One slot of a PhysicsWorld. The Bullet object is heap-held because the broadphase keeps its address.
struct PhysicsBody {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btConvexShape> shape;
    Shape shapeDesc;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    uint64_t owner = 0;
    uint64_t group = 0;
    glm::vec3 velocity{0.0f};
    bool useGravity = true;
    bool enabled = false;
    bool alive = false;
    uint32_t generation = 0;
};

} // namespace engine
