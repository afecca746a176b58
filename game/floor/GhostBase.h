#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

// On a placement ghost's root: every physics step, tells the active placement tool whether anything but the
// floor (the layers in `layer`), the ghost itself and what holds it (the placer and its rig) overlaps its
// test sphere.
class GhostBase : public engine::Component {
public:
    static void Reflect();

    // Layers whose colliders do not block placement.
    uint32_t layer = 0;
    engine::Vec3 spherePosition{0.0f};
    float m_Radius = 5.0f;
    std::vector<engine::Ref<engine::Collider>> hitColliders;

protected:
    void OnActivate() override;
    void OnPhysicsStep() override;

private:
    // Fills hitColliders from one overlap query; the scratch array only grows when a query fills it.
    void FindHits();
    bool Blocks(const engine::Collider& collider) const;

    std::vector<engine::Collider*> scratch_;
    bool reportedNoPlacer_ = false;
};
