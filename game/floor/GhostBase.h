#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

// On a placement ghost: every physics step, tells the active placement tool whether anything but the floor
// (the layers in `layer`) and the ghost itself overlaps its test sphere.
class GhostBase : public engine::Component {
public:
    static void Reflect();

    // Layers whose colliders do not block placement.
    uint32_t layer = 0;
    engine::Vec3 spherePosition{0.0f};
    float m_Radius = 5.0f;
    std::vector<engine::Ref<engine::Collider>> hitColliders;
};
