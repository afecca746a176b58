#pragma once

#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsBody.h"

#include <vector>

namespace engine {

// Keeps the broadphase pair cache down to pairs that can produce trigger contacts, so the narrowphase runs
// for nothing else (sweeps and queries walk the broadphase trees themselves).
class PairFilter : public btOverlapFilterCallback {
public:
    PairFilter(std::vector<PhysicsBody>& bodies, const LayerCollisionTable& table)
        : bodies_(bodies), table_(table) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    std::vector<PhysicsBody>& bodies_;
    const LayerCollisionTable& table_;
};

} // namespace engine
